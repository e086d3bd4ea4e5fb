#pragma once
// Scene 2 of the two-scene demonstration of the fading scene change: its button fades to Scene 1.

#include "engine/component.h"
#include "engine/type_registry.h"

class MainCamScene2 : public platform::Component {
public:
    // The scene's button: fades to "Scene 1".
    void OpenScene1Button();

    static void Describe(platform::TypeBuilder<MainCamScene2>& t);
};
