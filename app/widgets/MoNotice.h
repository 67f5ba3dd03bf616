#pragma once
// One notice of the notice list: an information, warning or error line with
// the local time it was listed and an optional link text. Its row control,
// RowItem, is app/widgets/MoNoticeRowItem.h.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

struct MoNotice {
    enum Level : std::int32_t { Information = 0, Warning = 1, Error = 2 };
    class RowItem;

    Level level = Information;
    UnicodeString time;
    UnicodeString text;
    UnicodeString link;
};
