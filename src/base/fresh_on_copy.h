#pragma once
// Working state that a component must not share with copies of it made from a template (its hold
// on a physics world, the listeners others added to it): a copy starts from the default value.

namespace platform {

template <typename T>
struct FreshOnCopy {
    T value{};

    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) = delete;
};

}  // namespace platform
