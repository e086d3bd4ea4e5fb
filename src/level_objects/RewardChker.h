#pragma once
// The left and right indicator controls of the driving screen: a press while the bus is inside the
// turn zone of that side pays the level's reward once per pass, with a pop-up. The wrong side's
// control pays nothing and leaves the zone as it is.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

class RewardChker : public platform::Component {
public:
    platform::TemplateRef CurrencyCanvas;  // the pop-up copied once per reward

    // The errors of a press in a scene without a turn zone of that side.
    static constexpr const char* kNoLeftZone = "no left-turn zone in the scene to pay for";
    static constexpr const char* kNoRightZone = "no right-turn zone in the scene to pay for";

    // The left indicator control: pays when the left-turn zone's flag is up.
    void OnLeftIndicatorPressed();
    // The right indicator control: pays when the right-turn zone's flag is up.
    void OnRightIndicatorPressed();

    static void Describe(platform::TypeBuilder<RewardChker>& t);
};
