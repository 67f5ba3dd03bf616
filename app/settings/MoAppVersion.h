#pragma once
// Version text of the application.

#include "platform/rtl/UnicodeString.h"

// The bundle version ("6.5.0"); with build true "." and the build number
// follow ("6.5.0.1133").
UnicodeString getAppVersionText(bool build);
