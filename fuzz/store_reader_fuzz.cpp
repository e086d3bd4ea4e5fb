// A profile file holding anything: the store opens it (or sets it aside and starts empty), reads
// the profile's keys and flushes, without a crash or a leak.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/log.h"
#include "store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A folder of this process's own, emptied for each input: a damaged file is moved aside there.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("citybus-store-fuzz-" + std::to_string(getpid()));
    // Gone again when the run ends.
    static const struct Cleanup {
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "profile.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto log = std::make_shared<platform::Log>();
    {
        std::unique_ptr<platform::KeyValueStore> store = platform::OpenFileStore(file, log);
        store->GetInt("cash", 0);
        store->GetString("SceneToLoad", "");
        store->SetInt("cash", store->GetInt("cash", 0) + 1);
        store->Flush();
    }
    return 0;
}
