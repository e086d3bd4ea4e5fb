#pragma once
// The turns of many tweens worked out together, four at a time: for each, the point on its arc at
// its share of the way, and the local rotation a transform keeps for that point. Each lane does
// exactly what glm does for one rotation at a time, operation for operation, so every result has
// the bits glm::slerp and Transform::SetLocalRotation or SetRotation give.

#include <array>
#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "animation/short_arc.h"

namespace platform {

class TurnBatch {
public:
    static constexpr std::size_t kCapacity = 64;
    // Local turns are kept as normalized; world turns are taken through the parent's inverse
    // rotation first, as SetRotation takes them.
    enum class Terms { Local, World };

    explicit TurnBatch(Terms terms) : terms_(terms) {}

    void Clear() { count_ = 0; }
    // Add the point at share `a` of arc (for world terms, under a parent of that inverse
    // rotation); returns the turn's lane. At most kCapacity turns between Clears.
    std::size_t Add(const ShortArc& arc, float a, const glm::quat& parent_inverse = glm::quat(1, 0, 0, 0)) {
        const std::size_t lane = count_++;
        const std::size_t g = lane / 4, i = lane % 4;
        Put(from_[g], i, arc.from);
        Put(toward_[g], i, arc.toward);
        if (terms_ == Terms::World) {
            inverses_[lane] = parent_inverse;
            Put(inverse_[g], i, parent_inverse);
        }
        share_[g].lane[i] = a;
        chord_[g].lane[i] = arc.chord ? 1.0f : 0.0f;
        if (!arc.chord) {
            // The two sines glm::slerp takes; the rest is done four lanes at a time.
            sinFrom_[g].lane[i] = std::sin((1.0f - a) * arc.angle);
            sinToward_[g].lane[i] = std::sin(a * arc.angle);
            sinAngle_[g].lane[i] = arc.sinAngle;
        }
        return lane;
    }
    // Work out every turn added since Clear.
    void Run();

    // The point on the arc (what glm::slerp gives).
    glm::quat point(std::size_t lane) const { return Get(points_[lane / 4], lane % 4); }
    // What the transform keeps for it: glm::normalize(point), or in world terms
    // glm::normalize(glm::normalize(parentInverse * point)).
    glm::quat local(std::size_t lane) const { return Get(locals_[lane / 4], lane % 4); }
    // The parent's inverse rotation a world turn was added with.
    const glm::quat& parentInverse(std::size_t lane) const { return inverses_[lane]; }

private:
    // Four quaternions, one component to a row, filled one lane at a time.
    struct Quat4 {
        alignas(16) float w[4], x[4], y[4], z[4];
    };
    struct Four {
        alignas(16) float lane[4];
    };
    static constexpr std::size_t kGroups = kCapacity / 4;

    static void Put(Quat4& group, std::size_t i, const glm::quat& q) {
        group.w[i] = q.w, group.x[i] = q.x, group.y[i] = q.y, group.z[i] = q.z;
    }
    static glm::quat Get(const Quat4& group, std::size_t i) {
        return glm::quat(group.w[i], group.x[i], group.y[i], group.z[i]);
    }
    struct Rows;
    template <Terms terms>
    void RunIn();

    Terms terms_;
    std::size_t count_ = 0;
    // Four turns to an element: what they were added with, and their results.
    std::array<Quat4, kGroups> from_{}, toward_{}, inverse_{}, points_{}, locals_{};
    std::array<Four, kGroups> share_{}, sinFrom_{}, sinToward_{}, sinAngle_{}, chord_{};
    // The parents' inverse rotations as given, one turn to an element.
    std::array<glm::quat, kCapacity> inverses_{};
};

}  // namespace platform
