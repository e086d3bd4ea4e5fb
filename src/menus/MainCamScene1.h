#pragma once
// Scene 1 of the two-scene demonstration of the fading scene change: its button fades to Scene 2.

#include "engine/component.h"
#include "engine/type_registry.h"

class MainCamScene1 : public platform::Component {
public:
    // The scene's button: fades to "Scene 2".
    void OpenScene2Button();

    static void Describe(platform::TypeBuilder<MainCamScene1>& t);
};
