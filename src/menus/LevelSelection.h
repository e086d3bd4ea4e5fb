#pragma once
// The level-selection screen. For now it carries the hand-over of the level count: the length of
// `levels` of the screen created last, readable after its scene is gone.

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class LevelSelection : public platform::Component {
public:
    // The screen created last; none until one is created in this run.
    static std::shared_ptr<LevelSelection> Instance;
    // One button per level of the chosen mode, in level order.
    std::vector<platform::ComponentRef<platform::Button>> levels;

    static void Describe(platform::TypeBuilder<LevelSelection>& t);

protected:
    void OnCreated() override;
};
