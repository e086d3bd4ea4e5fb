#pragma once
// The driving display: the player vehicle's speed, gear and fuel gauge, refreshed in the late
// per-frame handlers, after the regular per-frame handlers, routines and tweens of the frame.
//
// Game code that must look at the player vehicle at that same moment (the fuel watch) adds a
// refresh listener. Right after each refresh the display calls its listeners in the order they
// were added, with the player vehicle, as long as the display is live and enabled and a player
// vehicle exists. A listener belongs to a component: it is called only while that component is
// live and enabled, is dropped once the component has left the scene, and a failure in it is
// logged under that component's name.

#include <functional>
#include <memory>
#include <vector>

#include "base/fresh_on_copy.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace platform {

class Vehicle;

class DrivingDisplay : public Component {
public:
    // Speed in whole km/h, forward or backward alike.
    ComponentRef<Text> speedText;
    // Gear: "R", "N" or "1" to "5".
    ComponentRef<Text> gearText;
    // Filled by the tank's level over its capacity.
    ComponentRef<Image> fuelGauge;

    using RefreshListener = std::function<void(Vehicle&)>;
    // Call listener after every refresh from now on, on behalf of owner.
    void AddRefreshListener(Component& owner, RefreshListener listener);
    // Stop calling the listeners that owner added.
    void RemoveRefreshListeners(const Component& owner);

    static void Describe(TypeBuilder<DrivingDisplay>& t);

protected:
    void OnLateFrame() override;

private:
    struct Listener {
        std::weak_ptr<Component> owner;
        RefreshListener call;
        bool removed = false;  // removed while the listeners were being called
    };
    void Show(const Vehicle& vehicle);
    void CallListeners(Vehicle& vehicle);

    FreshOnCopy<std::vector<std::shared_ptr<Listener>>> listeners_;
};

}  // namespace platform
