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

    // Make every change since the last flush durable, all of them or none.
    virtual void Flush() = 0;
};

// A store that lives only in memory, for tests and scenario runs.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

// A store kept in an SQLite file. A file that cannot be read is never overwritten: it is moved
// aside under a new name, one line saying so goes to log, and the store starts empty. The store
// shares log for as long as it lives, since a failed flush reports there at any later moment; log
// must not be null.
std::unique_ptr<KeyValueStore> OpenFileStore(const std::filesystem::path& file, std::shared_ptr<Log> log);

// Where the profile lives unless the command line says otherwise:
// $XDG_DATA_HOME/citybus/profile.db, or ~/.local/share/citybus/profile.db.
std::filesystem::path DefaultStorePath();

}  // namespace platform
