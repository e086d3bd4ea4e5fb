#pragma once
// The few SQLite calls the file store makes, each failing with an SqlError that says why; used only
// inside the store.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "store/store_values.h"

namespace platform::sqlite {

// A failed SQLite call (or a check of ours on the file's content), with a reason for the log.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& reason) : std::runtime_error(reason), code_(code & 0xff) {}

    // The file holds something that is not a readable profile, as opposed to a file that could
    // not be reached at all (locked, no permission, I/O failure): only the former is set aside.
    bool MeansUnreadable() const;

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

[[noreturn]] void Fail(sqlite3* db, int code);

Statement Prepare(sqlite3* db, const char* sql);
// Runs a statement of fixed text; values from outside only ever reach SQLite as bound parameters.
void Execute(sqlite3* db, const char* sql);
long long QueryInt(sqlite3* db, const char* sql);
std::string QueryText(sqlite3* db, const char* sql);
std::string ColumnText(sqlite3_stmt* statement, int column);

void BindText(sqlite3* db, sqlite3_stmt* statement, int index, const std::string& text);
void BindValue(sqlite3* db, sqlite3_stmt* statement, int index, const StoredValue& value);
// Steps a statement that returns no rows, then makes it ready for the next bindings.
void StepToDone(sqlite3* db, sqlite3_stmt* statement);

// Opens the file with the given flags (or a "file:" address with SQLITE_OPEN_URI), waiting a
// while for another copy of the game that holds it.
Database Connect(const std::string& file, int flags);
// Opens an existing file for reading only, never writing beside it: the fallback where the file
// or its folder cannot be written.
Database ConnectReadOnly(const std::filesystem::path& file);

}  // namespace platform::sqlite
