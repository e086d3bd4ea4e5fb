/*
 * Fills the registry that platform::Types() returns: the platform's types first, then the game's
 * components, each under a string name, plus Preferences::ForgetInstance as a run reset. Repeated
 * calls add nothing more.
 */
#include "app/game_types.h"

#include <mutex>

#include "ads/MaxSdkManager.h"
#include "level_objects/DropPassengerScript.h"
#include "level_objects/DropPeopleScript.h"
#include "level_objects/MovePassenger.h"
#include "level_objects/MovePeople.h"
#include "level_play/GameManager.h"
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
    // A caller arriving while another thread registers waits here until the lambda returns. If the
    // lambda throws, the flag stays unset and the next call starts again from the first
    // registration.
    std::call_once(once, [] {
        platform::TypeRegistry& t = platform::Types();
        platform::RegisterPlatformTypes(t);

        // Player profile, economy and ads
        t.AddRunReset(Preferences::ForgetInstance);
        // The name is a literal apart from the class, so renaming a class leaves its registered
        // name as it was.
        t.Add<RewardedManager>("RewardedManager");
        t.Add<MaxSdkManager>("MaxSdkManager");

        // Level play
        t.Add<GameManager>("GameManager");
        t.Add<Manager>("Manager");

        // Level objects
        t.Add<MovePeople>("MovePeople");
        t.Add<MovePassenger>("MovePassenger");
        t.Add<DropPassengerScript>("DropPassengerScript");
        t.Add<DropPeopleScript>("DropPeopleScript");

        // Menus and scene flow
        t.Add<GameModeSelection>("GameModeSelection");
        t.Add<PlayerSelection>("PlayerSelection");
        t.Add<LevelSelection>("LevelSelection");
    });
}
