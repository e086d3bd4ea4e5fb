#pragma once
// The last good copies of a profile, kept beside it: FILE.last-good-1, the copy made at the last
// open that found the profile intact, and FILE.last-good-2, the one before. A new copy is written
// whole under a temporary name before it takes the place of the newest, which becomes the older:
// at every moment at least one copy stands. Copies are checked like a profile before one is put
// back, so one damaged by a power cut is passed over. Used only inside the store.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class LastGoodCopies {
public:
    explicit LastGoodCopies(const std::filesystem::path& profile);

    // The copies' places, newest first.
    const std::vector<std::filesystem::path>& places() const { return places_; }

    // Copies the open, checked profile as the newest copy; returns the reason where that fails.
    std::optional<std::string> Keep(sqlite3* db) const;

    // Checks the copy at place like a profile and puts its bytes at the profile's place; throws
    // sqlite::SqlError when the copy is not a good profile or cannot be put there.
    void Restore(const std::filesystem::path& place, const std::filesystem::path& profile) const;

private:
    std::vector<std::filesystem::path> places_;
};

}  // namespace platform
