#include "animation/turn_batch.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "animation/lane_sine.h"

namespace platform {

namespace {

// A quaternion's components as it lies in memory: x, y, z, w.
using Lanes = FloatLanes;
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

// The lanes of a and b (b's numbered from 4) picked in the order given; clang, which the fuzz
// build uses, spells the builtin differently.
template <int I0, int I1, int I2, int I3>
[[gnu::always_inline]] inline Lanes Pick(Lanes a, Lanes b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, I0, I1, I2, I3);
#else
    return __builtin_shuffle(a, b, LaneMask{I0, I1, I2, I3});
#endif
}

template <int I0, int I1, int I2, int I3>
[[gnu::always_inline]] inline Lanes Pick(Lanes v) {
    return Pick<I0, I1, I2, I3>(v, v);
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

// Four quaternions a component to a vector, one lane each: the operations below are the ones
// above, term for term, so that one root or division serves four turns with the same bits.
struct Quads {
    Lanes x, y, z, w;
};

// Rows become columns: four quaternions as they lie in memory become Quads, and back.
[[gnu::always_inline]] inline void Transpose(Lanes& r0, Lanes& r1, Lanes& r2, Lanes& r3) {
    const Lanes t0 = Pick<0, 4, 1, 5>(r0, r1), t1 = Pick<0, 4, 1, 5>(r2, r3);
    const Lanes t2 = Pick<2, 6, 3, 7>(r0, r1), t3 = Pick<2, 6, 3, 7>(r2, r3);
    r0 = Pick<0, 1, 4, 5>(t0, t1);
    r1 = Pick<2, 3, 6, 7>(t0, t1);
    r2 = Pick<0, 1, 4, 5>(t2, t3);
    r3 = Pick<2, 3, 6, 7>(t2, t3);
}

[[gnu::always_inline]] inline Quads Gather(const glm::quat* q) {
    Quads v{In(q[0]), In(q[1]), In(q[2]), In(q[3])};
    Transpose(v.x, v.y, v.z, v.w);
    return v;
}

[[gnu::always_inline]] inline void Scatter(Quads v, glm::quat* out) {
    Transpose(v.x, v.y, v.z, v.w);
    out[0] = Out(v.x);
    out[1] = Out(v.y);
    out[2] = Out(v.z);
    out[3] = Out(v.w);
}

[[gnu::always_inline]] inline Lanes SquareRoot(Lanes v) {
#if defined(__SSE__)
    return _mm_sqrt_ps(v);
#else
    return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Where mask is set, a; elsewhere b.
[[gnu::always_inline]] inline Lanes Select(LaneMask mask, Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>((mask & reinterpret_cast<LaneMask>(a)) |
                                   (~mask & reinterpret_cast<LaneMask>(b)));
}

[[gnu::always_inline]] inline Quads Normalize(const Quads& q) {
    const Lanes length = SquareRoot((q.w * q.w + q.x * q.x) + (q.y * q.y + q.z * q.z));
    const Lanes scale = 1.0f / length;
    const Lanes zero{}, one = zero + 1.0f;
    const LaneMask none = length <= zero;
    return {Select(none, zero, q.x * scale), Select(none, zero, q.y * scale), Select(none, zero, q.z * scale),
            Select(none, one, q.w * scale)};
}

[[gnu::always_inline]] inline Quads Multiply(const Quads& p, const Quads& q) {
    const Lanes nx = -p.x, ny = -p.y, nz = -p.z;
    return {((p.w * q.x + p.x * q.w) + p.y * q.z) + nz * q.y,
            ((p.w * q.y + p.y * q.w) + p.z * q.x) + nx * q.z,
            ((p.w * q.z + p.z * q.w) + p.x * q.y) + ny * q.x, ((p.w * q.w + nx * q.x) + ny * q.y) + nz * q.z};
}

}  // namespace

glm::quat TurnBatch::LocalUnder(const glm::quat& parent_inverse, const glm::quat& world) {
    // SetRotation takes a world rotation through the parent's inverse, normalizes it and hands it
    // to SetLocalRotation, which normalizes what it is given.
    return Out(Normalize(Normalize(Multiply(In(parent_inverse), In(world)))));
}

void TurnBatch::Run() {
    static_assert(kCapacity % 4 == 0);
    // The lanes past the last turn hold what an earlier batch left, or zeros (chords): worked out,
    // and not read.
    for (std::size_t lane = 0; lane < count_; lane += 4) {
        const Quads f = Gather(&froms_[lane]), t = Gather(&towards_[lane]);
        Lanes a, angle, sinAngle;
        std::memcpy(&a, &shares_[lane], sizeof a);
        std::memcpy(&angle, &angles_[lane], sizeof angle);
        std::memcpy(&sinAngle, &sinAngles_[lane], sizeof sinAngle);
        // A chord's sine is 0, and never divided by.
        const Lanes zero{};
        const LaneMask chord = sinAngle == zero;
        sinAngle = Select(chord, zero + 1.0f, sinAngle);
        // glm::slerp: along the arc, or along the chord (glm::mix per component) when the ends are
        // too close for the sine of the angle between them to be divided by.
        const Lanes b = 1.0f - a, s0 = LaneSine(b * angle), s1 = LaneSine(a * angle);
        const Quads point = {Select(chord, f.x * b + t.x * a, (f.x * s0 + t.x * s1) / sinAngle),
                             Select(chord, f.y * b + t.y * a, (f.y * s0 + t.y * s1) / sinAngle),
                             Select(chord, f.z * b + t.z * a, (f.z * s0 + t.z * s1) / sinAngle),
                             Select(chord, f.w * b + t.w * a, (f.w * s0 + t.w * s1) / sinAngle)};
        Scatter(point, &points_[lane]);
        if (terms_ == Terms::World) {
            Scatter(Normalize(Normalize(Multiply(Gather(&inverses_[lane]), point))), &locals_[lane]);
        } else {
            Scatter(Normalize(point), &locals_[lane]);
        }
    }
}

}  // namespace platform
