#pragma once
// How a tween's progress through its time (0 at the start, 1 at the end) turns into the share of
// the way covered.

namespace platform {

// Quadratic ease-out: quick at first, slowing to a stop; three quarters of the way at half time.
constexpr double EaseOutQuad(double t) {
    return t * (2.0 - t);
}

// The easing of every tween the game starts.
inline constexpr double (*kDefaultEase)(double) = &EaseOutQuad;

}  // namespace platform
