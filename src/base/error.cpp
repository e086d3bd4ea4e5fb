#include "base/error.h"

namespace platform {

void RaiseIndexError(std::string_view list, std::size_t index, std::size_t size) {
    // A negative index arrives here wrapped; show it as the designer wrote it.
    const auto shown = static_cast<long long>(index);
    throw GameError("index " + std::to_string(shown) + " is out of range of " + std::string(list) + " (" +
                    std::to_string(size) + (size == 1 ? " entry)" : " entries)"));
}

}  // namespace platform
