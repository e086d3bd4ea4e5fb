#include "platform/standard_services.h"

#include "platform/engine.h"

namespace platform {

void InstallStandardServices(Engine& engine) {
    // One line per service, in frame order.
    (void)engine;
}

}  // namespace platform
