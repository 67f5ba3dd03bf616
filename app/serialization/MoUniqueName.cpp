/*
 * Builds and splits the numeric suffixes that the unique-name searches count up.
 */
#include "app/serialization/MoUniqueName.h"

#include "platform/rtl/SysUtils.h"

namespace mo_unique_name {

// 8 at width 2 gives "_08".
UnicodeString numberSuffix(int i, int width) {
    UnicodeString digits = IntToStr(i);
    return u"_" + UnicodeString(u'0', width - digits.Length()) + digits;
}

bool splitNumberSuffix(const UnicodeString& text, UnicodeString* stem, int* number, int* width) {
    // Positions count from 1, so 0 means no underscore. Only the last one counts: "part_1_07"
    // gives stem "part_1", number 7, width 2.
    const int underscore = text.LastDelimiter(u"_");
    if (underscore == 0) return false;
    const UnicodeString tail = text.SubString(underscore + 1, text.Length() - underscore);
    const int n = tail.ToIntDef(-1);
    if (n < 0) return false;
    *stem = text.SubString(1, underscore - 1);
    *number = n;
    *width = tail.Length();
    return true;
}

} // namespace mo_unique_name
