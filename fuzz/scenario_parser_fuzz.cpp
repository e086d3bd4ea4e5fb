// Scenario scripts from anywhere: every line is read into words or an error, never a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenario/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scenario::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
