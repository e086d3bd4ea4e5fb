#pragma once
// A recurring shine over a button: the shine image's material slides its "_MainTex" texture
// offset across in steps of 0.1 every 0.05 s, from 0.7 down past `offsetMinus`, then rests
// `DelayTime` seconds and starts again. Given a `button`, each sweep shows the shine (activates
// `EffectImage`) and writes its offsets only if the button accepts presses at the sweep's start.
//
// With the defaults a sweep writes 14 offsets, 0.6, 0.5, ... down to just below -0.7: the steps
// are single-precision subtractions, whose rounding leaves the 14th a little under -0.7, which
// ends the sweep. Between sweeps the material keeps the last offset written.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class UIAnimation : public platform::Component {
public:
    platform::ObjectRef EffectImage;                      // the shine image over the button
    float DelayTime = 3;                                  // seconds of rest between two sweeps
    platform::ComponentRef<platform::Material> material;  // whose "_MainTex" offset moves
    float offsetPlus = 0.7f;         // the offset now; back to 0.7 at every sweep's start
    float offsetMinus = -0.7f;       // where a sweep ends
    bool ButtonDisableCheck = true;  // whether this sweep writes; the button's state at its start
    platform::ComponentRef<platform::Button> button;  // may name nothing: then every sweep shows

    static void Describe(platform::TypeBuilder<UIAnimation>& t);

protected:
    // Starts the sweeps, once in the component's life: deactivating its object ends them for good.
    void OnFirstFrame() override;

private:
    platform::Routine TimeDelay();
};
