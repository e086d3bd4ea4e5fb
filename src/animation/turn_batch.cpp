#include "animation/turn_batch.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform {

namespace {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Lanes Sqrt(Lanes v) {
#if defined(__SSE__)
    return _mm_sqrt_ps(v);
#else
    for (int i = 0; i < 4; ++i) v[i] = std::sqrt(v[i]);
    return v;
#endif
}

// Four quaternions, one component to a vector.
struct Lanes4 {
    Lanes w, x, y, z;
};

[[gnu::always_inline]] inline Lanes Load(const float (&row)[4]) {
    Lanes v;
    std::memcpy(&v, row, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store(Lanes v, float (&row)[4]) {
    std::memcpy(row, &v, sizeof v);
}

// glm::normalize: the identity for a quaternion of no length.
[[gnu::always_inline]] inline Lanes4 Normalize(const Lanes4& q) {
    const Lanes length = Sqrt((q.w * q.w + q.x * q.x) + (q.y * q.y + q.z * q.z));
    const Lanes inverse = 1.0f / length;
    const LaneMask none = length <= 0.0f;
    const Lanes zero{}, one = zero + 1.0f;
    return {none ? one : q.w * inverse, none ? zero : q.x * inverse, none ? zero : q.y * inverse,
            none ? zero : q.z * inverse};
}

// glm's quaternion product p * q.
[[gnu::always_inline]] inline Lanes4 Multiply(const Lanes4& p, const Lanes4& q) {
    return {p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
            p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z, p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x};
}

}  // namespace

void TurnBatch::Run() {
    terms_ == Terms::World ? RunIn<Terms::World>() : RunIn<Terms::Local>();
}

// The quaternion rows of a group as vectors, and back.
struct TurnBatch::Rows {
    static Lanes4 In(const Quat4& q) { return {Load(q.w), Load(q.x), Load(q.y), Load(q.z)}; }
    static void Out(const Lanes4& v, Quat4& q) {
        Store(v.w, q.w), Store(v.x, q.x), Store(v.y, q.y), Store(v.z, q.z);
    }
};

template <TurnBatch::Terms terms>
void TurnBatch::RunIn() {
    const std::size_t groups = (count_ + 3) / 4;
    for (std::size_t g = 0; g < groups; ++g) {
        const Lanes4 from = Rows::In(from_[g]), toward = Rows::In(toward_[g]);
        // glm::slerp: along the arc, or along the chord (glm::mix per component) when the ends are
        // too close for the sine of the angle between them to be divided by.
        const Lanes s0 = Load(sinFrom_[g].lane), s1 = Load(sinToward_[g].lane), s = Load(sinAngle_[g].lane);
        Lanes4 point{(from.w * s0 + toward.w * s1) / s, (from.x * s0 + toward.x * s1) / s,
                     (from.y * s0 + toward.y * s1) / s, (from.z * s0 + toward.z * s1) / s};
        const Lanes chord = Load(chord_[g].lane);
        if (chord[0] + chord[1] + chord[2] + chord[3] > 0.0f) {
            const Lanes a = Load(share_[g].lane), rest = 1.0f - a;
            const LaneMask on = chord > 0.0f;
            point = {on ? from.w * rest + toward.w * a : point.w, on ? from.x * rest + toward.x * a : point.x,
                     on ? from.y * rest + toward.y * a : point.y,
                     on ? from.z * rest + toward.z * a : point.z};
        }
        Rows::Out(point, points_[g]);
        // SetRotation takes a world rotation through the parent's inverse, normalizes it and
        // hands it to SetLocalRotation, which normalizes what it is given.
        if constexpr (terms == Terms::World)
            Rows::Out(Normalize(Normalize(Multiply(Rows::In(inverse_[g]), point))), locals_[g]);
        else
            Rows::Out(Normalize(point), locals_[g]);
    }
}

}  // namespace platform
