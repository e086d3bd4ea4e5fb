#pragma once
// The loading screen: back to normal game speed, a wait of `TimeDelay` seconds and 0.2 s more,
// then the fade to the next scene. Replay, the next level and the free and open-world modes come
// here ("LoadingScene"), which fades on to the gameplay scene.

#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

class Loading : public platform::Component {
public:
    // The scene faded to.
    std::string NextSceneName;
    // Whole seconds of the first wait.
    int TimeDelay = 0;

    static void Describe(platform::TypeBuilder<Loading>& t);

protected:
    // Sets the time scale to 1 (a level left paused may have stopped it) and starts moving on.
    void OnFirstFrame() override;

private:
    platform::Routine MoveOn();
};
