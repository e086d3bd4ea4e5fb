#include "platform/standard_services.h"

#include "platform/engine.h"
#include "platform/physics_world.h"

namespace platform {

void InstallStandardServices(Engine& engine) {
    // One line per service, in frame order.
    engine.AddService(std::make_unique<PhysicsWorld>(engine));
}

}  // namespace platform
