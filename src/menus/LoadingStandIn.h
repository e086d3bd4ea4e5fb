#pragma once
// A stand-in for the loading screen until the menus bring the real one: on its first frame it
// waits, then fades to the next scene. Replay and the next level load "LoadingScene", which holds
// one of these naming the gameplay scene.

#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

class LoadingStandIn : public platform::Component {
public:
    // The scene faded to.
    std::string NextSceneName;
    // Seconds of game time shown before the fade starts.
    float TimeDelay = 1;

    static void Describe(platform::TypeBuilder<LoadingStandIn>& t);

protected:
    void OnFirstFrame() override;

private:
    platform::Routine MoveOn();
};
