// A damaged profile comes back from its last good copy: the checksum finds a value changed on disk,
// copies rotate so one always stands, a damaged copy gives way to the older one, and only when
// every copy is damaged does a fresh profile start, each damaged file kept aside. A profile of the
// first version, without a checksum, opens as before and gets one.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "unit/store_fixture.h"

namespace {

using namespace storetest;
using platform::Log;

fs::path Copy(const fs::path& file, int n) {
    return WithSuffix(file, n == 1 ? ".last-good-1" : ".last-good-2");
}

// Opens the file, sets cash, flushes and closes: one whole run of the game.
void PlayRun(const fs::path& file, int cash, const std::shared_ptr<Log>& log = std::make_shared<Log>()) {
    auto store = platform::OpenFileStore(file, log);
    store->SetInt("cash", cash);
    store->SetString("SceneToLoad", "MainMenu");
    store->Flush();
}

// The cash held by a profile file as SQLite reads it, without the store and its copies.
int CashOnDisk(const fs::path& file) {
    sqlite3* db = nullptr;
    int cash = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM profile_values WHERE key = 'cash'", -1, &row,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(row) == SQLITE_ROW)
            cash = sqlite3_column_int(row, 0);
        sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return cash;
}

void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Ways a profile's bytes go bad on disk.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    const char* reason;  // part of the log line
};

void ChangeOneByteOf(const fs::path& file, const std::string& text) {
    std::string bytes = ReadBytes(file);
    const std::size_t at = bytes.find(text);
    ASSERT_NE(at, std::string::npos) << text << " is not in " << file;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    WriteBytes(file, bytes);
}

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        // What one changed byte once did: 300 coins read as 32767, and nothing said.
        {"ValueChangedBehindTheGame",
         [](const fs::path& f) { RunSql(f, "UPDATE profile_values SET value = 32767 WHERE key = 'cash'"); },
         "its values do not match their checksum"},
        {"OneByteOfATextFlipped", [](const fs::path& f) { ChangeOneByteOf(f, "MainMenu"); },
         "its values do not match their checksum"},
        {"ChecksumRemoved", [](const fs::path& f) { RunSql(f, "DELETE FROM profile_check"); },
         "its checksum is missing"},
        {"CutShort", [](const fs::path& f) { WriteBytes(f, ReadBytes(f).substr(0, 1000)); },
         "could not be read"},
        {"ZeroLength", [](const fs::path& f) { WriteBytes(f, ""); }, "it is empty, 0 bytes long"},
        {"Garbage", [](const fs::path& f) { WriteBytes(f, std::string(8192, '\x5a')); }, "could not be read"},
    };
    return damages;
}

void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

