// The player's profile: its sixteen stored keys, their first-run values, the order it reads and
// writes them, the bus the ownership flag stands for, snapshots and Reset.

#include "profile/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/services.h"
#include "level_play/Manager.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;

// A directory of its own for a profile file, removed with everything in it.
struct ScratchDir {
    // The path member is declared further down but initialised before this body runs, so the
    // directory can be created from it here.
    ScratchDir() { fs::create_directories(path); }
    ~ScratchDir() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // The process id keeps test processes running side by side apart, and the random number
    // separates two directories made within one process.
    const fs::path path =
        fs::temp_directory_path() / ("citybus-preferences-test-" + std::to_string(getpid()) + "-" +
                                     std::to_string(std::random_device{}()));
};

// The stored profile: each property's key and its value on a first run (with Manager::BusNo 0).
struct StoredProperty {
    const char* property;
    // For BusLocked the stored key carries the bus number, so that row holds only while
    // Manager::BusNo is 0.
    std::string key;
    int first_run;
};

// Rows are looked up by name or key, and their order is neither the load order nor the save order;
// those two are spelled out in their own tests.
const std::vector<StoredProperty>& StoredProfile() {
    static const std::vector<StoredProperty> table = {
        {"Level", "level", 1},
        {"LevelUnlock", "levelUnlock", 1},
        {"ParkingLevelUnlock", "ParkingLevelUnlock", 1},
        {"SchoolLevelUnlock", "SchoollevelUnlock", 1},
        {"HurdleLevelUnlock", "HurdlelevelUnlock", 1},
        {"Cash", "cash", 0},
        {"RateUs", "rateUs", 1},
        {"Control", "control", 1},
        {"Coins", "coins", 0},
        {"RemoveAds", "removeads", 0},
        {"InappPrefs", "inapp", 0},
        {"CurrentBus", "currentBus", 0},
        {"BoughtThingsIndex", "BoughtThingsIndex", 0},
        {"BusLocked", "BusLocked0", 0},
        {"UnlockAll", "unlockall", 0},
        {"Instruction", "_Instructions", 0},
    };
    return table;
}

// Reads a property by name through the member pointer in the profile's property table. An unknown
// name fails the test and yields 0; since 0 is also a common first-run value, the recorded failure
// is what tells the two apart.
int Read(const Preferences& profile, const char* property) {
    const Preferences::Property* found = Preferences::FindProperty(property);
    if (!found) {
        ADD_FAILURE() << "no property " << property;
        return 0;
    }
    // The outer parentheses are required: a call binds tighter than .*, while found->read is
    // already taken first as the member pointer.
    return (profile.*found->read)();
}

// Calls the property's setter by name. A setter saves the whole profile, so one Write touches
// every stored key and not just the named one.
void Write(Preferences& profile, const char* property, int value) {
    const Preferences::Property* found = Preferences::FindProperty(property);
    if (!found) {
        ADD_FAILURE() << "no property " << property;
        return;
    }
    (profile.*found->write)(value);
}

