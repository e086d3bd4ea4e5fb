#include "menus/LevelSelection.h"

std::shared_ptr<LevelSelection> LevelSelection::Instance;

void LevelSelection::Describe(platform::TypeBuilder<LevelSelection>& t) {
    t.Static("Instance", &LevelSelection::Instance).Field("levels", &LevelSelection::levels).OnNewRun([] {
        Instance.reset();
    });
}

void LevelSelection::OnCreated() {
    Instance = Self<LevelSelection>();
}
