// A settings file holding anything: it is read (or left for the defaults with one log line),
// written back and read again to the same settings, without a crash or a leak.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/log.h"
#include "input/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("citybus-settings-fuzz-" + std::to_string(getpid()));
    // Gone again when the run ends.
    static const struct Cleanup {
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "settings.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Log log;
    const input::Settings read = input::LoadSettings(file, log);
    if (!input::SaveSettings(read, file)) std::abort();
    // What was read, written and read again must be what was read: a save never changes settings.
    if (!(input::LoadSettings(file, log) == read)) std::abort();
    return 0;
}
