#pragma once
// The fuel panel (the level controller's `fuelPanel`): the coin balance and the fuel level of the
// player vehicle, a full tank for 100 coins, or giving up, which fails the level a second later.
// The panel is hidden in the scene until the controller opens it, so its first frame is its first
// showing; later showings keep the figures of the last refresh.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class FuelFilling : public platform::Component {
public:
    platform::ComponentRef<platform::Text> CurrentCash;      // the coin balance
    platform::ComponentRef<platform::Text> CurrentFuel;      // the fuel percentage, "10%"
    platform::ComponentRef<platform::Image> CurrentFuelImg;  // the gauge, filled by tank / capacity
    platform::ObjectRef LowFuelInstruction;                  // the message shown when the player gives up

    static constexpr int kFillPrice = 100;
    static constexpr double kLevelOverDelay = 1;

    // Shows the balance, the fuel percentage and the gauge of the player vehicle.
    void UpdateFigures();
    // Buys a full tank for 100 coins and starts the filling; too few coins are only told.
    void Fill();
    // Gives up: the message at once, the level failed and the panel hidden a second later.
    void Close();

    static void Describe(platform::TypeBuilder<FuelFilling>& t);

protected:
    // The figures, when the panel is first shown.
    void OnFirstFrame() override;

private:
    platform::Routine delayInLevelOver();
};
