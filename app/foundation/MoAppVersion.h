#pragma once
// Version text of the application.

#include "platform/rtl/UnicodeString.h"

// The version the program was built as ("6.5.0").
UnicodeString getBundleVersion();
// The bundle version; with withBuildNumber "." and the build number follow
// ("6.5.0.1133").
UnicodeString getAppVersionText(bool withBuildNumber);
// The build number of the program (1133).
int MoBuildNumber();
