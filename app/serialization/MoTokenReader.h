#pragma once
// Reads numbers one by one from the items of a split text. A missing or
// unconvertible item reports false and the position stays where it is.

#include "platform/rtl/SysUtils.h"

#include <utility>

class MoTokenReader {
public:
    explicit MoTokenReader(UnicodeStringDynArray items) : items_(std::move(items)) {}

    bool get(int& out) {
        int value;
        if (index_ >= static_cast<int>(items_.size()) || !TryStrToInt(items_[index_], value)) return false;
        out = value;
        ++index_;
        return true;
    }
    // The base is ignored: items are decimal.
    bool get(int* out, int /*base*/) { return get(*out); }
    bool get(float& out) {
        double value;
        if (index_ >= static_cast<int>(items_.size()) || !TryStrToFloat(items_[index_], value)) return false;
        out = static_cast<float>(value);
        ++index_;
        return true;
    }

private:
    UnicodeStringDynArray items_;
    int index_ = 0;
};
