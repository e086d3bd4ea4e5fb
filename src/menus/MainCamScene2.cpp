/*
 * Answers its button by asking the fader for the other demonstration scene by name.
 */
#include "menus/MainCamScene2.h"

#include "menus/SimpleSceneFader.h"

void MainCamScene2::Describe(platform::TypeBuilder<MainCamScene2>& t) {
    t.Operation("OpenScene1Button", &MainCamScene2::OpenScene1Button);
}

void MainCamScene2::OpenScene1Button() {
    SimpleSceneFader::ChangeSceneWithFade("Scene 1");
}