// A memory store that also notes every call the profile makes, in order.
class RecordingStore final : public KeyValueStore {
public:
    // The fallback is noted along with the key, which lets a test check the first-run value the
    // profile asks with. The answer itself comes from the inner store.
    int GetInt(const std::string& key, int fallback) const override {
        calls.push_back("get " + key + " " + std::to_string(fallback));
        return inner_->GetInt(key, fallback);
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        calls.push_back("get text " + key);
        return inner_->GetString(key, fallback);
    }
    // Leaves no line in calls, so asking for a key does not disturb a comparison of the recorded
    // list.
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void SetInt(const std::string& key, int value) override {
        calls.push_back("set " + key + " " + std::to_string(value));
        inner_->SetInt(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        calls.push_back("set text " + key);
        inner_->SetString(key, value);
    }
    void DeleteKey(const std::string& key) override {
        calls.push_back("delete " + key);
        inner_->DeleteKey(key);
    }
    void DeleteAll() override {
        calls.push_back("delete all");
        inner_->DeleteAll();
    }
    void Flush() override {
        calls.push_back("flush");
        inner_->Flush();
    }

    // Mutable because the const reads append to it as well. Calls a test makes directly on the
    // store are noted too, so a test compares the list before doing further reads or clears it
    // first.
    mutable std::vector<std::string> calls;

private:
    std::unique_ptr<KeyValueStore> inner_ = platform::MakeMemoryStore();
};

// Manager::BusNo and the kept profile are static and outlive a test, so both are put back before
// and after each one. Otherwise a bus number left at 7 would make the next test read BusLocked7.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        Manager::BusNo = 0;
        Preferences::ForgetInstance();
    }
    ~PreferencesTest() override {
        Manager::BusNo = 0;
        Preferences::ForgetInstance();
    }

    RecordingStore store_;
    platform::Log log_;
    // Declared last because it takes the addresses of store_ and log_: it is built after them and
    // destroyed before them, so the services never point at a dead store.
    platform::ScopedServices services_{platform::Services{nullptr, &store_, &log_}};
};

TEST_F(PreferencesTest, EmptyStoreGivesFirstRunValues) {
    auto profile = Preferences::Instance();
    for (const StoredProperty& row : StoredProfile())
        EXPECT_EQ(Read(*profile, row.property), row.first_run) << row.property;
    // None of these buses has a stored flag, so each reads the fallback 0 under its own key.
    for (int bus : {1, 3, 12}) {
        Manager::BusNo = bus;
        EXPECT_EQ(Preferences::Instance()->BusLocked(), 0) << "bus " << bus;
    }
    // Looks for the first call that does not start with "get "; reaching the end means nothing was
    // set, deleted or flushed.
    EXPECT_TRUE(store_.calls.end() ==
                std::find_if(store_.calls.begin(), store_.calls.end(),
                             [](const std::string& c) { return c.rfind("get ", 0) != 0; }))
        << "obtaining the profile only reads";
}

TEST_F(PreferencesTest, LoadReadsEveryKeyInOrderWithItsFirstRunValue) {
    // A number other than 0 shows up in the expected list as BusLocked7, proving that the key is
    // built from the current bus.
    Manager::BusNo = 7;
    Preferences::Instance();
    // This is not the save order: here _Instructions comes second and Hurdle before School, while
    // a save writes School before Hurdle and _Instructions last.
    const std::vector<std::string> expected = {"get level 1",
                                               "get _Instructions 0",
                                               "get levelUnlock 1",
                                               "get ParkingLevelUnlock 1",
                                               "get HurdlelevelUnlock 1",
                                               "get SchoollevelUnlock 1",
                                               "get cash 0",
                                               "get rateUs 1",
                                               "get control 1",
                                               "get coins 0",
                                               "get removeads 0",
                                               "get inapp 0",
                                               "get currentBus 0",
                                               "get BoughtThingsIndex 0",
                                               "get BusLocked7 0",
                                               "get unlockall 0"};
    EXPECT_EQ(store_.calls, expected);
}

TEST_F(PreferencesTest, SettingOnePropertyStoresAllSixteenInOrderThenFlushes) {
    Manager::BusNo = 2;
    auto profile = Preferences::Instance();
    // Drops the sixteen reads made while obtaining the profile, leaving only what the setter does.
    store_.calls.clear();
    profile->Cash(250);
    const std::vector<std::string> expected = {"set level 1",
                                               "set levelUnlock 1",
                                               "set ParkingLevelUnlock 1",
                                               "set SchoollevelUnlock 1",
                                               "set HurdlelevelUnlock 1",
                                               "set cash 250",
                                               "set rateUs 1",
                                               "set control 1",
                                               "set coins 0",
                                               "set removeads 0",
                                               "set inapp 0",
                                               "set currentBus 0",
                                               "set BoughtThingsIndex 0",
                                               "set BusLocked2 0",
                                               "set unlockall 0",
                                               "set _Instructions 0",
                                               "flush"};
    EXPECT_EQ(store_.calls, expected);
    // Comes after the comparison because obtaining another profile adds sixteen more reads to the
    // list.
    EXPECT_EQ(Preferences::Instance()->Cash(), 250);
}

