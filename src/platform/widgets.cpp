#include "platform/widgets.h"
namespace platform {
void RegisterPlatformTypes(TypeRegistry&) {}
}
