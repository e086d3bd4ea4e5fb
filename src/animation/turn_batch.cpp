#include "animation/turn_batch.h"

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform {

namespace {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

Lanes Sqrt(Lanes v) {
#if defined(__SSE__)
    return _mm_sqrt_ps(v);
#else
    for (int i = 0; i < 4; ++i) v[i] = std::sqrt(v[i]);
    return v;
#endif
}

struct Quat4 {
    Lanes w, x, y, z;
};

[[gnu::always_inline]] inline Quat4 Select(LaneMask m, const Quat4& yes, const Quat4& no) {
    return {m ? yes.w : no.w, m ? yes.x : no.x, m ? yes.y : no.y, m ? yes.z : no.z};
}

// glm::normalize: the identity for a quaternion of no length.
[[gnu::always_inline]] inline Quat4 Normalize(const Quat4& q) {
    const Lanes length = Sqrt((q.w * q.w + q.x * q.x) + (q.y * q.y + q.z * q.z));
    const Lanes inverse = 1.0f / length;
    const Quat4 unit{q.w * inverse, q.x * inverse, q.y * inverse, q.z * inverse};
    const Lanes zero{}, one = zero + 1.0f;
    return Select(length <= 0.0f, Quat4{one, zero, zero, zero}, unit);
}

// glm's quaternion product p * q.
[[gnu::always_inline]] inline Quat4 Multiply(const Quat4& p, const Quat4& q) {
    return {p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
            p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z, p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x};
}

}  // namespace

void TurnBatch::Set(Quats& q, std::size_t lane, const glm::quat& v) {
    q.w[lane / 4][lane % 4] = v.w;
    q.x[lane / 4][lane % 4] = v.x;
    q.y[lane / 4][lane % 4] = v.y;
    q.z[lane / 4][lane % 4] = v.z;
}

glm::quat TurnBatch::Get(const Quats& q, std::size_t lane) {
    return {q.w[lane / 4][lane % 4], q.x[lane / 4][lane % 4], q.y[lane / 4][lane % 4],
            q.z[lane / 4][lane % 4]};
}

std::size_t TurnBatch::Add(const ShortArc& arc, float a, const glm::quat* parent_inverse) {
    const std::size_t lane = count_++;
    const std::size_t g = lane / 4, i = lane % 4;
    Set(fromLanes_, lane, arc.from);
    Set(towardLanes_, lane, arc.toward);
    share_[g][i] = a;
    chord_[g][i] = arc.chord ? -1 : 0;
    if (!arc.chord) {
        // The two sines glm::slerp takes; the rest is done four lanes at a time.
        sinFrom_[g][i] = std::sin((1.0f - a) * arc.angle);
        sinToward_[g][i] = std::sin(a * arc.angle);
        sinAngle_[g][i] = arc.sinAngle;
    }
    world_[g][i] = parent_inverse ? -1 : 0;
    if (parent_inverse) {
        Set(inverseLanes_, lane, *parent_inverse);
        inverses_[lane] = *parent_inverse;
    }
    return lane;
}

void TurnBatch::Run() {
    const std::size_t groups = (count_ + 3) / 4;
    const auto load = [](const Quats& q, std::size_t g) { return Quat4{q.w[g], q.x[g], q.y[g], q.z[g]}; };
    const auto store = [](Quats& q, std::size_t g, const Quat4& v) {
        q.w[g] = v.w, q.x[g] = v.x, q.y[g] = v.y, q.z[g] = v.z;
    };
    // In short passes over all the groups, so that the processor works on several groups at once
    // instead of waiting out each group's chain of divisions and roots in turn.
    for (std::size_t g = 0; g < groups; ++g) {
        const Quat4 from = load(fromLanes_, g), toward = load(towardLanes_, g);
        // glm::slerp: along the chord (glm::mix per component) when the ends are too close for
        // the sine of the angle between them to be divided by, else along the arc.
        const Lanes a = share_[g], rest = 1.0f - a;
        const Quat4 onChord{from.w * rest + toward.w * a, from.x * rest + toward.x * a,
                            from.y * rest + toward.y * a, from.z * rest + toward.z * a};
        const Lanes s0 = sinFrom_[g], s1 = sinToward_[g], s = sinAngle_[g];
        const Quat4 onArc{(from.w * s0 + toward.w * s1) / s, (from.x * s0 + toward.x * s1) / s,
                          (from.y * s0 + toward.y * s1) / s, (from.z * s0 + toward.z * s1) / s};
        const Quat4 point = Select(chord_[g], onChord, onArc);
        store(pointLanes_, g, point);
        // SetRotation takes a world rotation through the parent's inverse, then normalizes it and
        // SetLocalRotation normalizes it again; SetLocalRotation alone normalizes once.
        store(localLanes_, g, Select(world_[g], Multiply(load(inverseLanes_, g), point), point));
    }
    for (std::size_t g = 0; g < groups; ++g) store(localLanes_, g, Normalize(load(localLanes_, g)));
    for (std::size_t g = 0; g < groups; ++g) {
        const Quat4 once = load(localLanes_, g);
        store(localLanes_, g, Select(world_[g], Normalize(once), once));
    }
    for (std::size_t lane = 0; lane < count_; ++lane) {
        points_[lane] = Get(pointLanes_, lane);
        locals_[lane] = Get(localLanes_, lane);
    }
}

}  // namespace platform
