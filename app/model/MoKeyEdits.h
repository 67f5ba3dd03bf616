#pragma once
// The epoch of the model's keys. Every change to a key, a value or a track
// notes itself here, so that a copy of keys made for evaluation (a part
// state's key cache) can tell it no longer holds. Keys do not know their
// document, so the epoch is one for the process: an edit anywhere renews
// every copy. Writes that come while nobody has looked since the last
// change do not touch the counter, so loading a project costs two reads a
// write and no shared store.

#include <atomic>
#include <cstdint>

class MoKeyEdits {
public:
    // After any change to a key, a value or a track.
    static void note() {
        if (seen_.load(std::memory_order_relaxed) == epoch_.load(std::memory_order_relaxed))
            epoch_.fetch_add(1, std::memory_order_relaxed);
    }
    // The epoch now: a copy made after this call holds while the epoch
    // stays the same.
    static std::uint64_t observe() {
        const std::uint64_t epoch = epoch_.load(std::memory_order_relaxed);
        if (seen_.load(std::memory_order_relaxed) != epoch) seen_.store(epoch, std::memory_order_relaxed);
        return epoch;
    }

private:
    static inline std::atomic<std::uint64_t> epoch_{1};
    static inline std::atomic<std::uint64_t> seen_{0};
};

// A field of a key that notes every write to it. Reading converts to the
// plain type; there is no writable reference to the field, so a write that
// would not note is a compile error.
template <typename T>
class MoKeyField {
public:
    MoKeyField() = default;
    MoKeyField(T value) : value_(value) {}
    MoKeyField(const MoKeyField&) = default;
    MoKeyField& operator=(const MoKeyField& other) { return *this = other.value_; }
    MoKeyField& operator=(T value) {
        value_ = value;
        MoKeyEdits::note();
        return *this;
    }
    MoKeyField& operator+=(T delta) { return *this = value_ + delta; }
    MoKeyField& operator-=(T delta) { return *this = value_ - delta; }
    MoKeyField& operator++() { return *this += 1; }
    MoKeyField& operator--() { return *this -= 1; }

    operator T() const { return value_; }
    T get() const { return value_; }

private:
    T value_{};
};

// A pointer field passes its constness on: a const key gives its value for
// reading only, so evaluation reads it without noting a change.
template <typename T>
class MoKeyField<T*> {
public:
    MoKeyField() = default;
    MoKeyField(T* value) : value_(value) {}
    MoKeyField(const MoKeyField&) = default;
    MoKeyField& operator=(const MoKeyField& other) { return *this = other.value_; }
    MoKeyField& operator=(T* value) {
        value_ = value;
        MoKeyEdits::note();
        return *this;
    }

    operator T*() { return value_; }
    operator const T*() const { return value_; }
    T* operator->() { return value_; }
    const T* operator->() const { return value_; }
    T* get() { return value_; }
    const T* get() const { return value_; }

private:
    T* value_ = nullptr;
};
