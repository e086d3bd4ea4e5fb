#include "app/game_types.h"

#include <mutex>

#include "ads/MaxSdkManager.h"
#include "level_play/Manager.h"
#include "menus/GameModeSelection.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerSelection.h"
#include "platform/type_registry.h"
#include "platform/widgets.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"

void RegisterGameTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& t = platform::Types();
        platform::RegisterPlatformTypes(t);

        // Player profile, economy and ads
        t.AddRunReset(Preferences::ForgetInstance);
        t.Add<RewardedManager>("RewardedManager");
        t.Add<MaxSdkManager>("MaxSdkManager");

        // Level play
        t.Add<Manager>("Manager");

        // Menus and scene flow
        t.Add<GameModeSelection>("GameModeSelection");
        t.Add<PlayerSelection>("PlayerSelection");
        t.Add<LevelSelection>("LevelSelection");
    });
}
