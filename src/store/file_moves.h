#pragma once
// Moving a profile's files about without ever losing one: set aside under a name not yet taken,
// put in place whole by a rename, synced so a power cut keeps the move. Used only inside the store.

#include <filesystem>
#include <optional>
#include <string>

namespace platform::file_moves {

// The files that make up one SQLite file besides the main one; they travel with it.
inline constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix);
// Whether anything, even a link to nothing, is at the path.
bool Occupied(const std::filesystem::path& file);
bool CompanionsOccupied(const std::filesystem::path& file);
// Why the path cannot hold a profile file (a folder, a device, a link to nothing), or nothing.
std::optional<std::string> NotAPlainFile(const std::filesystem::path& file);

// The local time as YYYYMMDD-HHMMSS, for names; and a file's modification time for people.
std::string TimeStamp();
std::string ModifiedAt(const std::filesystem::path& file);

// Moves the file and its companions to FILE.unreadable-TIMESTAMP (with a counter where that is
// taken), keeping their bytes; companions go even where the main file is missing, so a journal is
// never replayed into a new file. Returns the new name, or nothing with the reason in problem.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, std::string& problem);
// Removes the file and its companions; returns the reason where that fails.
std::optional<std::string> RemoveWithCompanions(const std::filesystem::path& file);

// Makes a file's bytes, and then its folder's entry for it, durable.
std::optional<std::string> SyncFile(const std::filesystem::path& file);
// Renames from over to, durably; returns the reason where that fails.
std::optional<std::string> MoveInto(const std::filesystem::path& from, const std::filesystem::path& to);
// Copies a file's bytes to a new file beside to and renames it over to, durably.
std::optional<std::string> CopyInto(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform::file_moves
