/*
 * Reads a profile out of an open SQLite connection, lays down its tables, and keeps a checksum in
 * step with its values. Reading goes from the cheap marks of identity and version to SQLite's own
 * check, then the values, then the checksum worked out afresh from them. Writing takes the same
 * path through ReadValues and Checksum, so what is stored is made from what the file really holds.
 * The functions keep no state between calls; a failure leaves as an SqlError.
 */
#include "store/profile_format.h"

#include <climits>
#include <cstdint>
#include <string>
#include <variant>

#include "store/sqlite_access.h"

namespace platform::profile_format {

namespace {

using namespace platform::sqlite;

// Written into every profile file, so a database of some other program is never taken for one.
constexpr long long kApplicationId = 0x43427573;  // "CBus"

// 64-bit FNV-1a: cheap, and any one changed byte changes it. It finds damage and careless edits;
// it is no lock against someone who means to change their coins.
class Fnv1a {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    // Lowest byte first by shifting, so the result does not depend on the machine's byte order:
    // 258 is fed as 2, 1 and six zeros.
    void AddNumber(std::uint64_t number) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(number >> (8 * i));
        Add(bytes, sizeof bytes);
    }
    void AddText(const std::string& text) {
        AddNumber(text.size());  // the length first, so no two texts run together alike
        Add(text.data(), text.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

StoredValues ReadValues(sqlite3* db) {
    StoredValues values;
    Statement rows = Prepare(db, "SELECT key, value FROM profile_values");
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT)
            throw SqlError(SQLITE_MISMATCH, "a key is not text");
        std::string key = ColumnText(rows.get(), 0);
        switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER: {
                long long number = sqlite3_column_int64(rows.get(), 1);
                // Checked while still 64 bits wide, since the cast to int below would otherwise
                // change the number silently.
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
    // The loop also ends on an error; without this check a read broken off halfway would pass for
    // a smaller profile.
    if (rc != SQLITE_DONE) Fail(db, rc);
    return values;
}

void SetChecksum(sqlite3* db, const std::string& checksum) {
    Statement update = Prepare(db, "UPDATE profile_check SET checksum = ?1");
    BindText(db, update.get(), 1, checksum);
    StepToDone(db, update.get());
    // An UPDATE that matches no row still succeeds in SQLite, so the row count is what shows that
    // a checksum was really replaced.
    if (sqlite3_changes(db) != 1) throw SqlError(SQLITE_CORRUPT, "the profile has no checksum to update");
}

// Opens no transaction of its own: both callers hold one, so the table, its row and the version
// number are committed together.
void CreateChecksumTable(sqlite3* db, const std::string& checksum) {
    Execute(db, "CREATE TABLE profile_check (checksum TEXT NOT NULL)");
    Statement insert = Prepare(db, "INSERT INTO profile_check (checksum) VALUES (?1)");
    BindText(db, insert.get(), 1, checksum);
    StepToDone(db, insert.get());
    Execute(db, ("PRAGMA user_version = " + std::to_string(kVersion)).c_str());
}

}  // namespace

std::string Checksum(const StoredValues& values) {
    Fnv1a hash;
    hash.AddNumber(values.size());
    for (const auto& [key, value] : values) {  // a map: always in the order of the keys
        hash.AddText(key);
        if (const int* number = std::get_if<int>(&value)) {
            // The type goes in before the value, so the number 5 and the text "5" give different
            // input.
            hash.Add("i", 1);
            // Widened with its sign first: -1 becomes eight bytes of 0xff.
            hash.AddNumber(static_cast<std::uint64_t>(static_cast<std::int64_t>(*number)));
        } else {
            hash.Add("s", 1);
            hash.AddText(std::get<std::string>(value));
        }
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    const std::uint64_t value = hash.value();
    // The lowest four bits go to the last place, and leading zeros stay: 0x2f would give fourteen
    // zeros, then "2f".
    for (int i = 0; i < 16; ++i) text[static_cast<std::size_t>(15 - i)] = kHex[(value >> (4 * i)) & 0xf];
    return text;
}

ReadResult ReadProfile(sqlite3* db) {
    // SQLite opens an empty file as a database without tables, so that case is told apart before
    // the marks are looked at.
    if (QueryInt(db, "SELECT count(*) FROM sqlite_master") == 0)
        throw SqlError(SQLITE_NOTADB, "it holds no profile");
    ReadResult result;
    result.version = QueryInt(db, "PRAGMA user_version");
    if (QueryInt(db, "PRAGMA application_id") != kApplicationId || result.version < kFirstVersion ||
        result.version > kVersion)
        throw SqlError(SQLITE_FORMAT, "it is not a profile of this version of the game");
    if (QueryText(db, "PRAGMA quick_check") != "ok") throw SqlError(SQLITE_CORRUPT, "it is damaged");
    result.values = ReadValues(db);
    // A version 1 file has no profile_check table, and asking for it would fail.
    if (result.version >= 2) {
        if (QueryInt(db, "SELECT count(*) FROM profile_check") != 1)
            throw SqlError(SQLITE_CORRUPT, "its checksum is missing");
        if (QueryText(db, "SELECT checksum FROM profile_check") != Checksum(result.values))
            throw SqlError(SQLITE_CORRUPT, "its values do not match their checksum");
    }
    return result;
}

void CreateTables(sqlite3* db) {
    Execute(db, "BEGIN IMMEDIATE");
    Execute(db,
            "CREATE TABLE profile_values (key TEXT PRIMARY KEY NOT NULL, value NOT NULL "
            "CHECK (typeof(value) IN ('integer', 'text'))) WITHOUT ROWID");
    // Even an empty profile gets a real checksum, so ReadProfile accepts it straight away.
    CreateChecksumTable(db, Checksum({}));
    Execute(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    Execute(db, "COMMIT");
}

// Write-ahead journal with a full sync on every commit: a kill or power cut at any moment leaves the
// last committed flush.
void PrepareForWriting(sqlite3* db, long long version) {
    // Both settings come before BEGIN, because SQLite cannot switch to or from WAL inside a
    // transaction.
    Execute(db, "PRAGMA journal_mode = WAL");  // where WAL is impossible the rollback journal is just as safe
    Execute(db, "PRAGMA synchronous = FULL");
    if (version >= kVersion) return;
    Execute(db, "BEGIN IMMEDIATE");
    // Read under the write lock that BEGIN IMMEDIATE took, so no other connection can change a
    // value between the reading and the commit.
    CreateChecksumTable(db, Checksum(ReadValues(db)));
    Execute(db, "COMMIT");
}

// Reads the whole table again, so its cost grows with the profile and not with the change; on the
// same connection it sees changes not yet committed.
void WriteChecksum(sqlite3* db) {
    SetChecksum(db, Checksum(ReadValues(db)));
}

}  // namespace platform::profile_format
