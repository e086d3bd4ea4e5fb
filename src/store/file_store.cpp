#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "base/log.h"
#include "store/store.h"
#include "store/store_values.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

using Values = StoredValues;

// Written into every profile file, so a database of some other program is never taken for one.
constexpr long long kApplicationId = 0x43427573;  // "CBus"
constexpr long long kSchemaVersion = 1;
// Another copy of the game may hold the file for a moment while it saves.
constexpr int kBusyTimeoutMs = 5000;

// The files that make up one profile besides the main file; they travel with it when it is set aside.
const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// A failed SQLite call (or a check of ours on the file's content), with a reason for the log.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& reason) : std::runtime_error(reason), code_(code & 0xff) {}

    // The file holds something that is not a readable profile, as opposed to a file that could
    // not be reached at all (locked, no permission, I/O failure): only the former is set aside.
    bool MeansUnreadable() const {
        switch (code_) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_ERROR:  // no such table or column: another layout
            case SQLITE_FORMAT:
            case SQLITE_SCHEMA:
            case SQLITE_MISMATCH:
                return true;
            default:
                return false;
        }
    }

private:
    int code_;
};

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

[[noreturn]] void Fail(sqlite3* db, int code) {
    throw SqlError(code, sqlite3_errmsg(db));
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) Fail(db, rc);
    return statement;
}

// Runs a statement of fixed text; values from outside only ever reach SQLite as bound parameters.
void Execute(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Fail(db, rc);
}

long long QueryInt(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) throw SqlError(SQLITE_ERROR, std::string("no answer to ") + sql);
    if (rc != SQLITE_ROW) Fail(db, rc);
    return sqlite3_column_int64(statement.get(), 0);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes))
                : std::string();
}

std::string QueryText(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) throw SqlError(SQLITE_ERROR, std::string("no answer to ") + sql);
    if (rc != SQLITE_ROW) Fail(db, rc);
    return ColumnText(statement.get(), 0);
}

void BindText(sqlite3* db, sqlite3_stmt* statement, int index, const std::string& text) {
    // The text outlives the step that uses it, so SQLite need not copy it.
    int rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) Fail(db, rc);
}

void BindValue(sqlite3* db, sqlite3_stmt* statement, int index, const StoredValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        int rc = sqlite3_bind_int(statement, index, *number);
        if (rc != SQLITE_OK) Fail(db, rc);
    } else {
        BindText(db, statement, index, std::get<std::string>(value));
    }
}

void StepToDone(sqlite3* db, sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) Fail(db, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// Reads every value of an existing file. A database without any table yet (a new or empty file)
// is a profile that has nothing stored; anything else must be a profile of this game, intact.
Values ReadProfile(sqlite3* db, bool& empty) {
    empty = QueryInt(db, "SELECT count(*) FROM sqlite_master") == 0;
    if (empty) return {};
    if (QueryInt(db, "PRAGMA application_id") != kApplicationId ||
        QueryInt(db, "PRAGMA user_version") != kSchemaVersion)
        throw SqlError(SQLITE_FORMAT, "it is not a profile of this version of the game");
    if (QueryText(db, "PRAGMA quick_check") != "ok") throw SqlError(SQLITE_CORRUPT, "it is damaged");

    Values values;
    Statement rows = Prepare(db, "SELECT key, value FROM profile_values");
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT)
            throw SqlError(SQLITE_MISMATCH, "a key is not text");
        std::string key = ColumnText(rows.get(), 0);
        switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER: {
                long long number = sqlite3_column_int64(rows.get(), 1);
                if (number < INT_MIN || number > INT_MAX)
                    throw SqlError(SQLITE_MISMATCH, "the value of " + key + " is out of range");
                values[key] = static_cast<int>(number);
                break;
            }
            case SQLITE_TEXT:
                values[key] = ColumnText(rows.get(), 1);
                break;
            default:
                throw SqlError(SQLITE_MISMATCH, "the value of " + key + " is neither a number nor text");
        }
    }
    if (rc != SQLITE_DONE) Fail(db, rc);
    return values;
}

