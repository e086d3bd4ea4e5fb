#include "platform/standard_services.h"

#include "platform/engine.h"
#include "platform/timeline_service.h"

namespace platform {

void InstallStandardServices(Engine& engine) {
    // One line per service, in frame order.
    engine.AddService(std::make_unique<TimelineService>());
}

}  // namespace platform
