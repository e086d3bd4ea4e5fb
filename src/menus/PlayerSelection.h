#pragma once
// The bus garage: one bus at a time on the stand, with its price, buy button and lock picture
// while it is not owned, or its select button once it is, and its four figures. The player steps
// through the buses, buys one with coins, watches a rewarded video for coins, unlocks them all and
// leaves with the bus shown. The registered garage stays readable after its scene is gone, so
// gameplay reads the bus last shown in `CurrentBus`.
//
// Ownership is the profile's per-bus flag, addressed through `Manager.BusNo`, which browsing sets.
// Bus 0 is owned from the first visit on.

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "menus/BusClass.h"
#include "ui/widgets.h"

class PlayerSelection : public platform::Component {
public:
    // The lock picture over a bus not yet owned.
    platform::ComponentRef<platform::Image> LockImage;
    std::string NextSceneName;
    std::string PreviousSceneName;
    int AddReward = 200;  // read by nothing
    // Shown for an owned bus.
    platform::ObjectRef SelectButton;
    // Shown, with a button, for a bus not yet owned.
    platform::ObjectRef BuyButton;
    platform::ObjectRef PreviousButton;
    platform::ObjectRef NextButton;
    // Index into BusClass of the bus shown on the stand; after the garage, the chosen bus.
    int CurrentBus = 0;
    platform::ComponentRef<platform::Text> BuyPriceText;
    // The price group, shown for a bus not yet owned.
    platform::ObjectRef BuyPriceObj;
    // The buses, in browsing order.
    std::vector<::BusClass> BusClass;
    int AddCoins = 0;  // read by nothing
    // The stand: where each bus model is placed, and how it is turned.
    platform::ObjectRef busTransform;
    // The registered garage; none until a garage is created in this run.
    static std::shared_ptr<PlayerSelection> Instance;

    // Show the next or the previous bus. The browse buttons stop at the ends of the list.
    void Next();
    void Previous();
    // Buy the bus shown, or say the cash is short.
    void BuyCar();
    // Show the figures of bus value.
    void HeliDetails(int value);
    // Buses 0 to 4 become owned; the bus shown keeps its display until the player browses.
    void UnlockAllBuses();
    // A rewarded video with reward id 0, worth 100 coins.
    void GiveReward();
    // Leave with the bus shown, owned or not; or go back.
    void NextScene();
    void PreviousScene();

    static void Describe(platform::TypeBuilder<PlayerSelection>& t);

protected:
    // Registers this garage unless one is registered and still in the scene, in which case this
    // one removes its object; then the special offer.
    void OnCreated() override;
    // Puts the first bus on the stand a tenth of a second in.
    void OnFirstFrame() override;

private:
    platform::Routine waitForFade();
    // The bus shown, presented as owned.
    void CurrentCarF();
    // Takes the model off the stand and puts bus CurrentBus there, with its price and figures.
    void PlaceBus();
    // The price, lock and buy button for a bus not yet owned, or the select button.
    void ShowOwnership(bool owned);
    static void SetInteractable(platform::SceneObject& holder, bool interactable);

    platform::ObjectRef OnBus;  // the model on the stand
};
