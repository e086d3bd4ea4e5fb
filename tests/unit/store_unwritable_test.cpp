// Saves that cannot be written: a read-only file or folder, a path that is a folder, a device or a
// link to nothing, a file-size limit, a full disk. Each says so in one line, plays on with every
// value (those read from the file and those changed since), keeps the changes pending, and saves
// them all at the first save after the cause is gone.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "unit/store_fixture.h"

namespace {

using namespace storetest;
using platform::Log;

constexpr uid_t kNobody = 65534;

// File access checked as an ordinary user for its lifetime, so permissions bite even for root.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (geteuid() != 0) return;
        setfsgid(kNobody);
        setfsuid(kNobody);
    }
    ~AsOrdinaryUser() {
        if (geteuid() != 0) return;
        setfsuid(0);
        setfsgid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
};

// A small memory-backed file system mounted over a folder, in a mount namespace of this process
// only; where none can be made, nothing is mounted and the test falls back to a file-size limit.
bool MountSmallDisk(const fs::path& folder, const char* size) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = std::string("size=") + size;
    return mount("citybus-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Fills a disk up to its last bytes with a file of its own, removed to make room again.
void FillDisk(const fs::path& filler) {
    std::FILE* out = std::fopen(filler.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), out) == block.size() && std::fflush(out) == 0) {
    }
    std::fclose(out);
    // The last partial block a full disk may still take.
    out = std::fopen(WithSuffix(filler, "-tail").c_str(), "wb");
    if (out) {
        while (std::fputc('f', out) != EOF && std::fflush(out) == 0) {
        }
        std::fclose(out);
    }
}

struct Unwritable {
    const char* name;
    // Before the game opens the profile (which already holds cash 100 at file when made).
    std::function<void(const fs::path& file)> before_open;
    // After the open, before the saves that fail.
    std::function<void(const fs::path& file)> after_open;
    // Takes the cause away.
    std::function<void(const fs::path& file)> mend;
    bool as_ordinary_user;  // the cause is a permission
    bool profile_made;      // a profile with cash 100 lies at the path before the game starts
    const char* reason;     // part of the one log line
};

void MakeProfileWithCash(const fs::path& file) {
    auto store = platform::OpenFileStore(file, std::make_shared<Log>());
    store->SetInt("cash", 100);
    store->SetString("filler", std::string(20000, 'x'));
    store->Flush();
}

void Chmod(const fs::path& path, fs::perms perms) {
    fs::permissions(path, perms);
}

