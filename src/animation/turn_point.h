#pragma once
// A turn's point along its short arc at a share of the way, and the local rotation a transform
// keeps for it, each with the four components of a quaternion side by side. The point is what
// glm::slerp gives, but for the sines (lane_sine.h) and a product with the arc's kept reciprocal
// sine in place of a division: within a few units in the last place. A local turn keeps
// glm::normalize(point), as SetLocalRotation does; a world turn keeps the point taken through the
// parent's inverse and normalized once (SetRotation normalizes a second time, which moves at most
// the last bit), so that a turn's chain of roots and divisions stays short.

#include <cmath>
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

// The point at share a of the arc: along it, or along the chord (glm::mix per component) when its
// ends are too close for the sine of the angle between them to be divided by.
[[gnu::always_inline]] inline Lanes PointOn(const ShortArc& arc, float a) {
    const Lanes from = In(arc.from), toward = In(arc.toward);
    const float b = 1.0f - a;
    if (arc.chord) return from * b + toward * a;
    const Lanes sine = LaneSine(Lanes{b * arc.angle, a * arc.angle, 0.0f, 0.0f});
    return (from * sine[0] + toward * sine[1]) * arc.perSinAngle;
}

// What SetLocalRotation(point) keeps.
[[gnu::always_inline]] inline glm::quat LocalOf(Lanes point) {
    return Out(Normalize(point));
}

// What a world turn keeps under a parent of that inverse rotation: the world rotation taken through
// the parent's inverse, normalized.
[[gnu::always_inline]] inline glm::quat LocalUnder(const glm::quat& parent_inverse, Lanes world) {
    return Out(Normalize(Multiply(In(parent_inverse), world)));
}

}  // namespace platform::turn_point
