#include "store/last_good_copies.h"

#include <system_error>

#include "store/file_moves.h"
#include "store/profile_format.h"
#include "store/sqlite_access.h"

namespace platform {

namespace fs = std::filesystem;
using namespace platform::sqlite;

LastGoodCopies::LastGoodCopies(const fs::path& profile)
    : places_{file_moves::WithSuffix(profile, ".last-good-1"),
              file_moves::WithSuffix(profile, ".last-good-2")} {}

std::optional<std::string> LastGoodCopies::Keep(sqlite3* db) const {
    const fs::path fresh = file_moves::WithSuffix(places_.front(), ".new");
    if (auto problem = file_moves::RemoveWithCompanions(fresh)) return problem;
    try {
        // A copy of one committed state, in a single file without any journal beside it.
        const std::string target = fresh.string();  // bound without a copy: must outlive the step
        Statement copy = Prepare(db, "VACUUM INTO ?1");
        BindText(db, copy.get(), 1, target);
        StepToDone(db, copy.get());
    } catch (const SqlError& error) {
        file_moves::RemoveWithCompanions(fresh);
        return std::string(error.what());
    }
    // Not synced: a copy lost to a power cut is only a copy, and a damaged one is found and passed
    // over when it is needed. Syncing at every start would cost more than it keeps.
    std::error_code ec;
    for (std::size_t older = places_.size() - 1; older > 0; --older) {
        if (!file_moves::Occupied(places_[older - 1])) continue;
        fs::rename(places_[older - 1], places_[older], ec);
        if (ec) return ec.message();
    }
    fs::rename(fresh, places_.front(), ec);
    if (ec) return ec.message();
    return std::nullopt;
}

void LastGoodCopies::Restore(const fs::path& place, const fs::path& profile) const {
    {
        Database copy = ConnectReadOnly(place);
        profile_format::ReadProfile(copy.get());
    }
    if (auto problem = file_moves::CopyInto(place, profile))
        throw SqlError(SQLITE_CANTOPEN, "it could not be copied back: " + *problem);
}

}  // namespace platform
