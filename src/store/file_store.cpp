#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/log.h"
#include "store/file_moves.h"
#include "store/last_good_copies.h"
#include "store/profile_format.h"
#include "store/sqlite_access.h"
#include "store/store.h"
#include "store/store_values.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using namespace platform::sqlite;
using file_moves::Occupied;
using file_moves::WithSuffix;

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

// A write past a file-size limit must fail and be reported like a full disk, not end the game.
void IgnoreFileSizeSignal() {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
}

class FileStore final : public KeyValueStore {
public:
    FileStore(fs::path file, std::shared_ptr<Log> log)
        : file_(std::move(file)), log_(std::move(log)), copies_(file_) {
        if (!log_) throw std::invalid_argument("a file store needs a log to report to");
        IgnoreFileSizeSignal();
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
            if (lost_ || (db_ && WentMissing(file_, identity_)))
                Recreate();
            else if (!db_)
                Reattach();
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

    bool LastFlushFailed() const override { return failing_; }

private:
    void Open() {
        file_moves::RemoveWithCompanions(WithSuffix(file_, ".new"));  // a creation cut short
        if (!Occupied(file_)) {
            std::string note;
            if (file_moves::CompanionsOccupied(file_)) {
                // Journals without their file would be replayed into the new one.
                std::string problem;
                std::optional<fs::path> kept = file_moves::SetAside(file_, problem);
                if (!kept)
                    return GiveUp("Journal files without a profile lie at " + file_.string() +
                                  " and could not be moved aside (" + problem + ")");
                note = "Journal files without a profile were found beside " + file_.string() +
                       " and kept as " + kept->string() + "-*.";
            }
            if (auto problem = CreateFresh())
                return GiveUp("The profile could not be created at " + file_.string() + " (" + *problem +
                              ")");
            if (!note.empty()) log_->Write(note);
            return;
        }
        if (auto problem = file_moves::NotAPlainFile(file_)) {
            // Nothing was ever stored there, so play starts from nothing and saving is tried again.
            return GiveUp("The profile at " + file_.string() + " cannot be used (" + *problem + ")");
        }
        try {
            OpenIntact();
        } catch (const SqlError& error) {
            if (error.MeansUnreadable())
                RecoverDamaged(error.what());
            else
                ReadWithoutWriting(error.what());
            return;
        }
        if (auto problem = copies_.Keep(db_.get()))
            log_->Write("The last good copy of the profile could not be written beside it (" + *problem +
                        ").");
    }

    // Opens the file at the profile's place, checks every value and makes it ready for saving; throws
    // SqlError, leaving the store as it was, where any of that fails.
    void OpenIntact() {
        std::error_code ec;
        if (fs::file_size(file_, ec) == 0 && !ec) throw SqlError(SQLITE_NOTADB, "it is empty, 0 bytes long");
        Database db = Connect(file_.string(), SQLITE_OPEN_READWRITE);
        // Asked before the first read, which would leave a journal index as unwritable as the file.
        if (sqlite3_db_readonly(db.get(), "main") == 1)
            throw SqlError(SQLITE_READONLY, "it cannot be written");
        // Until the content is known to be good nothing may be written into it, not even the
        // journal's pages that closing would otherwise copy back.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        profile_format::ReadResult read = profile_format::ReadProfile(db.get());
        profile_format::PrepareForWriting(db.get(), read.version);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        values_ = std::move(read.values);
        db_ = std::move(db);
        identity_ = IdentityOf(file_);
    }

    // The file is there but cannot be written (a read-only file or folder, a lock held too long):
    // its values are played on where they can be read, and every save tries the file again.
    void ReadWithoutWriting(const std::string& reason) {
        try {
            Database db = ConnectReadOnly(file_);
            values_ = profile_format::ReadProfile(db.get()).values;
        } catch (const SqlError& error) {
            // What the file holds is unknown, so nothing may ever be written over it.
            retry_ = false;
            return GiveUp("The saved profile at " + file_.string() + " could not be opened (" + reason +
                          "; reading it: " + error.what() + "); it was left untouched");
        }
        failing_ = true;
        log_->Write("The saved profile at " + file_.string() + " can be read but not saved (" + reason +
                    "); play goes on with its values and saving will be tried again at every save.");
    }

    // The file is damaged: it goes aside and the newest intact copy takes its place; only where no
    // copy is intact does a fresh profile start.
    void RecoverDamaged(const std::string& reason) {
        std::string line = "The saved profile could not be read (" + reason + ")";
        std::string problem;
        std::optional<fs::path> kept = file_moves::SetAside(file_, problem);
        if (!kept) {
            retry_ = false;
            return GiveUp(line + " and could not be moved aside (" + problem + "); it was left untouched");
        }
        line += "; it was kept as " + kept->string();
        for (const fs::path& copy : copies_.places()) {
            if (!Occupied(copy)) continue;
            const std::string made = file_moves::ModifiedAt(copy);
            try {
                copies_.Restore(copy, file_);
                OpenIntact();
                log_->Write(line + " and the last good copy, made " + made + ", was restored from " +
                            copy.string() + ".");
                return;
            } catch (const SqlError& error) {
                if (!error.MeansUnreadable()) {
                    retry_ = false;
                    return GiveUp(line + "; the last good copy " + copy.string() +
                                  " could not be put back (" + error.what() + ") and was left as it is");
                }
                file_moves::RemoveWithCompanions(file_);  // only ever a copy of the damaged copy
                std::optional<fs::path> copy_kept = file_moves::SetAside(copy, problem);
                line += "; the copy " + copy.string() + " could not be read either (" + error.what() + ")" +
                        (copy_kept ? " and was kept as " + copy_kept->string() : "");
            }
        }
        if (auto created = CreateFresh())
            return GiveUp(line + ", but a fresh profile could not be created (" + *created + ")");
        log_->Write(line + " and a fresh profile was started.");
    }

    // Plays on with the values in memory; the line already said so, so failing flushes add none.
    void GiveUp(const std::string& line) {
        db_.reset();
        failing_ = true;
        log_->Write(line + (retry_ ? "; play goes on and saving will be tried again at every save."
                                   : "; this run's progress will not be saved."));
    }

    // Makes an empty profile at the file's place: built whole under another name and renamed into
    // place, so the profile's name never holds a file cut short. Returns the reason where it fails.
    std::optional<std::string> CreateFresh() {
        std::error_code ec;
        if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
        if (ec) return ec.message();
        const fs::path fresh = WithSuffix(file_, ".new");
        if (auto problem = file_moves::RemoveWithCompanions(fresh)) return problem;
        try {
            {
                Database db = Connect(fresh.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                profile_format::CreateTables(db.get());
            }
            if (auto problem = file_moves::MoveInto(fresh, file_)) throw SqlError(SQLITE_CANTOPEN, *problem);
            StoredValues in_play = std::move(values_);
            OpenIntact();
            values_ = std::move(in_play);
            return std::nullopt;
        } catch (const SqlError& error) {
            file_moves::RemoveWithCompanions(fresh);
            return std::string(error.what());
        }
    }

    // The values in play are the profile now: the next write stores all of them.
    void WriteAllValues() {
        clear_all_ = true;
        changes_.clear();
        for (const auto& [key, value] : values_) changes_[key] = value;
    }

    // No file was open for saving: the folder or file could not be written, or the path held no
    // file. Whatever now lies at the path is opened, and a damaged one set aside, before saving.
    void Reattach() {
        if (!retry_) throw SqlError(SQLITE_CANTOPEN, "the profile file could not be opened");
        if (!Occupied(file_)) {
            if (auto problem = CreateFresh()) throw SqlError(SQLITE_CANTOPEN, *problem);
        } else if (auto problem = file_moves::NotAPlainFile(file_)) {
            throw SqlError(SQLITE_CANTOPEN, *problem);
        } else {
            StoredValues in_play = values_;
            try {
                OpenIntact();
            } catch (const SqlError& error) {
                if (!error.MeansUnreadable()) throw;
                std::string problem;
                std::optional<fs::path> kept = file_moves::SetAside(file_, problem);
                if (!kept)
                    throw SqlError(SQLITE_CANTOPEN, "a damaged file could not be moved aside: " + problem);
                log_->Write("The saved profile could not be read (" + std::string(error.what()) +
                            "); it was kept as " + kept->string() +
                            " and is written again from the values in play.");
                if (auto created = CreateFresh()) throw SqlError(SQLITE_CANTOPEN, *created);
            }
            values_ = std::move(in_play);
        }
        WriteAllValues();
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
        const bool leftovers = file_moves::CompanionsOccupied(file_);
        std::string note;
        if (replaced || leftovers) {
            std::string problem;
            std::optional<fs::path> kept = file_moves::SetAside(file_, problem);
            if (!kept)
                throw SqlError(SQLITE_CANTOPEN, "what is in its place could not be moved aside: " + problem);
            note = replaced ? "; the file found in its place was kept as " + kept->string()
                            : "; its leftover journal files were kept as " + kept->string() + "-*";
        }
        if (auto problem = CreateFresh()) throw SqlError(SQLITE_CANTOPEN, *problem);
        lost_ = false;
        WriteAllValues();
        log_->Write("The saved profile at " + file_.string() + " was removed or replaced while the game ran" +
                    note + "; it is written again from the values in play.");
    }

    // Everything pending, and the checksum over the result, goes in one transaction: a cut at any
    // point leaves all of it or none.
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
        profile_format::WriteChecksum(db);
        Execute(db, "COMMIT");
    }

    const fs::path file_;
    const std::shared_ptr<Log> log_;  // shared: a flush may report long after the opener's scope ended
    const LastGoodCopies copies_;
    Database db_;
    std::optional<FileIdentity> identity_;  // of the file opened, to notice it being removed or replaced
    StoredValues values_;                   // what the game reads: the file plus every change since
    std::map<std::string, std::optional<StoredValue>> changes_;  // not yet flushed; nullopt deletes
    bool clear_all_ = false;  // a DeleteAll not yet flushed, applied before the changes
    bool lost_ = false;       // the file went missing and a new one could not be made yet
    bool failing_ = false;    // the last flush failed and said so
    bool retry_ = true;       // saving may be tried again: nothing unknown would be written over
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
