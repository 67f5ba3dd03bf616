/*
 * Builds the version texts from the MO_BUNDLE_VERSION macro and one build constant, which the
 * number and the long text share.
 */
#include "app/foundation/MoAppVersion.h"

#include "platform/rtl/SysUtils.h"

namespace {
constexpr int kBuildNumber = 1133;
}

int MoBuildNumber() { return kBuildNumber; }

UnicodeString getBundleVersion() { return UnicodeString(MO_BUNDLE_VERSION); }

UnicodeString getAppVersionText(bool withBuildNumber) {
    UnicodeString version = getBundleVersion();
    if (withBuildNumber) version += u"." + Format(u"%i", {kBuildNumber});
    return version;
}
