/*
 * Calls one list of bindings when a pointer goes down and another when it lets go. Both go through
 * CallOnce, whose single flag refuses a press or a release made from inside either list.
 */
#include "ui/touch_area.h"

#include "base/error.h"
#include "base/scoped_value.h"
#include "engine/scene_object.h"

namespace platform {

void TouchArea::CallOnce(const std::vector<ClickBinding>& bindings, const char* what) {
    if (calling_.value)
        throw GameError(LogName() + " is already being held: its " + what + "s came back to it");
    // Holds the flag until the scope ends, also when a binding throws; left set, it would refuse
    // every later press and release.
    const ScopedValue<bool> calling(calling_.value, true);
    CallBindings(*this, bindings, what);
}

std::string TouchArea::PressDown() {
    if (!objectOrNull() || !objectOrNull()->live()) return "not live";
    if (!enabled()) return "disabled";
    CallOnce(onPressDown, "press-down binding");
    return {};
}

std::string TouchArea::Release() {
    if (!objectOrNull()) return "not live";
    CallOnce(onRelease, "release binding");
    return {};
}

void TouchArea::Describe(TypeBuilder<TouchArea>& t) {
    t.Field("onPressDown", &TouchArea::onPressDown)
        .Field("onRelease", &TouchArea::onRelease)
        .Operation("PressDown", &TouchArea::PressDown)
        .Operation("Release", &TouchArea::Release);
}

}  // namespace platform
