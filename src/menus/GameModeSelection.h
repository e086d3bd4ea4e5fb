#pragma once
// The mode-selection screen. For now it carries the hand-over of the chosen game mode; the
// screen's own behaviour comes with the menus.

#include "engine/component.h"
#include "engine/type_registry.h"

// The game modes, by the number GameModeSelection::mode holds (scene data and scripts set it as a
// number).
namespace GameMode {
enum : int {
    Free = 0,
    Career = 1,
    Parking = 2,
    Hurdle = 3,
    OpenWorld = 4,
};
}  // namespace GameMode

class GameModeSelection : public platform::Component {
public:
    // The chosen game mode, one of GameMode; Free when the program starts, kept for the rest of the
    // run.
    static int mode;

    static void Describe(platform::TypeBuilder<GameModeSelection>& t);
};
