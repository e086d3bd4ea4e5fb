#pragma once
// Something the overlay draws with a widget of the scene's, just under it or just over it: the
// driving display's captions and gauge track, the minimap inside its frame.

#include "overlay/paint_kit.h"
#include "overlay/screen_layout.h"

namespace overlay {

class WidgetExtras {
public:
    virtual ~WidgetExtras() = default;
    // Once a frame, before any widget is drawn: find what this frame's widgets show.
    virtual void Prepare(platform::Engine& engine) = 0;
    virtual void Before(PaintKit& kit, const LaidWidget& widget) = 0;
    virtual void After(PaintKit& kit, const LaidWidget& widget) = 0;
};

}  // namespace overlay
