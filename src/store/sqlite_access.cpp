#include "store/sqlite_access.h"

#include <cctype>
#include <system_error>
#include <variant>

namespace platform::sqlite {

namespace {

// Another copy of the game may hold the file for a moment while it saves.
constexpr int kBusyTimeoutMs = 5000;

// A path as the file part of a "file:" address: everything but plain letters, digits and the
// separators is written as %XX, so a '?' or '#' in a folder name stays part of the path.
std::string FileAddress(const std::filesystem::path& file, const char* query) {
    std::string address = "file:";
    static const char kHex[] = "0123456789ABCDEF";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 0xf];
        }
    }
    return address + query;
}

}  // namespace

bool SqlError::MeansUnreadable() const {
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

void Fail(sqlite3* db, int code) {
    throw SqlError(code, sqlite3_errmsg(db));
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) Fail(db, rc);
    return statement;
}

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

Database Connect(const std::string& file, int flags) {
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

Database ConnectReadOnly(const std::filesystem::path& file) {
    // Without a journal holding saves the main file has not taken yet, the file alone is read and
    // nothing is made beside it: a journal index made now would be as unwritable as the file.
    std::error_code ec;
    const auto journal = std::filesystem::file_size(file.string() + "-wal", ec);
    if (!ec && journal > 0) {
        Database db = Connect(FileAddress(file, "?mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
            SQLITE_OK)
            return db;
    }
    // A journal in a folder that cannot be written has no room for its index; read as it stands,
    // the main file still holds every save that reached it.
    return Connect(FileAddress(file, "?mode=ro&immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

}  // namespace platform::sqlite
