#include "menus/PlayerSelection.h"

#include "engine/scene_object.h"
#include "menus/HandOver.h"

std::shared_ptr<PlayerSelection> PlayerSelection::Instance;

void PlayerSelection::Describe(platform::TypeBuilder<PlayerSelection>& t) {
    t.Field("CurrentBus", &PlayerSelection::CurrentBus)
        .Static("Instance", &PlayerSelection::Instance)
        .OnNewRun([] {
            Instance.reset();
            HandOver::ForgetReports();
        });
}

void PlayerSelection::OnCreated() {
    // A registration left by an earlier visit whose scene is gone does not count.
    if (!Instance || platform::HasLeft(*Instance)) {
        Instance = Self<PlayerSelection>();
    } else if (Instance.get() != this) {
        object().Destroy();
    }
}
