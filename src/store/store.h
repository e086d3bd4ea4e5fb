#pragma once
// The persistent key-value store of int and string values that holds the player's profile.
//
// Values set and not yet flushed are readable at once; a flush writes every pending change in one
// all-or-nothing step. A key holds one kind of value: reading it as the other kind yields the default.

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class Log;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Read the int under key, or fallback when the key is absent or holds a string.
    virtual int GetInt(const std::string& key, int fallback) const = 0;
    // Read the string under key, or fallback when the key is absent or holds an int.
    virtual std::string GetString(const std::string& key, const std::string& fallback) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Remove every key, the profile's and everyone else's.
    virtual void DeleteAll() = 0;

    // Make every change since the last flush durable, all of them or none. Where they cannot be
    // written, every change stays pending and the next flush tries again.
    virtual void Flush() = 0;
    // Whether the last flush (or the opening, before any flush) could not save: the player's
    // progress is then only in play until a flush succeeds. A store in memory never fails.
    virtual bool LastFlushFailed() const { return false; }
};

// A store that lives only in memory, for tests and scenario runs.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

// A store kept in an SQLite file, with a checksum over its values checked at every open. After
// each open that finds the profile intact, a copy of it is kept beside it (FILE.last-good-1, and
// the one before as FILE.last-good-2). A damaged file (unreadable, empty, cut short, another
// program's, or with a value that no longer matches the checksum) is never overwritten: it is
// moved aside as FILE.unreadable-TIMESTAMP and the newest intact copy is put in its place; only
// where no copy is intact does the store start empty. A file that can be read but not written is
// played from, and every flush tries to save again. Each of these goes to log in one line. The
// store shares log for as long as it lives, since a failed flush reports there at any later
// moment; log must not be null. Opening a file store makes the process ignore SIGXFSZ (where it
// was not handled), so a write past a file-size limit fails and is reported instead of ending it.
std::unique_ptr<KeyValueStore> OpenFileStore(const std::filesystem::path& file, std::shared_ptr<Log> log);

// Where the profile lives unless the command line says otherwise:
// $XDG_DATA_HOME/citybus/profile.db, or ~/.local/share/citybus/profile.db.
std::filesystem::path DefaultStorePath();

}  // namespace platform
