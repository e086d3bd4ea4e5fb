#include "cutscenes/Walk.h"

#include <string>

#include "animation/tween.h"
#include "base/error.h"
#include "cutscenes/ScriptCutscen.h"
#include "engine/engine.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"
#include "profile/coins.h"

namespace {

constexpr double kToTillSeconds = 3;
constexpr double kWalkOnSeconds = 5;
constexpr const char* kWalking = "Take 001";
constexpr const char* kStanding = "HumanoidIdle";

// The scene's coin display, through the coin keeper registered last.
platform::Text& CoinDisplay() {
    return *RewardedManager::Instance.Require("no RewardedManager for the coin display").coinsText;
}

// The cutscene the last ticket person hands back to.
ScriptCutscen& Cutscene() {
    if (!ScriptCutscen::Instance)
        throw platform::GameError("no ScriptCutscen was created in this run to hand over to driving");
    return *ScriptCutscen::Instance;
}

}  // namespace

void Walk::Describe(platform::TypeBuilder<Walk>& t) {
    t.Field("CurrencyCanvas", &Walk::CurrencyCanvas)
        .Field("delay1", &Walk::delay1)
        .Field("delay2", &Walk::delay2)
        .Field("delay3", &Walk::delay3)
        .Field("delay4", &Walk::delay4)
        .Field("islast", &Walk::islast)
        .Field("DesPoint1", &Walk::DesPoint1)
        .Field("Despoint2", &Walk::Despoint2)
        .Field("animator", &Walk::animator)
        .Field("rot", &Walk::rot);
}

void Walk::OnFirstFrame() {
    animator = platform::ComponentRef<platform::Animator>(
        object().Require<platform::Animator>().Self<platform::Animator>(), animator.label());
    StartRoutine(walk());
}

platform::Routine Walk::walk() {
    co_await platform::Wait(delay1);
    animator->Play(kWalking);
    platform::MovePosition(object(), DesPoint1->transform().position(), kToTillSeconds);
    co_await platform::Wait(delay2);
    // A payment that cannot be made is one log line; the person still walks on.
    engine().Guard(this, "ticket payment", [this] { Pay(); });
    animator->Play(kStanding);
    co_await platform::Wait(delay3);
    animator->Play(kWalking);
    platform::SceneObject& self = object();
    self.transform().SetRotation(Despoint2->transform().rotation());
    platform::MovePosition(self, Despoint2->transform().position(), kWalkOnSeconds);
    co_await platform::Wait(delay4);
    animator->Play(kStanding);
    if (islast) Cutscene().WAIT();
}

void Walk::Pay() {
    // The amount first: a level outside the price table shows no pop-up for a payment not made.
    const int ticket = ScriptCutscen::LevelReward();
    const auto profile = Preferences::Instance();
    profile->Cash(AddCoins(profile->Cash(), ticket));
    CoinDisplay().text = std::to_string(profile->Cash());
    // The payment stands when its pop-up cannot be shown (no template set): the copy comes last.
    engine().Copy(CurrencyCanvas);
}
