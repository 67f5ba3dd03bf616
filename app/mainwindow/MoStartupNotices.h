#pragma once
// What the start-up notices keep between starts beside the preferences.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

// The version of the usage-statistics notice this system shows.
inline constexpr int kUsageNoticeVersion = 1;

// The file beside the preference file that holds the version of the
// usage-statistics notice last shown.
UnicodeString MoUsageNoticeMarkerPath();
// 0 when none was shown (no file, or a file that holds no number).
int MoUsageNoticeMarker();
// Written beside its target and renamed into place; false when it could
// not be written.
bool MoSetUsageNoticeMarker(int version);

// Whether the operating-system update warning is due on the day: the last
// showing plus the interval is not after today.
bool MoIsOsUpdateWarningDue(std::int32_t lastShown, std::int32_t interval, std::int32_t today);
