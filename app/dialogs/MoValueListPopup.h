#pragma once
// Enumerations offered in a pop-up box (or any list control with Items)
// under their display names, limited to the values a list allows. A list is
// either an array ended by the value -1 or a vector.
//
// Fill the box once the list is known, select with indexInValueList, and
// map the box's item index back through the list (or through `shown` when
// values were left out: the box then holds fewer items than the list).

#include "app/serialization/MoEnumLabels.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <vector>

namespace MoValueListDetail {

template <class T>
const T* arrayEnd(const T* values) {
    const T* end = values;
    while (end && *end != static_cast<T>(-1)) ++end;
    return end;
}

template <class Box, class T>
void fill(Box* box, const T* begin, const T* end, std::vector<T>* shown, const std::vector<T>* excluded) {
    box->Items()->Clear();
    if (shown) shown->clear();
    for (const T* value = begin; value != end; ++value) {
        if (excluded && std::find(excluded->begin(), excluded->end(), *value) != excluded->end()) continue;
        box->Items()->Add(enumDisplayName(*value));
        if (shown) shown->push_back(*value);
    }
}

template <class T>
int indexIn(const T* begin, const T* end, T value) {
    const T* found = std::find(begin, end, value);
    return found == end ? -1 : static_cast<int>(found - begin);
}

} // namespace MoValueListDetail

// Fills the box from a -1-terminated array; returns the number of entries
// before the terminator, left-out ones included. `shown` (may be null)
// receives the values in item order; `excluded` (may be null) are left out.
template <class Box, class T>
int fillPopupBox(Box* box, const T* values, std::vector<T>* shown = nullptr,
                 const std::vector<T>* excluded = nullptr) {
    const T* end = MoValueListDetail::arrayEnd(values);
    MoValueListDetail::fill(box, values, end, shown, excluded);
    return static_cast<int>(end - values);
}

// The same from a vector; returns its size.
template <class Box, class T>
int fillPopupBox(Box* box, const std::vector<T>& values, std::vector<T>* shown = nullptr,
                 const std::vector<T>* excluded = nullptr) {
    MoValueListDetail::fill(box, values.data(), values.data() + values.size(), shown, excluded);
    return static_cast<int>(values.size());
}

// The position of the first entry equal to the value, or -1.
template <class T>
int indexInValueList(const T* values, T value) {
    return MoValueListDetail::indexIn(values, MoValueListDetail::arrayEnd(values), value);
}

template <class T>
int indexInValueList(const std::vector<T>& values, T value) {
    return MoValueListDetail::indexIn(values.data(), values.data() + values.size(), value);
}
