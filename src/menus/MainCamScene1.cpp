/*
 * Registers one button operation, which hands a fixed scene name to the fader.
 */
#include "menus/MainCamScene1.h"

#include "menus/SimpleSceneFader.h"

void MainCamScene1::Describe(platform::TypeBuilder<MainCamScene1>& t) {
    t.Operation("OpenScene2Button", &MainCamScene1::OpenScene2Button);
}

void MainCamScene1::OpenScene2Button() {
    SimpleSceneFader::ChangeSceneWithFade("Scene 2");
}
