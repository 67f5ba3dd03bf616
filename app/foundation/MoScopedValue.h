#pragma once
// Gives a variable a temporary value for the life of the guard.

template <typename T>
class MoScopedValue {
public:
    MoScopedValue(T* target, T value) : saved_(*target), target_(target) { *target_ = value; }
    virtual ~MoScopedValue() { *target_ = saved_; }
    MoScopedValue(const MoScopedValue&) = delete;
    MoScopedValue& operator=(const MoScopedValue&) = delete;

private:
    T saved_;
    T* target_;
};
