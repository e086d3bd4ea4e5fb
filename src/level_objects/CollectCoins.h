#pragma once
// The bus's pick-ups in free and hurdle mode: a coin it drives through is worth one coin and shows
// a pop-up, the finish point clears the level, an obstacle it hits fails the level. The finish and
// the obstacle hold the bus where it is, whatever the level controller makes of the call.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class CollectCoins : public platform::Component {
public:
    platform::TemplateRef canvas;  // the pop-up copied once per coin collected

    // What one coin is worth.
    static constexpr int kCoinValue = 1;
    // The errors of a scene without the managers a coin, a finish or a hurdle reaches.
    static constexpr const char* kNoController = "no GameManager in the scene to end the level";
    static constexpr const char* kNoCoinKeeper = "no RewardedManager to add the coin to";

    static void Describe(platform::TypeBuilder<CollectCoins>& t);

protected:
    // The bus entered a trigger volume: "Coins" is collected (pop-up, one coin, the coin gone);
    // "CompletePoint" clears the level and freezes the bus.
    void OnTriggerEntry(platform::Collider& other) override;
    // The bus hit something solid: "Hurdle" fails the level and freezes the bus.
    void OnCollision(const platform::Collision& collision) override;

private:
    // The coin's pop-up, the coin into the balance and onto the display, the coin destroyed.
    void Collect(platform::SceneObject& coin);
    // Runs a level-end call of the controller; its failure is one log line and the bus is held all
    // the same.
    void EndLevelAndHold(const char* what, void (*end)());
};
