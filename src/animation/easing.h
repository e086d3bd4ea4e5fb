#pragma once
// How a tween's progress through its time (0 at the start, 1 at the end) turns into the share of
// the way covered.

namespace platform {

// Quadratic ease-out: quick at first, slowing to a stop; three quarters of the way at half time.
// For a double, or for a vector of doubles, which the tween service eases two at a time with the
// very same operations.
template <typename T>
constexpr T EaseOutQuad(T t) {
    return t * (2.0 - t);
}

// The easing of every tween the game starts.
inline constexpr auto kDefaultEase = [](auto t) { return EaseOutQuad(t); };

}  // namespace platform
