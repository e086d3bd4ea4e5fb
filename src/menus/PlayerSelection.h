#pragma once
// The bus garage. For now it carries the hand-over of the chosen bus: the registered garage stays
// readable after its scene is gone, so gameplay reads the bus last shown.

#include <memory>

#include "engine/component.h"
#include "engine/type_registry.h"

class PlayerSelection : public platform::Component {
public:
    // Index of the bus shown on the stand; after the garage, the chosen bus.
    int CurrentBus = 0;
    // The registered garage; none until a garage is created in this run.
    static std::shared_ptr<PlayerSelection> Instance;

    static void Describe(platform::TypeBuilder<PlayerSelection>& t);

protected:
    // Registers this garage unless one is registered and still in the scene; a second one removes itself.
    void OnCreated() override;
};
