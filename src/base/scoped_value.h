#pragma once
// Gives a variable a value for the length of a scope and puts the old one back when it ends,
// however it ends: the mark of a call under way (a press, a timeline's start) that a call coming
// back to it must see.

#include <utility>

namespace platform {

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& target, T value) : target_(target), saved_(std::exchange(target, std::move(value))) {}
    ~ScopedValue() { target_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T saved_;
};

}  // namespace platform
