/*
 * Fills the shared type registry, the engine's types first and then the game's, and hands over the
 * function that equips an engine. That function adds the services one by one, each owned by the
 * engine from then on.
 */
#include "setup/game_setup.h"

#include <memory>
#include <mutex>

#include "ads/ads_types.h"
#include "animation/timeline_player.h"
#include "animation/timeline_service.h"
#include "animation/tween.h"
#include "cutscenes/cutscenes_types.h"
#include "engine/engine.h"
#include "level_objects/level_objects_types.h"
#include "level_play/level_play_types.h"
#include "menus/menus_types.h"
#include "physics/physics_world.h"
#include "profile/profile_types.h"
#include "services/ad_objects.h"
#include "services/ad_service.h"
#include "services/minimap.h"
#include "services/system_opener.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace {

// One line per service, in frame order.
void InstallServices(platform::Engine& engine) {
    // The order of these calls matters: it is the order the services take in a frame.
    engine.AddService(std::make_unique<platform::PhysicsWorld>(engine));
    engine.AddService(std::make_unique<platform::Tweens>(engine));
    engine.AddService(std::make_unique<platform::TimelineService>());
    // Built with default settings: initialisation completes after 0.5 seconds of game time and
    // full-screen ads are always ready.
    engine.AddService(std::make_unique<platform::AdService>(engine));
    engine.AddService(std::make_unique<platform::Minimap>(engine));
    engine.SetOpener(platform::MakeSystemOpener());
}

}  // namespace

void SetUpGame() {
    static std::once_flag once;
    // A second thread arriving here waits until the first has finished, so no caller returns with
    // types half registered.
    std::call_once(once, [] {
        platform::TypeRegistry& t = platform::Types();
        // The engine's rooms
        platform::RegisterUiTypes(t);
        platform::RegisterPhysicsTypes(t);
        platform::RegisterVehicleTypes(t);
        platform::RegisterAdTypes(t);
        platform::RegisterMinimapTypes(t);
        platform::RegisterTimelineTypes(t);
        // The game
        RegisterProfileTypes(t);
        RegisterAdsTypes(t);
        RegisterLevelPlayTypes(t);
        RegisterLevelObjectTypes(t);
        RegisterMenuTypes(t);
        RegisterCutsceneTypes(t);
        platform::SetServiceInstaller(InstallServices);
    });
}