class DamagedProfile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedProfile, IsRestoredFromTheLastGoodCopyAndSaysFromWhen) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    PlayRun(file, 100);  // a new profile: nothing to copy yet
    EXPECT_FALSE(fs::exists(Copy(file, 1)));
    PlayRun(file, 300);  // opened intact: the copy holds 100
    PlayRun(file, 450);  // the copy holds 300, the older one 100
    ASSERT_EQ(CashOnDisk(Copy(file, 1)), 300);
    ASSERT_EQ(CashOnDisk(Copy(file, 2)), 100);
    const std::string damaged_before = [&] {
        GetParam().apply(file);
        return ReadBytes(file);
    }();

    const auto log = std::make_shared<Log>();
    auto store = platform::OpenFileStore(file, log);
    ExpectHolds(*store, Int("cash", 300));
    ExpectHolds(*store, Text("SceneToLoad", "MainMenu"));
    ASSERT_EQ(log->Lines().size(), 1u);
    const std::string& line = log->Lines()[0];
    std::vector<fs::path> kept = KeptAside(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), damaged_before) << "the damaged file is kept byte for byte";
    for (const std::string& part : {std::string(GetParam().reason), kept[0].string(),
                                    std::string("last good copy, made "), Copy(file, 1).string()})
        EXPECT_NE(line.find(part), std::string::npos) << part << " not in: " << line;

    store->SetInt("cash", 310);
    store->Flush();
    store.reset();
    const auto later = std::make_shared<Log>();
    store = platform::OpenFileStore(file, later);
    ExpectHolds(*store, Int("cash", 310));
    EXPECT_TRUE(later->Lines().empty()) << later->Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedProfile, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LastGoodCopies, ADamagedNewestCopyGivesWayToTheOlderAndBothDamagedStartAfresh) {
    struct Case {
        const char* name;
        bool newest_damaged;
        bool older_damaged;
        int cash;  // what the store holds after the open; 0 for a fresh profile
    };
    const std::vector<Case> cases = {
        {"newest damaged", true, false, 100},
        {"both damaged", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "profile.db";
        for (int cash : {100, 300, 450}) PlayRun(file, cash);
        WriteBytes(file, "the profile itself is damaged too");
        if (c.newest_damaged) WriteBytes(Copy(file, 1), "not a profile");
        if (c.older_damaged) WriteBytes(Copy(file, 2), "");

        const auto log = std::make_shared<Log>();
        auto store = platform::OpenFileStore(file, log);
        if (c.cash)
            ExpectHolds(*store, Int("cash", c.cash));
        else
            ExpectHolds(*store, Absent("cash"));
        ASSERT_EQ(log->Lines().size(), 1u);
        const std::string& line = log->Lines()[0];
        EXPECT_EQ(KeptAside(dir.path()).size(), 1u);
        EXPECT_EQ(KeptAside(dir.path(), "profile.db.last-good-1").size(), 1u) << "the damaged copy is kept";
        EXPECT_NE(line.find("could not be read either"), std::string::npos) << line;
        if (c.older_damaged) {
            EXPECT_EQ(KeptAside(dir.path(), "profile.db.last-good-2").size(), 1u);
            EXPECT_NE(line.find("a fresh profile was started"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find("was restored from " + Copy(file, 2).string()), std::string::npos) << line;
        }
    }
}

TEST(LastGoodCopies, ANewCopyNeverLeavesFewerThanOneStanding) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    PlayRun(file, 1);
    for (int cash = 2; cash <= 5; ++cash) {
        PlayRun(file, cash);
        EXPECT_EQ(CashOnDisk(Copy(file, 1)), cash - 1) << "the newest copy is of the last open";
        if (cash > 2) {
            EXPECT_EQ(CashOnDisk(Copy(file, 2)), cash - 2) << "the one before it moved down";
        }
    }
    // A copy cut short while it was written (a leftover under its temporary name) harms nothing.
    WriteBytes(WithSuffix(Copy(file, 1), ".new"), "half a copy");
    PlayRun(file, 6);
    EXPECT_EQ(CashOnDisk(Copy(file, 1)), 5);
    EXPECT_FALSE(fs::exists(WithSuffix(Copy(file, 1), ".new")));
}

TEST(LeftoverJournals, WithoutTheirProfileAreKeptAsideNeverReplayedIntoANewOne) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const std::string journal(5000, '\x33');
    WriteBytes(WithSuffix(file, "-wal"), journal);
    const auto log = std::make_shared<Log>();
    {
        auto store = platform::OpenFileStore(file, log);
        ExpectHolds(*store, Absent("cash"));
        store->SetInt("cash", 5);
        store->Flush();
    }
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Lines()[0].find("Journal files without a profile"), std::string::npos) << log->Lines()[0];
    const std::vector<fs::path> kept = KeptAside(dir.path());
    ASSERT_EQ(kept.size(), 0u) << "only the journal was there to keep";
    bool journal_kept = false;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().string().find(".unreadable-") != std::string::npos &&
            ReadBytes(entry.path()) == journal)
            journal_kept = true;
    EXPECT_TRUE(journal_kept);
    auto store = platform::OpenFileStore(file, log);
    ExpectHolds(*store, Int("cash", 5));
    EXPECT_EQ(log->Lines().size(), 1u);
}

TEST(ProfileVersions, AProfileWithoutAChecksumOpensAsBeforeAndGetsOne) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    // The first version's layout, as earlier builds of the game wrote it.
    RunSql(file,
           "CREATE TABLE profile_values (key TEXT PRIMARY KEY NOT NULL, value NOT NULL "
           "CHECK (typeof(value) IN ('integer', 'text'))) WITHOUT ROWID;"
           "INSERT INTO profile_values VALUES ('cash', 300), ('SceneToLoad', 'MainMenu');"
           "PRAGMA application_id = 1128428915; PRAGMA user_version = 1;");
    const auto log = std::make_shared<Log>();
    {
        auto store = platform::OpenFileStore(file, log);
        ExpectHolds(*store, Int("cash", 300));
        ExpectHolds(*store, Text("SceneToLoad", "MainMenu"));
    }
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();
    // From now on a changed value is found.
    RunSql(file, "UPDATE profile_values SET value = 32767 WHERE key = 'cash'");
    auto store = platform::OpenFileStore(file, log);
    ExpectHolds(*store, Int("cash", 300));  // put back from the copy made at the first open
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Lines()[0].find("do not match their checksum"), std::string::npos) << log->Lines()[0];
}

}  // namespace
