#pragma once
// A value/subvalue pair of one element parameter. The bounds may come in
// either order; consumers take the span between them.

template <typename T>
struct MoEffectRangeValue {
    MoEffectRangeValue() = default;
    MoEffectRangeValue(const T& value_, const T& subvalue_) : value(value_), subvalue(subvalue_) {}

    // Mode 1 (the only one ever set) compares both bounds.
    bool operator==(const MoEffectRangeValue& other) const {
        return mode == 1 ? value == other.value && subvalue == other.subvalue : value == other.value;
    }

    int mode = 1;
    T value{};
    T subvalue{};
};
