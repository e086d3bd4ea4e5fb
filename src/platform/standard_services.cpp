/*
 * Builds each standard service and moves it into the engine, which owns it from then on; all but
 * the timeline service are handed the engine as they are built.
 */
#include "platform/standard_services.h"

#include "platform/ad_service.h"
#include "platform/engine.h"
#include "platform/minimap.h"
#include "platform/physics_world.h"
#include "platform/timeline_service.h"
#include "platform/tween.h"

namespace platform {

void InstallStandardServices(Engine& engine) {
    // One line per service, in frame order.
    engine.AddService(std::make_unique<PhysicsWorld>(engine));
    engine.AddService(std::make_unique<Tweens>(engine));
    engine.AddService(std::make_unique<TimelineService>());
    engine.AddService(std::make_unique<AdService>(engine));
    engine.AddService(std::make_unique<Minimap>(engine));
}

}  // namespace platform
