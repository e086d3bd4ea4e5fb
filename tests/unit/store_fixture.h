#pragma once
// What the store tests share: a temporary folder of their own, raw bytes of files, the names of
// files kept aside, one check of what a key holds through every read, and a file-size limit that
// makes writes fail as on a full disk.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "store/store.h"

namespace storetest {

namespace fs = std::filesystem;
using platform::KeyValueStore;

// A directory of its own under the system's temporary directory (or under base), removed with
// everything in it.
class TempDir {
public:
    explicit TempDir(const fs::path& base = fs::temp_directory_path()) {
        static std::atomic<int> counter{0};
        std::random_device random;
        path_ = base / ("citybus-store-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                        "-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline fs::path WithSuffix(const fs::path& file, const char* suffix) {
    return fs::path(file.string() + suffix);
}

// The profile's keys as the store holds them, each bus's ownership key ("BusLockedN") aside.
inline const std::vector<std::string>& ProfileValueKeys() {
    static const std::vector<std::string> keys = {"level",
                                                  "levelUnlock",
                                                  "ParkingLevelUnlock",
                                                  "SchoollevelUnlock",
                                                  "HurdlelevelUnlock",
                                                  "cash",
                                                  "rateUs",
                                                  "control",
                                                  "coins",
                                                  "removeads",
                                                  "inapp",
                                                  "currentBus",
                                                  "BoughtThingsIndex",
                                                  "unlockall",
                                                  "_Instructions"};
    return keys;
}

// Whether name is FILE.unreadable-YYYYMMDD-HHMMSS, perhaps with a -N counter after it.
inline bool IsKeptAsideName(const std::string& name, const std::string& file = "profile.db") {
    const std::string prefix = file + ".unreadable-";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    auto digits = [&](std::size_t from, std::size_t count) {
        if (rest.size() < from + count) return false;
        for (std::size_t i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        return true;
    };
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    if (rest.size() == 15) return true;
    return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

// The files kept aside in dir under the name of file, journals beside them excluded.
inline std::vector<fs::path> KeptAside(const fs::path& dir, const std::string& file = "profile.db") {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (IsKeptAsideName(entry.path().filename().string(), file)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// What a key should hold, checked through every read: presence and both kinds with two fallbacks,
// so a stored value can never pass for a fallback by coincidence.
struct Expected {
    enum Kind { kAbsent, kInt, kString };
    std::string key;
    Kind kind;
    int number = 0;
    std::string text;
};

inline Expected Absent(std::string key) {
    return {std::move(key), Expected::kAbsent, 0, {}};
}
inline Expected Int(std::string key, int number) {
    return {std::move(key), Expected::kInt, number, {}};
}
inline Expected Text(std::string key, std::string text) {
    return {std::move(key), Expected::kString, 0, std::move(text)};
}

inline void ExpectHolds(const KeyValueStore& store, const Expected& expected) {
    SCOPED_TRACE("key \"" + expected.key + "\"");
    const std::string& key = expected.key;
    switch (expected.kind) {
        case Expected::kAbsent:
            EXPECT_FALSE(store.HasKey(key));
            EXPECT_EQ(store.GetInt(key, 1), 1);
            EXPECT_EQ(store.GetInt(key, 2), 2);
            EXPECT_EQ(store.GetString(key, "a"), "a");
            break;
        case Expected::kInt:
            EXPECT_TRUE(store.HasKey(key));
            EXPECT_EQ(store.GetInt(key, 1), expected.number);
            EXPECT_EQ(store.GetInt(key, 2), expected.number);
            EXPECT_EQ(store.GetString(key, "a"), "a") << "an int read as a string gives the fallback";
            break;
        case Expected::kString:
            EXPECT_TRUE(store.HasKey(key));
            EXPECT_EQ(store.GetString(key, "a"), expected.text);
            EXPECT_EQ(store.GetString(key, "b"), expected.text);
            EXPECT_EQ(store.GetInt(key, 1), 1) << "a string read as an int gives the fallback";
            EXPECT_EQ(store.GetInt(key, 2), 2);
            break;
    }
}

// Makes every write of this process beyond the given size fail, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previous_handler_;
};

}  // namespace storetest
