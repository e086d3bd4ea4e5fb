// The profile under a kill at any moment: a writer process plays a fixed script of profile writes
// (coin collections, purchases, bus and level unlocks), each one flush, and is killed with SIGKILL
// at a thousand random moments, some of them while it is still opening the profile and copying it.
// After every kill the profile opens without a word and holds exactly the state the script has
// after one whole flush: the last one the writer saw complete, or the one it was making.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/services.h"
#include "level_play/Manager.h"
#include "profile/Preferences.h"
#include "profile/coins.h"
#include "unit/store_fixture.h"

namespace {

using namespace storetest;
using platform::Log;

constexpr int kRounds = 1000;
constexpr int kBuses = 5;
// Stored with every flush of the script: which flush the file holds.
const char* const kFlushKey = "crash script flush";

// Flush number n of the script: one write of the profile, as the game's own operations make them.
void ScriptFlush(int n) {
    platform::CurrentStore().SetInt(kFlushKey, n);
    Manager::BusNo = (n / 10) % kBuses;
    const auto profile = Preferences::Instance();
    switch (n % 10) {
        case 6:  // the garage shows the next bus
            profile->CurrentBus(Manager::BusNo);
            break;
        case 7:  // the bus is bought
            profile->BusLocked(1);
            break;
        case 8:  // and paid for, where the coins suffice
            profile->Cash(profile->Cash() >= 20 ? profile->Cash() - 20 : profile->Cash());
            break;
        case 9:  // a level cleared unlocks the next, now and then with everything else
            if (n % 50 == 49) {
                profile->UnlockAll(1 - profile->UnlockAll());
            } else {
                profile->LevelUnlock(profile->LevelUnlock() + 1);
            }
            break;
        default:  // a coin collected
            profile->Cash(AddCoins(profile->Cash(), 1 + n % 3));
            break;
    }
}

// Every key the script writes, each bus's ownership key among them.
std::vector<std::string> ScriptKeys() {
    std::vector<std::string> keys = {kFlushKey};
    keys.insert(keys.end(), ProfileValueKeys().begin(), ProfileValueKeys().end());
    for (int bus = 0; bus < kBuses; ++bus) keys.push_back("BusLocked" + std::to_string(bus));
    return keys;
}

// Runs in the forked child until killed: the script from where the file stands, each completed
// flush's number told through the pipe.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int told) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that stopped
    const auto log = std::make_shared<Log>();
    auto store = platform::OpenFileStore(file, log);
    platform::ScopedServices services(platform::Services{nullptr, store.get(), log.get()});
    for (int n = store->GetInt(kFlushKey, 0) + 1;; ++n) {
        ScriptFlush(n);
        if (!log->Lines().empty()) _exit(2);
        if (write(told, &n, sizeof n) != sizeof n) _exit(3);
    }
}

// The script played in memory, as far as asked.
class ScriptInMemory {
public:
    ScriptInMemory() { Manager::BusNo = 0; }
    ~ScriptInMemory() {
        Manager::BusNo = 0;
        Preferences::ForgetInstance();
    }
    const KeyValueStore& After(int flushes) {
        platform::ScopedServices services(platform::Services{nullptr, store_.get(), &log_});
        for (; done_ < flushes; ++done_) ScriptFlush(done_ + 1);
        return *store_;
    }

private:
    std::unique_ptr<KeyValueStore> store_ = platform::MakeMemoryStore();
    Log log_;
    int done_ = 0;
};

constexpr int kAbsent = -987654321;

// A kill loses what the process had not handed to the system, never what it had: memory-backed
// files, where there are any, prove the same as a disk without waiting for its syncs.
fs::path FolderForKills() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
}

TEST(ProfileCrash, AKillAtAnyMomentLeavesExactlyOneWholeFlush) {
    TempDir dir(FolderForKills());
    const fs::path file = dir / "profile.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, 2500);
    std::bernoulli_distribution during_open(0.2);
    ScriptInMemory script;
    const std::vector<std::string> keys = ScriptKeys();

    int completed = 0;  // the last flush a writer saw complete
    int killed_before_any = 0;
    int under_way = 0;  // kills that came after a flush was on disk but before the writer heard so
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int told[2];
        ASSERT_EQ(pipe(told), 0);
        const bool early = during_open(random);
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(told[0]);
            WriteUntilKilled(file, told[1]);
        }
        close(told[1]);
        int n = 0;
        // Most kills come once the writer is saving; some while it opens the profile and copies it.
        if (!early && read(told[0], &n, sizeof n) == sizeof n) completed = n;
        usleep(static_cast<useconds_t>(delay_us(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        const int before = completed;
        while (read(told[0], &n, sizeof n) == sizeof n) completed = n;
        close(told[0]);
        if (completed == before && early) ++killed_before_any;

        const auto log = std::make_shared<Log>();
        auto store = platform::OpenFileStore(file, log);
        ASSERT_TRUE(log->Lines().empty()) << log->Lines().front();
        const int held = store->GetInt(kFlushKey, 0);
        ASSERT_GE(held, completed) << "a flush that completed is lost";
        ASSERT_LE(held, completed + 1) << "a flush the writer never made";
        if (held == completed + 1) ++under_way;
        const KeyValueStore& expected = script.After(held);
        for (const std::string& key : keys)
            ASSERT_EQ(store->GetInt(key, kAbsent), expected.GetInt(key, kAbsent))
                << key << " after flush " << held;
        completed = held;
    }
    EXPECT_GT(completed, kRounds) << "the writers made too few flushes to prove anything";
    EXPECT_GT(killed_before_any, 0) << "no kill came while a writer was opening";
    std::cout << kRounds << " kills, " << killed_before_any << " of them before the writer's first flush, "
              << under_way << " with a flush on disk the writer had not heard of; " << completed
              << " flushes in all, each kill leaving one whole flush\n";

    // The last good copies, written while writers were killed too, are whole profiles of one flush.
    for (const char* copy : {".last-good-1", ".last-good-2"}) {
        SCOPED_TRACE(copy);
        const fs::path checked = dir / ("checked" + std::string(copy));
        fs::copy_file(WithSuffix(file, copy), checked);
        const auto log = std::make_shared<Log>();
        auto store = platform::OpenFileStore(checked, log);
        EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();
        const int held = store->GetInt(kFlushKey, 0);
        EXPECT_LE(held, completed);
        ScriptInMemory replay;
        const KeyValueStore& expected = replay.After(held);
        for (const std::string& key : keys)
            EXPECT_EQ(store->GetInt(key, kAbsent), expected.GetInt(key, kAbsent)) << key;
    }
}

}  // namespace
