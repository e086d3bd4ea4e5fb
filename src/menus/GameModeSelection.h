#pragma once
// The mode-selection screen. For now it carries the hand-over of the chosen game mode; the
// screen's own behaviour comes with the menus.

#include "engine/component.h"
#include "engine/type_registry.h"

class GameModeSelection : public platform::Component {
public:
    // The chosen game mode (0 free, 1 career, 2 parking, 3 hurdle, 4 open world); 0 when the program
    // starts, kept for the rest of the run.
    static int mode;

    static void Describe(platform::TypeBuilder<GameModeSelection>& t);
};
