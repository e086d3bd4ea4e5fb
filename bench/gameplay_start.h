#pragma once
// Where the benchmarks of real play start: a fresh run with the gameplay scene of career level 0
// loaded and its first frame run, or none when the scene does not load.

#include <memory>

#include "engine/engine.h"
#include "engine/type_registry.h"
#include "menus/GameModeSelection.h"
#include "profile/Preferences.h"
#include "setup/game_setup.h"

inline std::unique_ptr<platform::Engine> StartCareerLevel() {
    SetUpGame();
    platform::Types().ResetAllStatics();
    auto engine = std::make_unique<platform::Engine>();
    GameModeSelection::mode = 1;
    Preferences::Instance()->Level(0);
    if (!engine->LoadScene("Gameplay")) return nullptr;
    engine->RunFrame();
    return engine;
}
