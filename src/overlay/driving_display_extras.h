#pragma once
// The driving display as the player reads it: under the speed "km/h", under the gear "GEAR", a
// dark track under the fuel gauge (an empty tank still shows where the gauge is) with its label,
// and the engine's state as a lamp below the gauge. The figures themselves are the display's own
// texts and gauge; this reads the player vehicle only for the engine's state.

#include "overlay/widget_extras.h"

namespace overlay {

class DrivingDisplayExtras : public WidgetExtras {
public:
    void Prepare(platform::Engine& engine) override;
    void Before(PaintKit& kit, const LaidWidget& widget) override;
    void After(PaintKit& kit, const LaidWidget& widget) override;

private:
    const platform::SceneObject* speed_ = nullptr;
    const platform::SceneObject* gear_ = nullptr;
    const platform::SceneObject* gauge_ = nullptr;
    bool running_ = false;
    float fuel_ = 1;  // the tank's level over its capacity
};

}  // namespace overlay
