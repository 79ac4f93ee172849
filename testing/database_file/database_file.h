// The database file as SQLite itself sees it, apart from the library: its
// integrity check, and a copy whose data pages are overwritten.
#pragma once

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

inline std::string database_file(const std::string &dir) { return dir + "/otk.db"; }

// "ok" for a sound database, else SQLite's first complaint.
inline std::string integrity_of(const std::string &dir) {
  sqlite3 *db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(database_file(dir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
      verdict = reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return verdict;
}

// What a corrupt copy has lost: every table, or the file's header too.
enum class Damage { Tables, Everything };

// Moves every committed change into the database file, then overwrites it
// with garbage: from the second page on, so the schema stays readable and
// every table does not, or the whole file. No process may have it open.
inline bool corrupt_database(const std::string &dir, Damage damage) {
  sqlite3 *db = nullptr;
  bool moved = sqlite3_open(database_file(dir).c_str(), &db) == SQLITE_OK &&
               sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  if (!moved) return false;
  constexpr std::size_t kPage = 4096;
  std::size_t from = damage == Damage::Tables ? kPage : 0;
  std::fstream file(database_file(dir), std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(0, std::ios::end);
  std::size_t size = static_cast<std::size_t>(file.tellg());
  if (size <= kPage) return false;
  std::vector<char> garbage(size - from, '\xa5');
  file.seekp(static_cast<std::streamoff>(from));
  file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  return static_cast<bool>(file.flush());
}
