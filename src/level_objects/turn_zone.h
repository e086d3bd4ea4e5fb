#pragma once
// What the left- and right-turn zones share, and what the indicator controls do with them: a zone
// holds a flag that is true while the bus is inside and has not been paid since it entered, and a
// prompt shown meanwhile; the matching control pays the level's reward once per pass.

#include "engine/ref.h"
#include "physics/collider.h"

namespace platform {
class Engine;
}  // namespace platform

// A zone's flag and prompt, as the zone and the control see them.
struct TurnZoneState {
    bool& check;
    const platform::ObjectRef& prompt;
};

// A collider tagged "Player" entering raises the flag and shows the prompt; leaving lowers the flag
// and hides the prompt, even while other colliders of the bus are still inside.
void EnterTurnZone(const TurnZoneState& zone, const platform::Collider& entering);
void LeaveTurnZone(const TurnZoneState& zone, const platform::Collider& leaving);

// The indicator control of the zone's side was pressed: with the flag raised, a copy of the
// pop-up, the level's reward added to the profile's Cash and shown on the coin display, the flag
// lowered and the prompt hidden. The reward is read first, so a level outside the reward table
// changes nothing.
void PayForSignal(platform::Engine& engine, const TurnZoneState& zone, const platform::TemplateRef& popup);
