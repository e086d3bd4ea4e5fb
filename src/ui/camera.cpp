/*
 * Stamps each camera with a growing number when it is enabled, so the latest can be told from the
 * rest, and checks the values given to cameras and models against their allowed ranges and names.
 */
#include "ui/camera.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// The first number handed out is 1, so a camera never switched on, still at 0, ranks below those
// that were.
std::uint64_t NextSwitchOn() {
    static std::uint64_t counter = 0;
    return ++counter;
}

}  // namespace

void Camera::OnEnabled() {
    switchedOnAt_ = NextSwitchOn();
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Check([](const Camera& c) -> Status {
            // Negated so that a value that is not a number fails too; the limits 1 and 179 are
            // themselves refused.
            if (!(c.fieldOfView > 1 && c.fieldOfView < 179))
                return Status::Fail("a camera's fieldOfView is between 1 and 179 degrees");
            if (!(c.nearClip > 0 && c.farClip > c.nearClip))
                return Status::Fail("a camera needs 0 < nearClip < farClip");
            return {};
        });
}

// The match is exact: "passenger" gives 1, "Bus" gives -1.
int Model::IndexOf(const std::string& name) {
    const auto it = std::find(std::begin(kNames), std::end(kNames), name);
    return it == std::end(kNames) ? -1 : static_cast<int>(it - std::begin(kNames));
}

void Model::Describe(TypeBuilder<Model>& t) {
    t.Field("model", &Model::model).Field("color", &Model::color).Check([](const Model& m) -> Status {
        if (IndexOf(m.model) >= 0) return {};
        std::string list;
        for (const char* name : kNames) list += std::string(list.empty() ? "" : ", ") + name;
        return Status::Fail("model \"" + m.model + "\" is not one of " + list);
    });
}

}  // namespace platform
