#pragma once
// A control held down: what a drag that starts on a widget and ends anywhere needs. It sits on a
// button's object: the button makes it a control the pointer hits like any other (and a click on
// it still calls the button's onClick); the area adds a call when a pointer goes down on it and one
// when that pointer lets go, wherever it is by then.

#include <string>
#include <vector>

#include "base/fresh_on_copy.h"
#include "engine/binding_call.h"
#include "engine/component.h"
#include "engine/type_registry.h"

namespace platform {

class TouchArea : public Component {
public:
    std::vector<ClickBinding> onPressDown;
    std::vector<ClickBinding> onRelease;

    // A pointer goes down on it: only when its object is live and it is enabled. Returns why not,
    // or empty.
    std::string PressDown();
    // The pointer that went down on it lets go. Refused only once its object is gone: a release
    // ends what its press began even when the area was switched off meanwhile.
    std::string Release();

    static void Describe(TypeBuilder<TouchArea>& t);

private:
    // Calls bindings unless a call of this area is already under way (it would call without end).
    void CallOnce(const std::vector<ClickBinding>& bindings, const char* what);

    FreshOnCopy<bool> calling_;
};

}  // namespace platform
