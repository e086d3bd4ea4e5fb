#pragma once
// The local rotation a transform keeps for a turn at a share of the way along its short arc,
// worked out with the four components of a quaternion side by side. It is glm::slerp's point
// normalized, within a few units in the last place: the sines are lane_sine.h's, and the point is
// normalized once without first being divided by the sine of the arc's angle, which the
// normalization takes out anyway (SetRotation would normalize twice). So a turn's chain of sines,
// roots and divisions stays short.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "animation/float_lanes.h"
#include "animation/lane_sine.h"
#include "animation/short_arc.h"

namespace platform::turn_point {

using Lanes = FloatLanes;
static_assert(sizeof(glm::quat) == 16 && offsetof(glm::quat, x) == 0 && offsetof(glm::quat, w) == 12);

[[gnu::always_inline]] inline Lanes In(const glm::quat& q) {
    Lanes v;
    std::memcpy(&v, &q, sizeof v);
    return v;
}

[[gnu::always_inline]] inline glm::quat Out(Lanes v) {
    glm::quat q;
    std::memcpy(&q, &v, sizeof q);
    return q;
}

// The lanes of v in the order given (x, y, z, w numbered 0 to 3); clang, which the fuzz build uses,
// spells the builtin differently.
template <int I0, int I1, int I2, int I3>
[[gnu::always_inline]] inline Lanes Pick(Lanes v) {
#if defined(__clang__)
    return __builtin_shufflevector(v, v, I0, I1, I2, I3);
#else
    using Mask = int __attribute__((vector_size(16)));
    return __builtin_shuffle(v, Mask{I0, I1, I2, I3});
#endif
}

// glm::normalize: the identity for a quaternion of no length.
[[gnu::always_inline]] inline Lanes Normalize(Lanes q) {
    const Lanes square = q * q;
    const float length = std::sqrt((square[3] + square[0]) + (square[1] + square[2]));
    if (length <= 0.0f) return Lanes{0.0f, 0.0f, 0.0f, 1.0f};
    return q * (1.0f / length);
}

// glm's product p * q, each component's terms added in glm's order; a difference is taken as the
// sum with the negated product, which has the same bits.
[[gnu::always_inline]] inline Lanes Multiply(Lanes p, Lanes q) {
    constexpr int X = 0, Y = 1, Z = 2, W = 3;
    const Lanes negateW = {1.0f, 1.0f, 1.0f, -1.0f}, negate = {-1.0f, -1.0f, -1.0f, -1.0f};
    const Lanes t1 = Pick<W, W, W, W>(p) * q;
    const Lanes t2 = Pick<X, Y, Z, X>(p) * negateW * Pick<W, W, W, X>(q);
    const Lanes t3 = Pick<Y, Z, X, Y>(p) * negateW * Pick<Z, X, Y, Y>(q);
    const Lanes t4 = Pick<Z, X, Y, Z>(p) * negate * Pick<Y, Z, X, Z>(q);
    return ((t1 + t2) + t3) + t4;
}

// The point at share a of the arc up to a factor greater than 0, which the normalization below
// takes out: along the arc, the ends weighted by the sines of the angles to them (glm::slerp also
// divides by the sine of the whole angle); along the chord (glm::mix per component) when the ends
// are too close for that.
[[gnu::always_inline]] inline Lanes Along(const ShortArc& arc, float a) {
    const Lanes from = In(arc.from), toward = In(arc.toward);
    const float b = 1.0f - a;
    if (arc.chord) return from * b + toward * a;
    const Lanes sine = LaneSine(Lanes{b * arc.angle, a * arc.angle, 0.0f, 0.0f});
    return from * sine[0] + toward * sine[1];
}

// What a local turn keeps: the point normalized, as SetLocalRotation keeps it.
[[gnu::always_inline]] inline glm::quat LocalOf(Lanes along) {
    return Out(Normalize(along));
}

// What a world turn keeps under a parent of that inverse rotation: the point taken through the
// parent's inverse, normalized.
[[gnu::always_inline]] inline glm::quat LocalUnder(const glm::quat& parent_inverse, Lanes along) {
    return Out(Normalize(Multiply(In(parent_inverse), along)));
}

}  // namespace platform::turn_point
