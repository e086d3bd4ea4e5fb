/*
 * Arms a zone when the bus enters, disarms it when the bus leaves, and pays only while it is
 * armed. The functions share the zone's flag and prompt through references.
 */
#include "level_objects/turn_zone.h"

#include <string>

#include "cutscenes/ScriptCutscen.h"
#include "engine/engine.h"
#include "level_objects/stop_zone.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"
#include "profile/coins.h"

void EnterTurnZone(const TurnZoneState& zone, const platform::Collider& entering) {
    if (!IsBusCollider(entering)) return;
    // The state is const, but its reference member still lets the zone's own flag be written.
    zone.check = true;
    zone.prompt->SetActive(true);
}

void LeaveTurnZone(const TurnZoneState& zone, const platform::Collider& leaving) {
    if (!IsBusCollider(leaving)) return;
    zone.check = false;
    zone.prompt->SetActive(false);
}

void PayForSignal(platform::Engine& engine, const TurnZoneState& zone, const platform::TemplateRef& popup) {
    if (!zone.check) return;
    // Reward and display are both fetched before the pop-up and the payment, so a missing
    // RewardedManager leaves the Cash unchanged.
    const int reward = ScriptCutscen::LevelReward();
    platform::Text& display =
        *RewardedManager::Instance.Require("no RewardedManager for the coin display").coinsText;
    engine.Copy(popup);
    const auto profile = Preferences::Instance();
    profile->Cash(AddCoins(profile->Cash(), reward));
    display.text = std::to_string(profile->Cash());
    zone.check = false;
    zone.prompt->SetActive(false);
}
