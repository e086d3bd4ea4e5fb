#include "animation/turn_batch.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// A quaternion's components as it lies in memory: x, y, z, w.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));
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

// The lanes of v picked in the order given; clang, which the fuzz build uses, spells the builtin
// differently.
template <int I0, int I1, int I2, int I3>
[[gnu::always_inline]] inline Lanes Pick(Lanes v) {
#if defined(__clang__)
    return __builtin_shufflevector(v, v, I0, I1, I2, I3);
#else
    return __builtin_shuffle(v, LaneMask{I0, I1, I2, I3});
#endif
}

constexpr int X = 0, Y = 1, Z = 2, W = 3;

// glm::normalize: the identity for a quaternion of no length.
[[gnu::always_inline]] inline Lanes Normalize(Lanes q) {
    const Lanes square = q * q;
    const float length = std::sqrt((square[W] + square[X]) + (square[Y] + square[Z]));
    if (length <= 0.0f) return Lanes{0.0f, 0.0f, 0.0f, 1.0f};
    return q * (1.0f / length);
}

// glm's quaternion product p * q, each component's terms added in glm's order; a difference is
// taken as the sum with the negated product, which has the same bits.
[[gnu::always_inline]] inline Lanes Multiply(Lanes p, Lanes q) {
    const Lanes negateW = {1.0f, 1.0f, 1.0f, -1.0f}, negate = {-1.0f, -1.0f, -1.0f, -1.0f};
    const Lanes t1 = Pick<W, W, W, W>(p) * q;
    const Lanes t2 = Pick<X, Y, Z, X>(p) * negateW * Pick<W, W, W, X>(q);
    const Lanes t3 = Pick<Y, Z, X, Y>(p) * negateW * Pick<Z, X, Y, Y>(q);
    const Lanes t4 = Pick<Z, X, Y, Z>(p) * negate * Pick<Y, Z, X, Z>(q);
    return ((t1 + t2) + t3) + t4;
}

}  // namespace

std::size_t TurnBatch::Add(const ShortArc& arc, float a, const glm::quat& parent_inverse) {
    const std::size_t lane = count_++;
    inverses_[lane] = parent_inverse;
    const Lanes from = In(arc.from), toward = In(arc.toward);
    // glm::slerp: along the arc, or along the chord (glm::mix per component) when the ends are too
    // close for the sine of the angle between them to be divided by.
    points_[lane] =
        Out(arc.chord ? from * (1.0f - a) + toward * a
                      : (from * std::sin((1.0f - a) * arc.angle) + toward * std::sin(a * arc.angle)) /
                            arc.sinAngle);
    return lane;
}

glm::quat TurnBatch::LocalUnder(const glm::quat& parent_inverse, const glm::quat& world) {
    // SetRotation takes a world rotation through the parent's inverse, normalizes it and hands it
    // to SetLocalRotation, which normalizes what it is given.
    return Out(Normalize(Normalize(Multiply(In(parent_inverse), In(world)))));
}

void TurnBatch::Run() {
    if (terms_ == Terms::World)
        for (std::size_t lane = 0; lane < count_; ++lane)
            locals_[lane] = LocalUnder(inverses_[lane], points_[lane]);
    else
        for (std::size_t lane = 0; lane < count_; ++lane) locals_[lane] = Out(Normalize(In(points_[lane])));
}

}  // namespace platform
