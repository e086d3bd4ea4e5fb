/*
 * Writes the reward text under a guard, then starts the removal routine.
 */
#include "level_objects/DestroyCanvas.h"

#include <string>

#include "cutscenes/ScriptCutscen.h"
#include "engine/engine.h"
#include "level_objects/pop_up.h"

void DestroyCanvas::Describe(platform::TypeBuilder<DestroyCanvas>& t) {
    t.Field("CurrencyText", &DestroyCanvas::CurrencyText).Field("Delay", &DestroyCanvas::Delay);
}

void DestroyCanvas::OnFirstFrame() {
    // The guard covers the text access as well as the reward read, so a failure in either still
    // leaves the countdown to start.
    engine().Guard(this, "reward text",
                   [this] { CurrencyText->text = "+$" + std::to_string(ScriptCutscen::LevelReward()); });
    StartRoutine(Destroy());
}

platform::Routine DestroyCanvas::Destroy() {
    return RemoveAfter(*this, Delay);
}
