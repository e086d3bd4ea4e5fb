#pragma once
// How a profile lies in its SQLite file: the table of keys and values that players and tools can
// read as they always could, and beside it a checksum over every stored value, so a value changed
// on disk behind the game's back is found at the next open. Used only inside the store.

#include <sqlite3.h>

#include <string>

#include "store/store_values.h"

namespace platform::profile_format {

// Version 1 held the values only; version 2 added their checksum. Both are read; a version-1
// file gets its checksum at its first open for writing.
constexpr long long kFirstVersion = 1;
constexpr long long kVersion = 2;

struct ReadResult {
    StoredValues values;
    long long version = kVersion;
};

// Every value of a profile file, which must be a profile of this game, of a version it knows,
// intact, and holding the values its checksum was made over; throws sqlite::SqlError otherwise.
ReadResult ReadProfile(sqlite3* db);

// The tables and marks of a profile holding nothing, made in one transaction.
void CreateTables(sqlite3* db);

// Journal set-up for saving, and the checksum added to a file of the first version.
void PrepareForWriting(sqlite3* db, long long version);

// Sets the checksum to the values in the file as they are now: inside the transaction that
// changed them, so the two are always saved together.
void WriteChecksum(sqlite3* db);

// The checksum of a set of values: the same values give the same text, whatever their order.
std::string Checksum(const StoredValues& values);

}  // namespace platform::profile_format