const std::vector<Unwritable>& UnwritableCases() {
    static const std::vector<Unwritable> cases = {
        {"ReadOnlyFile", [](const fs::path& f) { Chmod(f, fs::perms::owner_read | fs::perms::others_read); },
         nullptr, [](const fs::path& f) { Chmod(f, fs::perms::all); }, true, true,
         "can be read but not saved"},
        {"ReadOnlyFolder",
         [](const fs::path& f) {
             Chmod(f, fs::perms::all);
             Chmod(f.parent_path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         },
         nullptr, [](const fs::path& f) { Chmod(f.parent_path(), fs::perms::all); }, true, true,
         "can be read but not saved"},
        {"PathIsAFolder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, nullptr,
         [](const fs::path& f) { fs::remove_all(f); }, false, false, "it is a folder"},
        {"PathIsALinkToADevice", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }, nullptr,
         [](const fs::path& f) { fs::remove(f); }, false, false, "it is not a plain file"},
        {"PathIsABrokenLink", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone", f); },
         nullptr, [](const fs::path& f) { fs::remove(f); }, false, false, "it is a link to nothing"},
        {"FolderMadeReadOnlyWhilePlaying", [](const fs::path& f) { Chmod(f, fs::perms::all); },
         [](const fs::path& f) {
             fs::remove(f);  // removed and its folder locked: the new file cannot be made
             Chmod(f.parent_path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         },
         [](const fs::path& f) { Chmod(f.parent_path(), fs::perms::all); }, true, true, "could not be saved"},
    };
    return cases;
}

void PrintTo(const Unwritable& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableProfile : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableProfile, SaysSoOnceKeepsEveryChangeAndSavesThemOnceItCan) {
    const Unwritable& c = GetParam();
    TempDir dir;
    const fs::path folder = dir / "saves";
    fs::create_directories(folder);
    Chmod(folder, fs::perms::all);
    const fs::path file = folder / "profile.db";
    if (c.profile_made) MakeProfileWithCash(file);
    if (c.before_open) c.before_open(file);

    // The game runs as the player; the test breaks and mends things as itself.
    std::optional<AsOrdinaryUser> user;
    const auto as_player = [&] {
        if (c.as_ordinary_user) user.emplace();
    };
    const auto as_tester = [&] { user.reset(); };

    const auto log = std::make_shared<Log>();
    as_player();
    std::unique_ptr<KeyValueStore> store = platform::OpenFileStore(file, log);
    if (c.profile_made) ExpectHolds(*store, Int("cash", 100));  // read, though perhaps not writable
    as_tester();
    if (c.after_open) c.after_open(file);
    as_player();
    store->SetInt("cash", 150);
    store->SetString("SceneToLoad", "MainMenu");
    store->Flush();
    EXPECT_TRUE(store->LastFlushFailed());
    store->SetInt("level", 3);
    store->Flush();
    EXPECT_TRUE(store->LastFlushFailed());
    ExpectHolds(*store, Int("cash", 150));
    ExpectHolds(*store, Int("level", 3));
    ASSERT_EQ(log->Lines().size(), 1u) << "one line for the whole run of failures";
    EXPECT_NE(log->Lines()[0].find(c.reason), std::string::npos) << log->Lines()[0];
    EXPECT_NE(log->Lines()[0].find("tried again"), std::string::npos) << log->Lines()[0];
    as_tester();
    c.mend(file);
    as_player();
    store->Flush();
    as_tester();
    EXPECT_FALSE(store->LastFlushFailed());
    EXPECT_NE(log->Lines().back().find("saved again"), std::string::npos) << log->Lines().back();
    store.reset();

    const auto reopened = std::make_shared<Log>();
    store = platform::OpenFileStore(file, reopened);
    ExpectHolds(*store, Int("cash", 150));
    ExpectHolds(*store, Text("SceneToLoad", "MainMenu"));
    ExpectHolds(*store, Int("level", 3));
    if (c.profile_made) ExpectHolds(*store, Text("filler", std::string(20000, 'x')));
    EXPECT_TRUE(reopened->Lines().empty()) << reopened->Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Causes, UnwritableProfile, ::testing::ValuesIn(UnwritableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up during a flush: the write fails part-way, the file keeps the flush before,
// and once there is room the pending changes are saved whole.
TEST(FullDisk, AFlushThatRunsOutOfRoomKeepsThePreviousStateAndSavesLater) {
    TempDir dir;
    const fs::path folder = dir / "disk";
    fs::create_directories(folder);
    const bool small_disk = MountSmallDisk(folder, "1m");
    const fs::path file = folder / "profile.db";
    const auto log = std::make_shared<Log>();
    auto store = platform::OpenFileStore(file, log);
    store->SetInt("cash", 100);
    store->SetString("note", "before");
    store->Flush();
    ASSERT_FALSE(store->LastFlushFailed());

    // A flush far larger than the room left.
    for (int i = 0; i < 100; ++i)
        store->SetString("big" + std::to_string(i), std::string(4000, 'a' + i % 26));
    store->SetInt("cash", 200);
    store->SetString("note", "after");
    const fs::path filler = folder / "filler";
    {
        std::optional<FileSizeLimit> limit;
        if (small_disk)
            FillDisk(filler);
        else
            limit.emplace(fs::file_size(file) + 8192);  // no disk of its own here: the size limit stands in
        store->Flush();
    }
    EXPECT_TRUE(store->LastFlushFailed());
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Lines()[0].find("could not be saved"), std::string::npos) << log->Lines()[0];
    fs::remove(filler);
    fs::remove(WithSuffix(filler, "-tail"));
    {
        const auto other = std::make_shared<Log>();
        auto on_disk = platform::OpenFileStore(file, other);
        ExpectHolds(*on_disk, Int("cash", 100));
        ExpectHolds(*on_disk, Text("note", "before"));
        ExpectHolds(*on_disk, Absent("big0"));
        EXPECT_TRUE(other->Lines().empty()) << other->Lines().front();
    }
    store->Flush();
    EXPECT_FALSE(store->LastFlushFailed());
    store.reset();
    store = platform::OpenFileStore(file, log);
    ExpectHolds(*store, Int("cash", 200));
    ExpectHolds(*store, Text("note", "after"));
    ExpectHolds(*store, Text("big99", std::string(4000, 'a' + 99 % 26)));
    if (small_disk) umount(folder.c_str());
}

// A file-size limit (`ulimit -f`) sends SIGXFSZ to a process that writes past it, which ends the
// process unless ignored. The store ignores it itself: the write fails and is reported instead.
TEST(FileSizeLimitSignal, IsIgnoredSoTheSaveFailsAndIsReportedInsteadOfEndingTheGame) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    MakeProfileWithCash(file);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        signal(SIGXFSZ, SIG_DFL);  // as a game starts
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fs::file_size(file) + 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto log = std::make_shared<Log>();
        auto store = platform::OpenFileStore(file, log);
        for (int i = 0; i < 50; ++i) store->SetString("big" + std::to_string(i), std::string(4000, 'b'));
        store->Flush();
        const bool told = store->LastFlushFailed() && log->Lines().size() == 1 &&
                          log->Lines()[0].find("could not be saved") != std::string::npos;
        _exit(told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save was not reported as one";
    auto store = platform::OpenFileStore(file, std::make_shared<Log>());
    ExpectHolds(*store, Int("cash", 100));
    ExpectHolds(*store, Absent("big0"));
}

}  // namespace