// Each property reads and writes its own key, whose text often differs from the property's name.
TEST_F(PreferencesTest, EachPropertyHasItsOwnKey) {
    // Values run from 41 for the first row to 56 for the last, so no two rows share one and none
    // equals a first-run value of 0 or 1. A value landing under the wrong key is therefore
    // noticed.
    int value = 40;
    for (const StoredProperty& row : StoredProfile()) {
        SCOPED_TRACE(row.property);
        // With the store emptied, the profile obtained below starts from first-run values, so
        // every key but the row's own must be saved with its first-run value.
        store_.DeleteAll();
        ++value;
        Write(*Preferences::Instance(), row.property, value);
        for (const StoredProperty& other : StoredProfile()) {
            // Asserted first, so that a missing key is reported as missing and not as the fallback
            // INT_MIN.
            ASSERT_TRUE(store_.HasKey(other.key)) << other.key;
            EXPECT_EQ(store_.GetInt(other.key, INT_MIN), other.key == row.key ? value : other.first_run)
                << other.key;
        }
        EXPECT_EQ(Read(*Preferences::Instance(), row.property), value);

        // The second half checks reading apart from writing: the key is filled directly, without a
        // setter. The first row expects 141 here after writing 41, so a value left over from the
        // write cannot pass.
        store_.DeleteAll();
        store_.SetInt(row.key, value + 100);
        EXPECT_EQ(Read(*Preferences::Instance(), row.property), value + 100);
    }
}

TEST_F(PreferencesTest, PropertyTableNamesTheSixteenProperties) {
    std::set<std::string> named;
    for (const Preferences::Property& property : Preferences::Properties()) {
        EXPECT_TRUE(named.insert(property.name).second) << "twice: " << property.name;
        // Compares addresses: the lookup must return the table's own entry, not a copy or another
        // entry of the same name.
        EXPECT_EQ(Preferences::FindProperty(property.name), &property);
    }
    std::set<std::string> expected;
    for (const StoredProperty& row : StoredProfile()) expected.insert(row.property);
    // Comparing whole sets catches both a property lacking from the table and one that this test's
    // list does not know.
    EXPECT_EQ(named, expected);
    // Names match exactly, including case, and stored keys are not accepted in their place: "cash"
    // is the key of Cash, and "BusLocked0" the key of BusLocked.
    for (const char* unknown : {"cash", "level", "Instructions", "BusLocked0", ""})
        EXPECT_EQ(Preferences::FindProperty(unknown), nullptr) << unknown;
}

TEST_F(PreferencesTest, OwnershipFlagFollowsTheBusNumber) {
    struct Case {
        int bus;
        std::string key;
    };
    const std::vector<Case> cases = {
        {0, "BusLocked0"}, {1, "BusLocked1"}, {3, "BusLocked3"}, {12, "BusLocked12"}, {105, "BusLocked105"}};
    // Each bus gets a flag of its own, 10 for bus 0, 11 for bus 1, 12 for bus 3, 13 for bus 12 and
    // 14 for bus 105, so reading a neighbour's key gives a wrong number.
    for (std::size_t i = 0; i < cases.size(); ++i) store_.SetInt(cases[i].key, 10 + static_cast<int>(i));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].key);
        Manager::BusNo = cases[i].bus;
        EXPECT_EQ(Preferences::Instance()->BusLocked(), 10 + static_cast<int>(i));
    }

    // The number is set before the profile is obtained, since the flag is loaded at that moment.
    // The write then replaces bus 3's 12 with 1.
    Manager::BusNo = 3;
    Preferences::Instance()->BusLocked(1);
    EXPECT_EQ(store_.GetInt("BusLocked3", -1), 1);
    EXPECT_EQ(Preferences::Instance()->BusLocked(), 1);
    Manager::BusNo = 0;
    EXPECT_EQ(Preferences::Instance()->BusLocked(), 10) << "bus 0 reads its own key again";
    // The save for bus 3 must leave the other buses' flags as they were seeded: a save writes one
    // ownership key, not all of them.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].bus == 3) continue;
        EXPECT_EQ(store_.GetInt(cases[i].key, -1), 10 + static_cast<int>(i)) << cases[i].key;
    }
}

