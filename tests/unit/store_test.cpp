// The key-value store that keeps the player's profile: the memory and file stores behave alike;
// the file store survives reopening, keeps unreadable files aside, keeps changes when a save
// fails, and is never left half-written by a kill.

#include "store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "base/log.h"
#include "unit/store_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::Log;
using namespace storetest;

// ---------------------------------------------------------------------------------------------
// One table of cases, run against the memory store, the file store before any final flush, and
// the file store flushed and opened again.

struct StoreCase {
    const char* name;
    // May call Flush partway, so that later steps meet values already in the file. The last flush
    // is left to the test body.
    std::function<void(KeyValueStore&)> steps;
    // What the store must hold once the steps have run. Keys that must be gone are listed as
    // Absent, because an unlisted key is not checked.
    std::vector<Expected> expected;
};

const std::vector<StoreCase>& StoreCases() {
    static const std::vector<StoreCase> cases = {
        {"IntsKeepTheirValue",
         [](KeyValueStore& s) {
             s.SetInt("cash", 250);
             // The two ends of the int range, which a narrower column or a detour through a float
             // would not bring back exactly.
             s.SetInt("lowest", INT_MIN);
             s.SetInt("highest", INT_MAX);
             s.SetInt("zero", 0);
             s.SetInt("negative", -40);
         },
         {Int("cash", 250), Int("lowest", INT_MIN), Int("highest", INT_MAX), Int("zero", 0),
          Int("negative", -40)}},
        {"StringsKeepTheirText",
         [](KeyValueStore& s) {
             s.SetString("SceneToLoad", "MainMenu");
             s.SetString("empty", "");
             s.SetString("digits", "42");  // stays text: never read back as the number
             // Holds both kinds of quote and an SQL statement. Text pasted into a statement
             // instead of bound to it would end the literal early.
             s.SetString("quoted", "it's \"x\"'); DROP TABLE profile_values; --");
             // The literal is split because a \x escape takes in as many hex digits as follow.
             // Unsplit, the letter e would be read as part of the escape before it.
             s.SetString("unicode",
                         "Stra\xc3\x9f"
                         "e \xf0\x9f\x9a\x8c");
         },
         {Text("SceneToLoad", "MainMenu"), Text("empty", ""), Text("digits", "42"),
          Text("quoted", "it's \"x\"'); DROP TABLE profile_values; --"),
          Text("unicode",
               "Stra\xc3\x9f"
               "e \xf0\x9f\x9a\x8c")}},
        {"KeysAreExactText",
         [](KeyValueStore& s) {
             // These keys differ only by case, a trailing space or a leading zero, so folding,
             // trimming or number parsing would merge two of them. The prefix "BusLocked" is
             // expected to be absent, which rules out prefix matches.
             s.SetInt("BusLocked1", 1);
             s.SetInt("buslocked1", 2);
             s.SetInt("BusLocked1 ", 3);
             s.SetInt("BusLocked01", 4);
             s.SetInt("", 5);
             s.SetInt("'; DELETE FROM profile_values; --", 6);
             s.SetInt("42", 7);
         },
         {Int("BusLocked1", 1), Int("buslocked1", 2), Int("BusLocked1 ", 3), Int("BusLocked01", 4),
          Int("", 5), Int("'; DELETE FROM profile_values; --", 6), Int("42", 7), Absent("BusLocked")}},
        {"LaterSetReplaces",
         [](KeyValueStore& s) {
             s.SetInt("level", 1);
             // Puts 1 in the file, so the next set replaces a flushed value and the one after it
             // replaces a pending value.
             s.Flush();
             s.SetInt("level", 2);
             s.SetInt("level", 3);
         },
         {Int("level", 3)}},
        {"KindFollowsTheLastSet",
         [](KeyValueStore& s) {
             s.SetInt("becomes text", 5);
             // The flush leaves a number in the file for the text to replace. The second key goes
             // the other way, from flushed text to a number.
             s.Flush();
             s.SetString("becomes text", "five");
             s.SetString("becomes number", "nine");
             s.Flush();
             s.SetInt("becomes number", 9);
         },
         {Text("becomes text", "five"), Int("becomes number", 9)}},
        {"DeleteKeyRemovesOnlyThatKey",
         [](KeyValueStore& s) {
             s.SetInt("flushed", 1);
             s.SetString("flushed text", "x");
             s.SetInt("kept", 2);
             s.Flush();
             // Set after the flush, so it exists only as a pending change. Deleting it must cancel
             // that change, while the two flushed keys need their values in the file removed.
             s.SetInt("unflushed", 3);
             s.DeleteKey("flushed");
             s.DeleteKey("flushed text");
             s.DeleteKey("unflushed");
             // Deleting a key that was never set must change nothing and, as the test body checks,
             // log nothing.
             s.DeleteKey("never set");
         },
         {Absent("flushed"), Absent("flushed text"), Absent("unflushed"), Absent("never set"),
          Int("kept", 2)}},
        {"SetAgainAfterDelete",
         [](KeyValueStore& s) {
             s.SetInt("door", 1);
             s.Flush();
             // The delete is still pending when the next set arrives. The later set must win over
             // both the delete and the flushed number.
             s.DeleteKey("door");
             s.SetString("door", "open");
         },
         {Text("door", "open")}},
        {"DeleteAllRemovesFlushedAndPending",
         [](KeyValueStore& s) {
             s.SetInt("cash", 100);
             s.SetString("SceneToLoad", "LevelSelection");
             s.Flush();
             // Not flushed, so DeleteAll has to drop a pending value here as well as the two in
             // the file.
             s.SetInt("level", 4);
             s.DeleteAll();
         },
         {Absent("cash"), Absent("SceneToLoad"), Absent("level")}},
        {"SetAfterDeleteAllSurvives",
         [](KeyValueStore& s) {
             s.SetInt("cash", 100);
             s.SetInt("level", 2);
             s.Flush();
             s.DeleteAll();
             // When flushed, the clearing must take effect before this value. In the reverse order
             // level would be lost, and without the clearing cash would come back.
             s.SetInt("level", 5);
             s.SetString("SceneToLoad", "MainMenu");
         },
         {Absent("cash"), Int("level", 5), Text("SceneToLoad", "MainMenu")}},
        {"DeleteAllFlushedThenSet",
         [](KeyValueStore& s) {
             s.SetInt("cash", 100);
             s.Flush();
             s.DeleteAll();
             // The clearing reaches the file in a flush of its own, with nothing set after it, and
             // level is then added to a store already emptied.
             s.Flush();
             s.SetInt("level", 6);
         },
         {Absent("cash"), Int("level", 6)}},
        {"DeleteAfterDeleteAll",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.SetInt("b", 2);
             s.Flush();
             s.DeleteAll();
             s.SetInt("a", 3);
             // Drops the pending 3. The store must not then fall back to the 1 that the file still
             // holds while the DeleteAll is unflushed.
             s.DeleteKey("a");
         },
         {Absent("a"), Absent("b")}},
    };
    return cases;
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// StoreCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

