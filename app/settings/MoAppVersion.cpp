/*
 * Joins the bundle version and, on request, a fixed build number into one text.
 */
#include "app/settings/MoAppVersion.h"

#include "platform/rtl/SysUtils.h"

namespace {
constexpr int kBuildNumber = 1133;
}

UnicodeString getAppVersionText(bool build) {
    UnicodeString version(MO_BUNDLE_VERSION);
    if (build) version += u"." + IntToStr(kBuildNumber);
    return version;
}
