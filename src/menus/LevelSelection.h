#pragma once
// The level-selection screen: one button per level of the chosen mode, those the mode's unlock
// counter allows responding and without their lock, the newest unlocked one marked; a press
// stores the level and moves on. The screen created last stays registered after its scene is
// gone: gameplay reads the length of its `levels` as the level count.
//
// Each level button has its label's text on its first child, a child "lock" (the lock icon), a
// child "SelectedImage" (the selection highlight) and, fourth, the newest-level marker.

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class LevelSelection : public platform::Component {
public:
    // The screen created last; none until one is created in this run.
    static std::shared_ptr<LevelSelection> Instance;
    // Read by nothing; kept with the scene.
    std::vector<std::string> Instructions;
    // One button per level of the chosen mode, in level order.
    std::vector<platform::ComponentRef<platform::Button>> levels;
    std::string NextSceneName;
    std::string PreviousSceneName;

    // A level button, with its zero-based position: stores the level, highlights its button and
    // moves on 0.01 s later.
    void btnSelectLevel(int levelNum);
    void NextScene();
    void PreviousScene();
    // A rewarded video with reward id 0, worth 200 coins.
    void GiveReward();
    // Unlocks every career level of this screen; the screen is loaded again a second later.
    void UnlockAllLevels();

    static void Describe(platform::TypeBuilder<LevelSelection>& t);

protected:
    // Registers this screen, then the special offer.
    void OnCreated() override;
    // Normal game speed, then the buttons by the chosen mode's unlock counter.
    void OnFirstFrame() override;
};