// The key is built again at save time: a profile saved after the bus number changed stores its
// flag under the new bus's key (which is why callers save before changing it).
TEST_F(PreferencesTest, SaveUsesTheBusNumberOfTheMomentOfSaving) {
    // The flag 1 is loaded for bus 2 and stays in the object when the number becomes 5. Saving the
    // cash writes all properties, so that 1 lands under BusLocked5, while BusLocked2 keeps its own
    // 1.
    store_.SetInt("BusLocked2", 1);
    Manager::BusNo = 2;
    auto profile = Preferences::Instance();
    ASSERT_EQ(profile->BusLocked(), 1);
    Manager::BusNo = 5;
    profile->Cash(10);
    EXPECT_EQ(store_.GetInt("BusLocked5", -1), 1);
    EXPECT_EQ(store_.GetInt("BusLocked2", -1), 1);
}

TEST_F(PreferencesTest, AProfileIsASnapshotOfItsMoment) {
    auto before = Preferences::Instance();
    // Writes 99 through a second object; the first has already loaded its 0 and does not look at
    // the store again.
    Preferences::Instance()->Cash(99);
    EXPECT_EQ(before->Cash(), 0) << "an object obtained before the write keeps its value";
    EXPECT_EQ(Preferences::Instance()->Cash(), 99);

    // A write through the old object stores all of its values, the stale balance too.
    before->Level(4);
    // The level 4 was saved together with the old object's cash of 0, which overwrote the stored
    // 99.
    auto now = Preferences::Instance();
    EXPECT_EQ(now->Level(), 4);
    EXPECT_EQ(now->Cash(), 0);

    // An increment reads and writes through one object.
    auto profile = Preferences::Instance();
    // Goes from 0 to 100, and the fresh object below loads that 100 before adding the next, giving
    // 200. Adding through an object obtained before another write would lose that write.
    profile->Cash(profile->Cash() + 100);
    profile = Preferences::Instance();
    profile->Cash(profile->Cash() + 100);
    EXPECT_EQ(Preferences::Instance()->Cash(), 200);
}

TEST_F(PreferencesTest, EveryInstanceIsNewAndTheLastIsKept) {
    auto first = Preferences::Instance();
    auto second = Preferences::Instance();
    EXPECT_NE(first, second);
    // Only the local pointer is left: obtaining the second profile replaced the kept reference to
    // the first. The second counts 2, its local pointer and the kept one.
    EXPECT_EQ(first.use_count(), 1) << "the earlier object is no longer kept";
    EXPECT_EQ(second.use_count(), 2) << "the last object is kept";
    // Forgetting drops only the kept reference; the object itself lives on through the local
    // pointer.
    Preferences::ForgetInstance();
    EXPECT_EQ(second.use_count(), 1);
}

TEST_F(PreferencesTest, ValuesAreStoredAsGivenWithoutClamping) {
    for (int value : {-50, INT_MIN, INT_MAX, 0, 1000000}) {
        SCOPED_TRACE(value);
        Preferences::Instance()->Cash(value);
        // The fallback 7 is not among the values tried, so a key that was never stored cannot pass
        // for a match.
        EXPECT_EQ(store_.GetInt("cash", 7), value);
        EXPECT_EQ(Preferences::Instance()->Cash(), value);
    }
}

