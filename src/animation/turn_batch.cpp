#include "animation/turn_batch.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform {

namespace {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

// Quaternions are moved in and out of lanes as they lie in memory.
static_assert(sizeof(glm::quat) == 16 && offsetof(glm::quat, x) == 0 && offsetof(glm::quat, w) == 12);

[[gnu::always_inline]] inline Lanes Sqrt(Lanes v) {
#if defined(__SSE__)
    return _mm_sqrt_ps(v);
#else
    for (int i = 0; i < 4; ++i) v[i] = std::sqrt(v[i]);
    return v;
#endif
}

// Four quaternions, one component to a vector.
struct Quat4 {
    Lanes w, x, y, z;
};

// Lanes I0 to I3 of a then b (0 to 3 from a, 4 to 7 from b); clang, which the fuzz build uses,
// spells the builtin differently.
template <int I0, int I1, int I2, int I3>
[[gnu::always_inline]] inline Lanes Shuffle(Lanes a, Lanes b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, I0, I1, I2, I3);
#else
    return __builtin_shuffle(a, b, LaneMask{I0, I1, I2, I3});
#endif
}

// Swap rows and columns of four vectors of four.
[[gnu::always_inline]] inline void Transpose(Lanes& a, Lanes& b, Lanes& c, Lanes& d) {
    const Lanes ab0 = Shuffle<0, 4, 1, 5>(a, b), ab1 = Shuffle<2, 6, 3, 7>(a, b);
    const Lanes cd0 = Shuffle<0, 4, 1, 5>(c, d), cd1 = Shuffle<2, 6, 3, 7>(c, d);
    a = Shuffle<0, 1, 4, 5>(ab0, cd0), b = Shuffle<2, 3, 6, 7>(ab0, cd0);
    c = Shuffle<0, 1, 4, 5>(ab1, cd1), d = Shuffle<2, 3, 6, 7>(ab1, cd1);
}

[[gnu::always_inline]] inline Quat4 Load(const glm::quat* q) {
    Lanes v[4];
    std::memcpy(v, q, sizeof v);
    Transpose(v[0], v[1], v[2], v[3]);
    return {v[3], v[0], v[1], v[2]};
}

[[gnu::always_inline]] inline void Store(const Quat4& q, glm::quat* out) {
    Lanes v[4] = {q.x, q.y, q.z, q.w};
    Transpose(v[0], v[1], v[2], v[3]);
    std::memcpy(out, v, sizeof v);
}

// glm::normalize: the identity for a quaternion of no length.
[[gnu::always_inline]] inline Quat4 Normalize(const Quat4& q) {
    const Lanes length = Sqrt((q.w * q.w + q.x * q.x) + (q.y * q.y + q.z * q.z));
    const Lanes inverse = 1.0f / length;
    const LaneMask none = length <= 0.0f;
    const Lanes zero{}, one = zero + 1.0f;
    return {none ? one : q.w * inverse, none ? zero : q.x * inverse, none ? zero : q.y * inverse,
            none ? zero : q.z * inverse};
}

// glm's quaternion product p * q.
[[gnu::always_inline]] inline Quat4 Multiply(const Quat4& p, const Quat4& q) {
    return {p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
            p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z, p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x};
}

}  // namespace

std::size_t TurnBatch::Add(const ShortArc& arc, float a, const glm::quat& parent_inverse) {
    const std::size_t lane = count_++;
    const std::size_t g = lane / 4, i = lane % 4;
    from_[lane] = arc.from;
    toward_[lane] = arc.toward;
    inverses_[lane] = parent_inverse;
    share_[g][i] = a;
    chord_[g][i] = arc.chord ? 1.0f : 0.0f;
    if (!arc.chord) {
        // The two sines glm::slerp takes; the rest is done four lanes at a time.
        sinFrom_[g][i] = std::sin((1.0f - a) * arc.angle);
        sinToward_[g][i] = std::sin(a * arc.angle);
        sinAngle_[g][i] = arc.sinAngle;
    }
    return lane;
}

void TurnBatch::Run() {
    const std::size_t groups = (count_ + 3) / 4;
    const auto keep = [this](std::size_t g, const Quat4& q) {
        scratch_[g * 4] = q.w, scratch_[g * 4 + 1] = q.x, scratch_[g * 4 + 2] = q.y,
                     scratch_[g * 4 + 3] = q.z;
    };
    const auto kept = [this](std::size_t g) {
        return Quat4{scratch_[g * 4], scratch_[g * 4 + 1], scratch_[g * 4 + 2], scratch_[g * 4 + 3]};
    };
    // In short passes over all the groups, so that the processor works on several groups at once
    // instead of waiting out each group's chain of divisions and roots in turn.
    for (std::size_t g = 0; g < groups; ++g) {
        const Quat4 from = Load(&from_[g * 4]), toward = Load(&toward_[g * 4]);
        // glm::slerp: along the arc, or along the chord (glm::mix per component) when the ends are
        // too close for the sine of the angle between them to be divided by.
        const Lanes s0 = sinFrom_[g], s1 = sinToward_[g], s = sinAngle_[g];
        Quat4 point{(from.w * s0 + toward.w * s1) / s, (from.x * s0 + toward.x * s1) / s,
                    (from.y * s0 + toward.y * s1) / s, (from.z * s0 + toward.z * s1) / s};
        const Lanes chord = chord_[g];
        if (chord[0] + chord[1] + chord[2] + chord[3] > 0.0f) {
            const Lanes a = share_[g], rest = 1.0f - a;
            const LaneMask on = chord > 0.0f;
            point = {on ? from.w * rest + toward.w * a : point.w, on ? from.x * rest + toward.x * a : point.x,
                     on ? from.y * rest + toward.y * a : point.y,
                     on ? from.z * rest + toward.z * a : point.z};
        }
        Store(point, &points_[g * 4]);
        // SetRotation takes a world rotation through the parent's inverse, normalizes it and
        // hands it to SetLocalRotation, which normalizes what it is given.
        keep(g, terms_ == Terms::World ? Multiply(Load(&inverses_[g * 4]), point) : point);
    }
    for (std::size_t g = 0; g < groups; ++g) keep(g, Normalize(kept(g)));
    if (terms_ == Terms::World)
        for (std::size_t g = 0; g < groups; ++g) keep(g, Normalize(kept(g)));
    for (std::size_t g = 0; g < groups; ++g) Store(kept(g), &locals_[g * 4]);
}

}  // namespace platform
