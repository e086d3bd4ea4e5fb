/*
 * Wraps file system calls so that failures come back as values instead of error codes: for the
 * functions returning an optional string, nothing means success and a string is the reason.
 * SetAside is the other way round, returning the new path on success. Durable moves build on each
 * other: CopyInto syncs a temporary file, then MoveInto renames it and syncs the folder.
 */
#include "store/file_moves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace platform::file_moves {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

std::optional<std::string> SyncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return Reason(errno);
    // The error is saved before close, which may overwrite errno.
    const int failed = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (failed) return Reason(failed);
    return std::nullopt;
}

std::optional<std::string> SyncFolderOf(const fs::path& file) {
    // A bare file name has an empty parent path, which cannot be opened, so the current folder
    // stands for it.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return SyncPath(folder, O_RDONLY | O_DIRECTORY);
}

std::string FormatLocal(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    // The longer of the two formats used here gives 19 characters and a terminator, so 32 bytes
    // are enough.
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    return fs::path(file.string() + suffix);
}

bool Occupied(const fs::path& file) {
    std::error_code ec;
    // Looks at the link itself; following it would report a link to nothing as a free path.
    return fs::exists(fs::symlink_status(file, ec));
}

bool CompanionsOccupied(const fs::path& file) {
    for (const char* suffix : kCompanionSuffixes)
        if (Occupied(WithSuffix(file, suffix))) return true;
    return false;
}

std::optional<std::string> NotAPlainFile(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        // stat follows links, so a missing target under an occupied path means a dangling link.
        if (errno == ENOENT && Occupied(file)) return "it is a link to nothing";
        return Reason(errno);
    }
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is not a plain file";
    return std::nullopt;
}

std::string TimeStamp() {
    return FormatLocal(std::time(nullptr), "%Y%m%d-%H%M%S");
}

std::string ModifiedAt(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return "an unknown time";
    return FormatLocal(info.st_mtime, "%Y-%m-%d %H:%M:%S");
}

std::optional<fs::path> SetAside(const fs::path& file, std::string& problem) {
    const std::string base = file.string() + ".unreadable-" + TimeStamp();
    fs::path kept = base;
    // The stamp counts whole seconds, so two calls within one second start from the same name: the
    // second gets "-2", a third "-3". Companions are checked too, since a rename would silently
    // replace them.
    for (int counter = 2; Occupied(kept) || CompanionsOccupied(kept); ++counter)
        kept = base + "-" + std::to_string(counter);
    std::error_code ec;
    if (Occupied(file)) {
        fs::rename(file, kept, ec);
        if (ec) {
            problem = ec.message();
            return std::nullopt;
        }
    }
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!Occupied(companion)) continue;
        // The suffix goes after the whole new name, so SQLite still finds the companions beside
        // the moved file.
        fs::rename(companion, WithSuffix(kept, suffix), ec);
        if (ec) {
            problem = ec.message();
            return std::nullopt;
        }
    }
    return kept;
}

std::optional<std::string> RemoveWithCompanions(const fs::path& file) {
    std::error_code ec;
    // Removing a file that is not there is no error, so missing companions do not stop the loop.
    fs::remove(file, ec);
    if (ec) return ec.message();
    for (const char* suffix : kCompanionSuffixes) {
        fs::remove(WithSuffix(file, suffix), ec);
        if (ec) return ec.message();
    }
    return std::nullopt;
}

std::optional<std::string> SyncFile(const fs::path& file) {
    if (auto problem = SyncPath(file, O_RDONLY)) return problem;
    return SyncFolderOf(file);
}

std::optional<std::string> MoveInto(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A rename works only within one file system and replaces what is at the target in one step.
    // The bytes of from are not synced here, so the caller must see to that first.
    fs::rename(from, to, ec);
    if (ec) return ec.message();
    return SyncFolderOf(to);
}

std::optional<std::string> CopyInto(const fs::path& from, const fs::path& to) {
    const fs::path fresh = WithSuffix(to, ".new");
    std::error_code ec;
    // Overwriting lets a leftover from an interrupted copy be reused.
    fs::copy_file(from, fresh, fs::copy_options::overwrite_existing, ec);
    if (ec) return ec.message();
    // Synced before the rename, or a power cut could leave the final name on incomplete bytes.
    if (auto problem = SyncFile(fresh)) return problem;
    return MoveInto(fresh, to);
}

}  // namespace platform::file_moves