// Text is not converted to a number: "5" under level reads as the fallback 1, and "250" under cash
// as 0.
TEST_F(PreferencesTest, AKeyHoldingTextReadsAsTheFirstRunValue) {
    store_.SetString("level", "5");
    store_.SetString("cash", "250");
    auto profile = Preferences::Instance();
    EXPECT_EQ(profile->Level(), 1);
    EXPECT_EQ(profile->Cash(), 0);
}

// Reset on a file store: every key goes (the scene hand-over key too), and it reaches the file.
TEST(PreferencesReset, RemovesEveryKeyAndLeavesFirstRunValues) {
    ScratchDir dir;
    const fs::path file = dir.path / "profile.db";
    // Shared with both stores and held here too, so its lines can still be checked after the
    // stores have been closed.
    const auto log = std::make_shared<platform::Log>();
    Manager::BusNo = 0;
    {
        // The inner block closes this store before the file is opened again below; services is
        // declared after the store and so goes first.
        auto store = platform::OpenFileStore(file, log);
        platform::ScopedServices services(platform::Services{nullptr, store.get(), log.get()});
        auto profile = Preferences::Instance();
        profile->Cash(500);
        profile->Level(3);
        profile->BusLocked(1);
        // With the bus number at 0 the profile writes neither this key nor BusLocked4, so they
        // vanish only if Reset clears the whole store and not just the profile's sixteen keys.
        store->SetString("SceneToLoad", "LevelSelection");
        store->SetInt("BusLocked4", 1);
        // Puts the two direct writes into the file before the reset, so their absence after
        // reopening means removal and not that they were never written.
        store->Flush();

        profile = Preferences::Instance();
        ASSERT_EQ(profile->Cash(), 500);
        profile->Reset();
        // The same object must show first-run values at once, without being obtained again, and
        // the keys must be gone rather than stored anew with those values.
        for (const StoredProperty& row : StoredProfile()) {
            EXPECT_EQ(Read(*profile, row.property), row.first_run) << row.property;
            EXPECT_FALSE(store->HasKey(row.key)) << row.key;
        }
        EXPECT_FALSE(store->HasKey("SceneToLoad"));
        EXPECT_FALSE(store->HasKey("BusLocked4"));
    }
    {
        auto store = platform::OpenFileStore(file, log);
        for (const std::string key : {"SceneToLoad", "BusLocked4", "cash", "level", "BusLocked0"})
            EXPECT_FALSE(store->HasKey(key)) << key;
    }
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();
    Preferences::ForgetInstance();
}

// One property write reaches the file: all sixteen keys are there after reopening without a flush.
TEST(PreferencesOnFile, SettingCashStoresTheWholeProfileDurably) {
    ScratchDir dir;
    const fs::path file = dir.path / "profile.db";
    const auto log = std::make_shared<platform::Log>();
    Manager::BusNo = 0;
    {
        auto store = platform::OpenFileStore(file, log);
        platform::ScopedServices services(platform::Services{nullptr, store.get(), log.get()});
        // The test makes no Flush call of its own; durability rests on the one that ends every
        // save.
        Preferences::Instance()->Cash(250);
    }
    {
        auto store = platform::OpenFileStore(file, log);
        for (const StoredProperty& row : StoredProfile()) {
            ASSERT_TRUE(store->HasKey(row.key)) << row.key;
            // INT_MIN cannot be mistaken for a stored value here: cash must be 250 and every other
            // key its first-run value.
            EXPECT_EQ(store->GetInt(row.key, INT_MIN), row.key == "cash" ? 250 : row.first_run) << row.key;
        }
        platform::ScopedServices services(platform::Services{nullptr, store.get(), log.get()});
        EXPECT_EQ(Preferences::Instance()->Cash(), 250);
    }
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();
    Preferences::ForgetInstance();
}

}  // namespace
