#pragma once
// A turn from one rotation to another along the shorter of the two arcs between them, with what
// does not change along the way worked out once, as glm::slerp works it out each time: which side
// of the arc to take and its angle. turn_point.h finds the points along it.

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

struct ShortArc {
    // The arc from `from` to `to`.
    static ShortArc Between(const glm::quat& from, const glm::quat& to) {
        ShortArc arc;
        arc.from = from;
        arc.toward = to;
        float cosAngle = glm::dot(from, to);
        // A negative cosine means the arc to `to` is the longer one: the one to -to is shorter.
        arc.flipped = cosAngle < 0.0f;
        if (arc.flipped) {
            arc.toward = -to;
            cosAngle = -cosAngle;
        }
        // So close that the sine of the angle is no good to divide by: the points lie on the chord.
        arc.chord = cosAngle > 1.0f - glm::epsilon<float>();
        arc.angle = arc.chord ? 0.0f : std::acos(cosAngle);
        return arc;
    }

    // The `to` the arc was made with, as given.
    glm::quat end() const { return flipped ? -toward : toward; }

    glm::quat from;
    glm::quat toward;  // `to`, or -to when that is the nearer of the two
    float angle;
    bool flipped;
    bool chord;
};

}  // namespace platform