// Write-ahead journal with a full sync on every commit: a kill or power cut at any moment leaves the
// last committed flush. The table is made in one transaction, so a first start cut short leaves
// an empty database, which counts as a new profile, not as an unreadable one.
void PrepareForWriting(sqlite3* db, bool empty) {
    Execute(db, "PRAGMA journal_mode = WAL");  // where WAL is impossible the rollback journal is just as safe
    Execute(db, "PRAGMA synchronous = FULL");
    if (!empty) return;
    Execute(db, "BEGIN IMMEDIATE");
    Execute(db,
            "CREATE TABLE profile_values (key TEXT PRIMARY KEY NOT NULL, value NOT NULL "
            "CHECK (typeof(value) IN ('integer', 'text'))) WITHOUT ROWID");
    Execute(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    Execute(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    Execute(db, "COMMIT");
}

Database Connect(const fs::path& file, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        if (!db) throw SqlError(rc, sqlite3_errstr(rc));
        Fail(db.get(), rc);
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    return fs::path(file.string() + suffix);
}

bool Occupied(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

// Whether the file at the path is no longer the one opened: removed, or another put in its place.
// A path that cannot be examined (no permission) proves nothing and counts as unchanged.
bool WentMissing(const fs::path& file, const std::optional<FileIdentity>& opened) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
    return !opened || FileIdentity{info.st_dev, info.st_ino} != *opened;
}

class FileStore final : public KeyValueStore {
public:
    FileStore(fs::path file, std::shared_ptr<Log> log) : file_(std::move(file)), log_(std::move(log)) {
        if (!log_) throw std::invalid_argument("a file store needs a log to report to");
        Open();
    }

    // Changes not flushed are dropped, exactly as if the game had been killed.
    ~FileStore() override = default;

    int GetInt(const std::string& key, int fallback) const override {
        return ReadStored(values_, key, fallback);
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return ReadStored(values_, key, fallback);
    }
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }

    void SetInt(const std::string& key, int value) override {
        values_[key] = value;
        changes_[key] = StoredValue(value);
    }

    void SetString(const std::string& key, const std::string& value) override {
        values_[key] = value;
        changes_[key] = StoredValue(value);
    }

    void DeleteKey(const std::string& key) override {
        values_.erase(key);
        changes_[key] = std::nullopt;
    }

    void DeleteAll() override {
        values_.clear();
        changes_.clear();
        clear_all_ = true;
    }

    void Flush() override {
        if (!clear_all_ && changes_.empty()) return;
        try {
            if (!db_ && !lost_) throw SqlError(SQLITE_CANTOPEN, "the profile file could not be opened");
            if (lost_ || WentMissing(file_, identity_)) Recreate();
            WritePending();
            clear_all_ = false;
            changes_.clear();
            if (failing_) log_->Write("The profile was saved again after the earlier failure.");
            failing_ = false;
        } catch (const SqlError& error) {
            if (db_ && !sqlite3_get_autocommit(db_.get()))
                sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            // One line per run of failures: a full disk would otherwise repeat it at every coin.
            if (!failing_)
                log_->Write(std::string("The profile could not be saved (") + error.what() +
                            "); the changes are kept in play and saving will be tried again.");
            failing_ = true;
        }
    }

private:
    void Open() {
        if (!Occupied(file_)) {
            if (auto problem = CreateFresh())
                GiveUp("The profile could not be created at " + file_.string() + " (" + *problem + ")");
            return;
        }
        try {
            Database db = Connect(file_, SQLITE_OPEN_READWRITE);
            // Until the content is known to be good nothing may be written into it, not even the
            // journal's pages that closing would otherwise copy back.
            sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            bool empty = false;
            Values values = ReadProfile(db.get(), empty);
            sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            PrepareForWriting(db.get(), empty);
            values_ = std::move(values);
            db_ = std::move(db);
            identity_ = IdentityOf(file_);
        } catch (const SqlError& error) {
            if (!error.MeansUnreadable()) {
                GiveUp("The saved profile at " + file_.string() + " could not be opened (" + error.what() +
                       "); it was left untouched");
                return;
            }
            std::string unreadable =
                std::string("The saved profile could not be read (") + error.what() + ")";
            std::string problem;
            std::optional<fs::path> kept = SetAside(problem);
            if (!kept) {
                GiveUp(unreadable + " and could not be moved aside (" + problem + "); it was left untouched");
                return;
            }
            if (auto created = CreateFresh()) {
                GiveUp(unreadable + "; it was kept as " + kept->string() +
                       ", but a fresh profile could not be created (" + *created + ")");
                return;
            }
            log_->Write(unreadable + "; it was kept as " + kept->string() +
                        " and a fresh profile was started.");
        }
    }

    // Plays on with the values in memory only; the line already said so, so failing flushes add none.
    void GiveUp(const std::string& line) {
        db_.reset();
        failing_ = true;
        log_->Write(line + "; this run's progress will not be saved.");
    }

    // Makes an empty profile at the file's place; returns the reason when that is impossible.
    std::optional<std::string> CreateFresh() {
        std::error_code ec;
        if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
        if (ec) return ec.message();
        try {
            Database db = Connect(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            PrepareForWriting(db.get(), true);
            db_ = std::move(db);
            identity_ = IdentityOf(file_);
            return std::nullopt;
        } catch (const SqlError& error) {
            return std::string(error.what());
        }
    }

    // Moves the file and its journals to a name not yet taken, keeping their bytes as they are.
    std::optional<fs::path> SetAside(std::string& problem) {
        const std::string base = file_.string() + ".unreadable-" + TimeStamp();
        fs::path kept = base;
        for (int counter = 2;; ++counter) {
            bool taken = Occupied(kept);
            for (const char* suffix : kCompanionSuffixes) taken = taken || Occupied(WithSuffix(kept, suffix));
            if (!taken) break;
            kept = base + "-" + std::to_string(counter);
        }
        std::error_code ec;
        if (Occupied(file_)) {
            fs::rename(file_, kept, ec);
            if (ec) {
                problem = ec.message();
                return std::nullopt;
            }
        }
        for (const char* suffix : kCompanionSuffixes) {
            fs::path companion = WithSuffix(file_, suffix);
            if (!Occupied(companion)) continue;
            // A journal left beside a new file would be replayed into it, so it must go as well.
            fs::rename(companion, WithSuffix(kept, suffix), ec);
            if (ec) {
                problem = ec.message();
                return std::nullopt;
            }
        }
        return kept;
    }

    // The file was removed or replaced while the game ran. The values in play are the profile now,
    // so a new file gets all of them; whatever took the old file's place is kept aside, not overwritten.
    void Recreate() {
        if (db_) {
            // Closing must not copy journal pages into, or delete the journal of, a file not ours.
            sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            db_.reset();
        }
        lost_ = true;
        const bool replaced = Occupied(file_);
        bool leftovers = false;
        for (const char* suffix : kCompanionSuffixes)
            leftovers = leftovers || Occupied(WithSuffix(file_, suffix));
        std::string note;
        if (replaced || leftovers) {
            std::string problem;
            std::optional<fs::path> kept = SetAside(problem);
            if (!kept)
                throw SqlError(SQLITE_CANTOPEN, "what is in its place could not be moved aside: " + problem);
            note = replaced ? "; the file found in its place was kept as " + kept->string()
                            : "; its leftover journal files were kept as " + kept->string() + "-*";
        }
        if (auto problem = CreateFresh()) throw SqlError(SQLITE_CANTOPEN, *problem);
        lost_ = false;
        clear_all_ = true;
        changes_.clear();
        for (const auto& [key, value] : values_) changes_[key] = value;
        log_->Write("The saved profile at " + file_.string() + " was removed or replaced while the game ran" +
                    note + "; it is written again from the values in play.");
    }

    // Everything pending goes in one transaction: a cut at any point leaves all of it or none.
    void WritePending() {
        sqlite3* db = db_.get();
        Execute(db, "BEGIN IMMEDIATE");
        if (clear_all_) Execute(db, "DELETE FROM profile_values");
        Statement upsert = Prepare(db,
                                   "INSERT INTO profile_values (key, value) VALUES (?1, ?2) "
                                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        Statement remove = Prepare(db, "DELETE FROM profile_values WHERE key = ?1");
        for (const auto& [key, change] : changes_) {
            sqlite3_stmt* statement = change ? upsert.get() : remove.get();
            BindText(db, statement, 1, key);
            if (change) BindValue(db, statement, 2, *change);
            StepToDone(db, statement);
        }
        Execute(db, "COMMIT");
    }

    const fs::path file_;
    const std::shared_ptr<Log> log_;  // shared: a flush may report long after the opener's scope ended
    Database db_;
    std::optional<FileIdentity> identity_;  // of the file opened, to notice it being removed or replaced
    Values values_;                         // what the game reads: the file plus every change since
    std::map<std::string, std::optional<StoredValue>> changes_;  // not yet flushed; nullopt deletes
    bool clear_all_ = false;  // a DeleteAll not yet flushed, applied before the changes
    bool lost_ = false;       // the file went missing and a new one could not be made yet
    bool failing_ = false;    // the last flush failed and said so
};

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return fs::current_path();
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenFileStore(const std::filesystem::path& file, std::shared_ptr<Log> log) {
    return std::make_unique<FileStore>(file, std::move(log));
}

std::filesystem::path DefaultStorePath() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && fs::path(data).is_absolute())
        return fs::path(data) / "citybus" / "profile.db";
    return HomeDirectory() / ".local" / "share" / "citybus" / "profile.db";
}

}  // namespace platform
