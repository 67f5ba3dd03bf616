#pragma once
// Free names for new parts, cells, animations, sequences and files: a
// trailing "_<number>" is raised keeping its digit count, otherwise "_1",
// "_2", ... is appended.

#include "platform/rtl/UnicodeString.h"

#include <algorithm>

namespace mo_unique_name {

// "_" + i zero-padded to width digits.
UnicodeString numberSuffix(int i, int width);

// Splits a trailing "_<n>" (n >= 0 as the runtime reads integers) off text.
// Returns false and leaves the outputs alone when there is none.
bool splitNumberSuffix(const UnicodeString& text, UnicodeString* stem, int* number, int* width);

} // namespace mo_unique_name

// names: any map keyed by UnicodeString; only its keys are consulted. With
// forceSuffix a name without a numeric suffix always gets one. Only numbered
// candidates are held to maxLength. After 999,999 candidates: "!ERROR!".
template <typename Map>
UnicodeString makeUniqueName(const Map& names, const UnicodeString& wanted, bool forceSuffix,
                             int maxLength, bool parseSuffix) {
    int start = 1;
    int width = 0;
    UnicodeString stem = wanted;
    int number = 0;
    if (parseSuffix && mo_unique_name::splitNumberSuffix(wanted, &stem, &number, &width))
        start = std::min(number, 999999998) + 1;
    UnicodeString candidate = wanted;
    for (int i = start; i <= start + 999999; ++i) {
        if (names.find(candidate) == names.end() && !(forceSuffix && i < 2)) return candidate;
        UnicodeString suffix = mo_unique_name::numberSuffix(i, width);
        if (stem.Length() + suffix.Length() > maxLength)
            stem = stem.SubString(1, std::max(0, maxLength - suffix.Length()));
        candidate = stem + suffix;
    }
    return u"!ERROR!";
}

// A path at which no file exists: path itself when free, else the first free
// numbered variant up to maxNumber. Returns the empty text when every number
// is taken (or the path's own suffix is already above maxNumber), so that no
// caller writes over an existing file.
UnicodeString MoGetUniqueFileName(const UnicodeString& path, bool parseSuffix, int maxNumber);