// The second way only leaves out the final flush: steps that call Flush themselves still write to
// the file.
enum class Way { kMemory, kFileBeforeFlush, kFileFlushedAndReopened };

// The result becomes part of a test name, so it may contain only letters, digits and underscores.
const char* WayName(Way way) {
    switch (way) {
        case Way::kMemory:
            return "Memory";
        case Way::kFileBeforeFlush:
            return "FileBeforeFlush";
        case Way::kFileFlushedAndReopened:
            return "FileFlushedAndReopened";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new way is not handled.
    return "?";
}

void PrintTo(Way way, std::ostream* out) {
    *out << WayName(way);
}

class StoreBehaviour : public ::testing::TestWithParam<std::tuple<Way, StoreCase>> {};

// Runs one case's steps in one way of storing, then compares the store with the expected list. The
// log must stay empty, so a store that gives the right values but complains still fails.
TEST_P(StoreBehaviour, HoldsWhatWasWritten) {
    const auto& [way, test_case] = GetParam();
    // Declared before the store, so it is destroyed after it and the store is closed while the
    // folder object still exists.
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const auto log = std::make_shared<Log>();
    // The memory store is given neither the file nor the log, so the log check at the end says
    // something only about the file store.
    std::unique_ptr<KeyValueStore> store =
        way == Way::kMemory ? platform::MakeMemoryStore() : platform::OpenFileStore(file, log);

    test_case.steps(*store);
    if (way == Way::kFileFlushedAndReopened) {
        store->Flush();
        // Closes the old store first. Plain assignment would open the new one while the old one
        // was still alive, and the test is about a file read after closing.
        store.reset();
        store = platform::OpenFileStore(file, log);
    }
    for (const Expected& expected : test_case.expected) ExpectHolds(*store, expected);
    // The text after << is evaluated only when the expectation fails, that is when there is a
    // line, so front() is not called on an empty list.
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();
}

// Three ways times eleven cases gives 33 tests. A case added to the table runs in all three ways
// without further change.
INSTANTIATE_TEST_SUITE_P(AllStores, StoreBehaviour,
                         ::testing::Combine(::testing::Values(Way::kMemory, Way::kFileBeforeFlush,
                                                              Way::kFileFlushedAndReopened),
                                            ::testing::ValuesIn(StoreCases())),
                         [](const auto& info) {
                             // Gives names such as Memory_IntsKeepTheirValue. They must be unique
                             // within the suite, so two cases may not share a name.
                             return std::string(WayName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---------------------------------------------------------------------------------------------
// The file store across reopening.

TEST(FileStore, ReopenWithoutFlushKeepsOnlyWhatWasFlushed) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const auto log = std::make_shared<Log>();
    {
        // The block closes the store with changes still pending. A destructor that flushed would
        // save cash 200 and fail the checks below.
        auto store = platform::OpenFileStore(file, log);
        store->SetInt("cash", 100);
        store->SetInt("doomed", 1);
        store->SetString("SceneToLoad", "MainMenu");
        store->Flush();
        // The unflushed changes cover a replaced number, a new key, a delete and a replaced text.
        // Each is checked for having left no trace.
        store->SetInt("cash", 200);
        store->SetInt("never flushed", 7);
        store->DeleteKey("doomed");
        store->SetString("SceneToLoad", "LevelSelection");
    }
    {
        auto store = platform::OpenFileStore(file, log);
        ExpectHolds(*store, Int("cash", 100));
        ExpectHolds(*store, Int("doomed", 1));
        ExpectHolds(*store, Text("SceneToLoad", "MainMenu"));
        ExpectHolds(*store, Absent("never flushed"));
        store->DeleteAll();  // a DeleteAll not flushed is lost too
    }
    auto store = platform::OpenFileStore(file, log);
    ExpectHolds(*store, Int("cash", 100));
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();
}

TEST(FileStore, StartsEmptyWithoutComplaintWhereThereIsNoProfileYet) {
    struct Case {
        const char* name;
        // Only builds the path and creates nothing. In the second case the parent folders are
        // missing too, and the store has to make them.
        std::function<fs::path(const TempDir&)> prepare;
    };
    const std::vector<Case> cases = {
        {"no file", [](const TempDir& d) { return d / "profile.db"; }},
        {"directories missing", [](const TempDir& d) { return d / "data" / "citybus" / "profile.db"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = c.prepare(dir);
        const auto log = std::make_shared<Log>();
        {
            auto store = platform::OpenFileStore(file, log);
            ExpectHolds(*store, Absent("cash"));
            store->SetInt("cash", 5);
            store->Flush();
        }
        auto store = platform::OpenFileStore(file, log);
        ExpectHolds(*store, Int("cash", 5));
        EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();
        // A first start must not be mistaken for damage, so nothing may have been set aside.
        EXPECT_TRUE(KeptAside(file.parent_path()).empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be read are kept aside, never overwritten.

// A profile file of this game with a few values, everything in the main file.
void MakeProfile(const fs::path& file) {
    const auto log = std::make_shared<Log>();
    auto store = platform::OpenFileStore(file, log);
    // 200 values of 100 bytes make 20000 bytes of text, which takes the file past the 12288 bytes
    // that the damage case below needs.
    for (int i = 0; i < 200; ++i) store->SetString("filler" + std::to_string(i), std::string(100, 'x'));
    store->SetInt("cash", 250);
    // The store is closed on return, so callers can read and alter the bytes with no connection
    // open on them.
    store->Flush();
}

// Makes a sound SQLite database that lacks the game's table. It opens without error, so the store
// has to look at what is inside to tell that it is not a profile.
void MakeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const std::vector<UnreadableCase>& UnreadableCases() {
    static const std::vector<UnreadableCase> cases = {
        {"NotADatabase",
         [](const fs::path& f) { WriteBytes(f, "level=3\ncash=250\nthis was never a database\n"); }},
        // The game never leaves its profile empty (a new one is made whole under another name), so
        // an empty file is damage to report, not a first start.
        {"ZeroLength", [](const fs::path& f) { WriteBytes(f, ""); }},
        {"NotADatabaseWithJournalsBeside",
         [](const fs::path& f) {
             // The three files differ in size and fill byte, so the bytes of one cannot pass for
             // those of another when the test compares them.
             WriteBytes(f, std::string(4096, '\x5a'));
             WriteBytes(WithSuffix(f, "-wal"), std::string(3000, '\x11'));
             WriteBytes(WithSuffix(f, "-shm"), std::string(32768, '\x22'));
         }},
        {"AnotherProgramsDatabase", [](const fs::path& f) { MakeForeignDatabase(f); }},
        {"DamagedInTheMiddle",
         [](const fs::path& f) {
             MakeProfile(f);
             std::string bytes = ReadBytes(f);
             // Keeps the loop below inside the string, since it writes up to index 12287.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // The first 4096 bytes, which include SQLite's 100-byte header, stay intact, so the
             // file still looks like a database at its start. The cast keeps the low eight bits:
             // index 4096 gives 28672, stored as 0, index 4097 gives 7, then 14 and so on,
             // repeating every 256 bytes.
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
             WriteBytes(f, bytes);
         }},
        {"CutShort",
         [](const fs::path& f) {
             MakeProfile(f);
             std::string bytes = ReadBytes(f);
             ASSERT_GT(bytes.size(), 4096u + 100);
             // Keeps 4196 bytes, so the file ends 100 bytes into its second 4096-byte block and
             // the rest of the values are gone. The assertion above makes sure something really is
             // cut off.
             WriteBytes(f, bytes.substr(0, 4096 + 100));
         }},
    };
    return cases;
}

void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

// Each kind of unreadable file must go the same way: one log line naming the kept file, the old
// bytes unchanged under another name, and a fresh profile that saves and reopens normally.
TEST_P(UnreadableFile, IsKeptAsideAndAFreshProfileStarts) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    // An ASSERT that fails inside make leaves only make, not this test, so later failures here may
    // follow from an earlier one reported there.
    GetParam().make(file);
    // Read before the store opens, because opening moves the file away and puts a new profile at
    // its path.
    const std::string original = ReadBytes(file);
    // The journal keeps its bytes; the -shm beside it is only an index that SQLite rebuilds from the
    // journal whenever it looks at the file, so it goes along but its bytes may change.
    const bool had_journal = fs::exists(WithSuffix(file, "-wal"));
    const std::string journal = had_journal ? ReadBytes(WithSuffix(file, "-wal")) : std::string();
    const bool had_index = fs::exists(WithSuffix(file, "-shm"));

    const auto log = std::make_shared<Log>();
    {
        auto store = platform::OpenFileStore(file, log);
        ExpectHolds(*store, Absent("cash"));
        // ASSERT rather than EXPECT, because the lines below index the first entry and would read
        // past an empty list.
        ASSERT_EQ(log->Lines().size(), 1u);
        std::vector<fs::path> kept = KeptAside(dir.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(log->Lines()[0].find(kept[0].string()), std::string::npos) << log->Lines()[0];
        EXPECT_NE(log->Lines()[0].find("could not be read"), std::string::npos) << log->Lines()[0];
        EXPECT_EQ(ReadBytes(kept[0]), original);
        if (had_journal) {
            EXPECT_EQ(ReadBytes(WithSuffix(kept[0], "-wal")), journal);
            // The fresh profile may have a journal of its own at this path, so its presence is
            // fine. Only the old bytes are not: a journal belongs to one database and must not sit
            // beside another.
            if (fs::exists(WithSuffix(file, "-wal"))) {
                EXPECT_NE(ReadBytes(WithSuffix(file, "-wal")), journal)
                    << "the old journal is beside the new file";
            }
        }
        if (had_index) {
            EXPECT_TRUE(fs::exists(WithSuffix(kept[0], "-shm")));
        }
        store->SetInt("cash", 9);
        store->Flush();
    }
    auto store = platform::OpenFileStore(file, log);
    ExpectHolds(*store, Int("cash", 9));
    // Both opens share one log, so a count still at 1 means that the second open added nothing.
    EXPECT_EQ(log->Lines().size(), 1u) << "the fresh profile reads back without complaint";
    EXPECT_EQ(KeptAside(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFile, ::testing::ValuesIn(UnreadableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The opens may follow each other within the same second, so a kept file's name cannot rest on a
// clock in seconds alone. A clash would lose one of the three contents.
TEST(FileStore, UnreadableFilesInQuickSuccessionAreAllKept) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const auto log = std::make_shared<Log>();
    const std::vector<std::string> contents = {"first unreadable", "second unreadable", "third unreadable"};
    for (const std::string& bytes : contents) {
        // Writes over the fresh profile that the round before left at this path.
        WriteBytes(file, bytes);
        // Clears any journal of that earlier profile, so it is not taken for part of the next
        // unreadable file. Removing a file that does not exist is not an error.
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(WithSuffix(file, suffix));
        // The returned store is a temporary destroyed at the end of this statement, so the file is
        // closed before the next round overwrites it.
        platform::OpenFileStore(file, log);
    }
    std::vector<std::string> kept;
    for (const fs::path& path : KeptAside(dir.path())) kept.push_back(ReadBytes(path));
    // Both lists are sorted because the order in which kept files are found is not part of what is
    // tested.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = contents;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(log->Lines().size(), contents.size());
}

// ---------------------------------------------------------------------------------------------
// A flush that fails keeps every change.

TEST(FileStore, FailedFlushKeepsChangesAndSaysSoOnce) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const auto log = std::make_shared<Log>();
    auto store = platform::OpenFileStore(file, log);
    store->SetInt("cash", 100);
    store->SetInt("doomed", 1);
    store->Flush();

    // One change of each sort is left pending: a replaced value, a new key and a delete.
    store->SetInt("cash", 350);
    store->SetString("SceneToLoad", "MainMenu");
    store->DeleteKey("doomed");
    {
        // The limit applies only inside this block, so the flush after it can succeed.
        FileSizeLimit full(0);
        store->Flush();
        // Fails again with the same changes pending. It must add no second line to the log.
        store->Flush();
    }
    ASSERT_EQ(log->Lines().size(), 1u) << "one line for a run of failed flushes";
    EXPECT_NE(log->Lines()[0].find("could not be saved"), std::string::npos) << log->Lines()[0];
    const std::vector<Expected> changed = {Int("cash", 350), Text("SceneToLoad", "MainMenu"),
                                           Absent("doomed")};
    for (const Expected& expected : changed) ExpectHolds(*store, expected);

    {
        // A second store reads the file while the first still holds its pending changes, and must
        // see the last good flush whole. Its separate log keeps the line count of the first store
        // exact.
        const auto other_log = std::make_shared<Log>();
        auto on_disk = platform::OpenFileStore(file, other_log);
        ExpectHolds(*on_disk, Int("cash", 100));
        ExpectHolds(*on_disk, Int("doomed", 1));
        ExpectHolds(*on_disk, Absent("SceneToLoad"));
        EXPECT_TRUE(other_log->Lines().empty()) << other_log->Lines().front();
    }

    // Nothing is set again before this flush, so the changes can reach the file only if the failed
    // flushes kept them pending.
    store->Flush();
    EXPECT_EQ(log->Lines().size(), 2u) << "the next good flush says the profile is saved again";
    store.reset();
    store = platform::OpenFileStore(file, log);
    for (const Expected& expected : changed) ExpectHolds(*store, expected);
}

// The pending clearing must survive the failure along with the set made after it. If it were
// dropped, cash 100 would still be in the file. If it were applied after the set, level would be
// missing.
TEST(FileStore, FailedFlushKeepsAPendingDeleteAll) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const auto log = std::make_shared<Log>();
    auto store = platform::OpenFileStore(file, log);
    store->SetInt("cash", 100);
    store->SetInt("level", 3);
    store->Flush();
    store->DeleteAll();
    store->SetInt("level", 1);
    {
        FileSizeLimit full(0);
        store->Flush();
    }
    ASSERT_EQ(log->Lines().size(), 1u);
    store->Flush();
    store.reset();
    store = platform::OpenFileStore(file, log);
    ExpectHolds(*store, Absent("cash"));
    ExpectHolds(*store, Int("level", 1));
}

// Takes the file away under an open store, then changes one value and flushes. The values flushed
// earlier are no longer pending, so a store that wrote only its changes would save level and lose
// the rest.
TEST(FileStore, FileRemovedOrReplacedWhilePlayingIsWrittenAgainInFull) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> disturb;
        std::optional<std::string> replacement;  // bytes that took the file's place, to be kept aside
    };
    const std::vector<Case> cases = {
        {"main file removed", [](const fs::path& f) { fs::remove(f); }, std::nullopt},
        {"every file removed",
         [](const fs::path& f) {
             fs::remove(f);
             fs::remove(WithSuffix(f, "-wal"));
             fs::remove(WithSuffix(f, "-shm"));
         },
         std::nullopt},
        {"replaced by another file",
         [](const fs::path& f) {
             fs::remove(f);
             fs::remove(WithSuffix(f, "-wal"));
             fs::remove(WithSuffix(f, "-shm"));
             WriteBytes(f, "a file the player put there");
         },
         std::string("a file the player put there")},
        {"whole directory removed", [](const fs::path& f) { fs::remove_all(f.parent_path()); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The profile lies in a subfolder so that the last case can remove its whole parent folder
        // and leave the temporary one standing.
        const fs::path file = dir / "saves" / "profile.db";
        const auto log = std::make_shared<Log>();
        auto store = platform::OpenFileStore(file, log);
        store->SetInt("cash", 100);
        store->SetString("SceneToLoad", "MainMenu");
        store->Flush();
        c.disturb(file);
        // Gives the next flush something to write. It is the only key changed after the
        // disturbance.
        store->SetInt("level", 2);
        store->Flush();
        // The loss is reported once, and reopening the rewritten file below must add nothing.
        EXPECT_EQ(log->Lines().size(), 1u);
        store.reset();

        store = platform::OpenFileStore(file, log);
        ExpectHolds(*store, Int("cash", 100));
        ExpectHolds(*store, Text("SceneToLoad", "MainMenu"));
        ExpectHolds(*store, Int("level", 2));
        EXPECT_EQ(log->Lines().size(), 1u);
        if (c.replacement) {
            std::vector<fs::path> kept = KeptAside(file.parent_path());
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(ReadBytes(kept[0]), *c.replacement);
        }
    }
}

// The opener of a store may let go of the log it gave long before play ends (the demo opens its
// profile in a block of its own): every later report still lands in that log, and a profile
// removed meanwhile is written again whole, never left an empty file.
TEST(FileStore, ReportsOfLaterFlushesOutliveTheOpenersHoldOnTheLog) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    std::unique_ptr<KeyValueStore> store;
    // A weak pointer does not keep the log alive, so it can show whether the store does.
    std::weak_ptr<Log> given;
    {
        auto log = std::make_shared<Log>();
        store = platform::OpenFileStore(file, log);
        given = log;
    }
    store->SetInt("cash", 100);
    store->SetString("SceneToLoad", "MainMenu");
    {
        FileSizeLimit full(0);
        store->Flush();
    }
    // Gives null if the last owner has let go. The block above dropped the opener's pointer, so a
    // log still found here is held by the store.
    const std::shared_ptr<Log> log = given.lock();
    ASSERT_TRUE(log) << "the store keeps the log it reports to";
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Lines()[0].find("could not be saved"), std::string::npos) << log->Lines()[0];

    // Removed while the failed save is still outstanding, so the next flush has two things to
    // report: first that the file was gone, then that saving works again. With the first failure
    // that makes three lines.
    fs::remove(file);
    store->SetInt("level", 2);
    store->Flush();
    ASSERT_EQ(log->Lines().size(), 3u);
    EXPECT_NE(log->Lines()[1].find("removed or replaced"), std::string::npos) << log->Lines()[1];
    EXPECT_NE(log->Lines()[2].find("saved again"), std::string::npos) << log->Lines()[2];
    store.reset();

    const auto reopened_log = std::make_shared<Log>();
    store = platform::OpenFileStore(file, reopened_log);
    ExpectHolds(*store, Int("cash", 100));
    ExpectHolds(*store, Text("SceneToLoad", "MainMenu"));
    ExpectHolds(*store, Int("level", 2));
    EXPECT_TRUE(reopened_log->Lines().empty()) << reopened_log->Lines().front();
}

// A missing log must be refused before the disk is touched, which the second check confirms by
// looking for the file.
TEST(FileStore, RefusesToOpenWithoutALog) {
    TempDir dir;
    EXPECT_THROW(platform::OpenFileStore(dir / "profile.db", nullptr), std::invalid_argument);
    EXPECT_FALSE(fs::exists(dir / "profile.db")) << "nothing is created for a store that is refused";
}

// ---------------------------------------------------------------------------------------------
// Where the profile lives.

class EnvironmentVariable {
public:
    // Copies the value, because the pointer from getenv may stop being valid once the variable is
    // changed.
    explicit EnvironmentVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    // Puts the variable back as it was, keeping unset apart from set to empty, so later tests in
    // this process see the original environment.
    ~EnvironmentVariable() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps over a value set in between.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

    // No value unsets the variable, while an empty string sets it to empty. The path cases need
    // both.
    void Set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // The pointer is kept, not the text, so the name must outlive this object. The callers pass
    // string literals.
    const char* name_;
    std::optional<std::string> saved_;
};

// An absolute XDG_DATA_HOME wins over HOME. When it is unset, empty or relative, the path falls
// back to .local/share under HOME, as the last three cases show.
TEST(DefaultStorePath, FollowsTheDataDirectoryOfTheUser) {
    struct Case {
        std::optional<std::string> data_home;
        std::string home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/data/alice", "/home/alice", "/data/alice/citybus/profile.db"},
        {std::nullopt, "/home/bob", "/home/bob/.local/share/citybus/profile.db"},
        {"", "/home/carol", "/home/carol/.local/share/citybus/profile.db"},
        {"relative/data", "/home/dave", "/home/dave/.local/share/citybus/profile.db"},
    };
    // Both are restored when the test ends, whether or not an expectation failed.
    EnvironmentVariable data_home("XDG_DATA_HOME");
    EnvironmentVariable home("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_DATA_HOME=" + c.data_home.value_or("(unset)") + " HOME=" + c.home);
        data_home.Set(c.data_home);
        home.Set(c.home);
        EXPECT_EQ(platform::DefaultStorePath(), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// A kill at any moment leaves the store as one flush left it, never a mix of two.

const std::vector<std::string>& ProfileKeys() {
    // Built once, on first use, by a lambda called on the spot. BusLocked0 is added to the
    // fixture's list and is then set and checked like the other keys.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = ProfileValueKeys();
        all.push_back("BusLocked0");
        return all;
    }();
    return keys;
}

// Runs in the forked child until killed: each flush sets every key to the next count, now and
// then after a DeleteAll; a key that only odd counts have shows deletes are part of the flush.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int ready) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that stopped
    const auto log = std::make_shared<Log>();
    auto store = platform::OpenFileStore(file, log);
    // Carries on from the count in the file, so it rises from round to round. A new file gives 0,
    // and the first flush then writes 1.
    int n = store->GetInt(ProfileKeys()[0], 0);
    for (bool first = true;; first = false) {
        ++n;
        // The clearing and the sets after it belong to one flush. A kill at count 5 may leave the
        // state of 4 or of 5, but not an emptied profile.
        if (n % 5 == 0) store->DeleteAll();
        for (const std::string& key : ProfileKeys()) store->SetInt(key, n);
        store->SetString("count text", std::to_string(n));
        if (n % 2 == 1)
            store->SetInt("odd", n);
        else
            store->DeleteKey("odd");
        store->Flush();
        // _exit skips the exit handlers and buffered output that the child copied from the test
        // process. The codes 2 and 3 tell a store complaint from a failed pipe write.
        if (!log->Lines().empty()) _exit(2);
        // Sent after the flush has returned, so the parent's byte means that a new count is
        // already saved.
        if (first && write(ready, "!", 1) != 1) _exit(3);
    }
}

TEST(FileStoreCrash, KillDuringFlushesLeavesOneWholeFlush) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    // The seed is shown on failure so that the same delays can be drawn again, though the exact
    // moment of the kill also depends on scheduling.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, 3000);

    int last = 0;
    // The rounds share one file, so each writer also starts from what the kill before it left
    // behind.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // No store is open in the parent at this point, since the one from the last round ended
        // with the loop body. An SQLite connection must not be carried across a fork.
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(ready[0]);
            WriteUntilKilled(file, ready[1]);
        }
        // With the parent's write end closed, a writer that dies early makes the read return 0.
        // Left open, it would keep the read waiting for ever.
        close(ready[1]);
        char byte = 0;
        // The writer has made at least one flush of its own before it is killed.
        ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        if (got == 1) usleep(static_cast<useconds_t>(delay_us(random)));
        // Works even if the writer has already ended: until waitpid collects it, its process id
        // cannot pass to another process.
        kill(writer, SIGKILL);
        int status = 0;
        // Waits until the writer is really gone, so that it no longer writes or holds locks when
        // the file is opened below.
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        // Checked only after the wait, so a failure here leaves no child behind. The status is the
        // raw wait value: an exit code of 2 shows as 512.
        ASSERT_EQ(got, 1) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        const auto log = std::make_shared<Log>();
        auto store = platform::OpenFileStore(file, log);
        // Being killed is not damage: the open must recover silently and set nothing aside.
        ASSERT_TRUE(log->Lines().empty()) << log->Lines().front();
        // The writer never stores -1, so a missing key stands out. If the whole profile were gone,
        // n would be -1 and the text check below would fail, as "" is not "-1".
        const int n = store->GetInt(ProfileKeys()[0], -1);
        for (const std::string& key : ProfileKeys()) ASSERT_EQ(store->GetInt(key, -1), n) << key;
        ASSERT_EQ(store->GetString("count text", ""), std::to_string(n));
        // Count 7 must have the key and count 8 must not. A mismatch means that the delete or the
        // set was split from the rest of its flush.
        ASSERT_EQ(store->HasKey("odd"), n % 2 == 1) << n;
        // The writer reported at least one flush past the count it started from, so an equal count
        // means that a finished flush was lost.
        ASSERT_GT(n, last) << "a flush that was made is lost, or the count went back";
        last = n;
    }
}

}  // namespace
