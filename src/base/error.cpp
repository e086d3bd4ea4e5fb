#include "base/error.h"

namespace platform {

std::string IndexErrorText(std::string_view list, long long index, std::size_t size) {
    return "index " + std::to_string(index) + " is out of range of " + std::string(list) + " (" +
           std::to_string(size) + (size == 1 ? " entry)" : " entries)");
}

void RaiseIndexError(std::string_view list, std::size_t index, std::size_t size) {
    // A negative index arrives here wrapped; show it as the designer wrote it.
    throw GameError(IndexErrorText(list, static_cast<long long>(index), size));
}

}  // namespace platform
