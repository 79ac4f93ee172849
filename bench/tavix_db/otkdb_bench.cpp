// Adds, then reads, many elements through the library, and prints the rates
// beside the same rows inserted with plain SQLite in one transaction.
//   otkdb_bench [ELEMENTS]      (default 100000)
#include "otkdb.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

constexpr int kDefaultElements = 100000;
constexpr int kProperties = 10;
constexpr int kRuns = 3;
constexpr const char *kType = "component.IPX_PC";
constexpr const char *kView = "bench-view";

std::string element_name(int i) { return "PC-" + std::to_string(i); }
std::string property_name(int p) { return "Property" + std::to_string(p); }
// The number is different for each pair of element and property: element 3, property 4 gives
// "value 34".
std::string property_value(int i, int p) { return "value " + std::to_string(i * kProperties + p); }

// A failed call ends the program here, so callers only ever receive the time of work that
// succeeded.
double seconds(const std::function<bool()> &work) {
  auto start = std::chrono::steady_clock::now();
  if (!work()) {
    std::fprintf(stderr, "otkdb_bench: a call failed (otk_error %d)\n", otk_error);
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes no lock itself; the caller decides whether one lock covers a single element or the whole
// load. The properties and the position are collected in the buffer before the one otkdb_add. The
// position values must match those in insert_plain, or the two loads would no longer store the
// same rows.
bool add_element(int i) {
  otkdb_buffer buf;
  if (!otkdb_init_buffer(element_name(i).c_str(), kType, buf)) return false;
  for (int p = 0; p < kProperties; ++p)
    if (!otkdb_set_property(buf, property_name(p).c_str(), property_value(i, p).c_str()))
      return false;
  return otkdb_add_to_view(buf, kView, 10 * i, 20, -1, 0, 0) && otkdb_add(buf);
}

// A database of its own in a fresh folder below `top`, opened.
std::string fresh_database(const std::string &top, const char *name) {
  std::string dir = top + "/" + name;
  // The library finds its database through this variable, so it has to be set before the open.
  // Later library calls then work on this database until the next call of this function.
  setenv("OTK_DATABASE_DIR", dir.c_str(), 1);
  if (!otkdb_open()) {
    std::fprintf(stderr, "otkdb_bench: cannot open a database in %s\n", dir.c_str());
    std::exit(1);
  }
  return dir;
}

bool prepare(sqlite3 *db, const char *sql, sqlite3_stmt **statement) {
  return sqlite3_prepare_v2(db, sql, -1, statement, nullptr) == SQLITE_OK;
}

// The rows the library writes for one element: its own, its properties, its
// position and its change record, into the library's own tables.
bool insert_plain(const std::string &dir, int elements) {
  sqlite3 *db = nullptr;
  // The caller has already had the library open a database in this folder, so the tables named
  // below are expected to exist.
  if (sqlite3_open((dir + "/otk.db").c_str(), &db) != SQLITE_OK) return false;
  sqlite3_stmt *element, *property, *position, *change;
  // The statements are prepared once and reused for every row. BEGIN comes last, so one
  // transaction spans all the inserts.
  bool ok = prepare(db, "INSERT INTO elements (name, type) VALUES (?, ?)", &element) &&
            prepare(db, "INSERT INTO properties (element, place, name, value) VALUES (?, ?, ?, ?)",
                    &property) &&
            prepare(db,
                    "INSERT INTO positions (element, place, view, x, y, z, x1, y1) "
                    "VALUES (?, ?, ?, ?, 20, -1, 0, 0)",
                    &position) &&
            prepare(db, "INSERT INTO changes (name, kind) VALUES (?, 'created')", &change) &&
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  // An insert returns no rows, so SQLITE_DONE is its success. The reset is needed before the
  // statement can be bound and stepped again.
  auto run = [&](sqlite3_stmt *statement) {
    bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
  };
  for (int i = 0; ok && i < elements; ++i) {
    std::string name = element_name(i);
    // Text is bound as blobs. SQLITE_TRANSIENT makes SQLite copy the bytes of strings that live
    // for one pass only; SQLITE_STATIC skips the copy for constants that outlive the statement.
    sqlite3_bind_blob(element, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(element, 2, kType, static_cast<int>(std::strlen(kType)), SQLITE_STATIC);
    ok = run(element);
    // The row id must be read now, because each property insert below changes what
    // sqlite3_last_insert_rowid returns.
    sqlite3_int64 id = sqlite3_last_insert_rowid(db);
    for (int p = 0; ok && p < kProperties; ++p) {
      std::string key = property_name(p), value = property_value(i, p);
      sqlite3_bind_int64(property, 1, id);
      sqlite3_bind_int(property, 2, p);
      sqlite3_bind_blob(property, 3, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(property, 4, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT);
      ok = run(property);
    }
    sqlite3_bind_int64(position, 1, id);
    // The properties take places 0 to 9, so the position follows them at place 10.
    sqlite3_bind_int(position, 2, kProperties);
    sqlite3_bind_blob(position, 3, kView, static_cast<int>(std::strlen(kView)), SQLITE_STATIC);
    sqlite3_bind_int(position, 4, 10 * i);
    sqlite3_bind_blob(change, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    ok = ok && run(position) && run(change);
  }
  // After a failure there is no COMMIT, and closing the connection rolls the transaction back.
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // The statements are finalized before the close, since sqlite3_close refuses a connection that
  // still has some.
  for (sqlite3_stmt *statement : {element, property, position, change}) sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

// Zero stands for no time yet: best(0, 2.5) is 2.5, and best(2.5, 3.1) stays 2.5.
double best(double so_far, double time) { return so_far == 0 || time < so_far ? time : so_far; }

// The ratio appears only when a plain time is given; callers pass 0 to leave it out. A time of 3 s
// against a plain 2 s prints 1.50, so larger means slower than plain SQLite.
void print(const char *what, int elements, double time, double plain) {
  std::printf("%-40s %8.3f s %10.0f elements/s", what, time, elements / time);
  if (plain > 0) std::printf("   %5.2f x plain SQLite", time / plain);
  std::printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
  // atoi gives 0 for text that is not a number, which then ends in the usage message.
  int elements = argc > 1 ? std::atoi(argv[1]) : kDefaultElements;
  if (elements <= 0) {
    std::fprintf(stderr, "usage: otkdb_bench [ELEMENTS]\n");
    return 2;
  }
  char pattern[] = "/tmp/otkdb_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string top = pattern;

  // The shared machine is noisy: the two bulk loads take the best of a few
  // runs, each into a fresh database, taken in turn.
  double one_lock = 0, plain = 0, read_all = 0;
  for (int run = 0; run < kRuns; ++run) {
    std::string plain_dir = fresh_database(top, ("plain-" + std::to_string(run)).c_str());
    // Making the database is outside the timing, but opening the connection, preparing the
    // statements, the commit and the close are inside it.
    plain = best(plain, seconds([&] { return insert_plain(plain_dir, elements); }));
    fresh_database(top, ("one-lock-" + std::to_string(run)).c_str());
    // The unlock belongs to the timed work, and it is called even when an add has failed.
    one_lock = best(one_lock, seconds([&] {
                      bool ok = otkdb_lock(1, 0);
                      for (int i = 0; ok && i < elements; ++i) ok = add_element(i);
                      return otkdb_unlock() && ok;
                    }));
    // This reads the one-lock database opened just above, so it must stay after that load and
    // before the next fresh_database. Each successful read adds to the count, and the handle is
    // freed before the count is judged: 100000 elements must give 100001.
    read_all = best(read_all, seconds([&] {
                      void *handle = otkdb_enumerate_elements(nullptr, 0);
                      int read = 0;
                      otkdb_buffer buf;
                      while (const char *name = otkdb_get_next_element(handle))
                        read += otkdb_read(name, buf);
                      otkdb_free_enumeration_handle(handle);
                      return read == elements + 1;  // and the root view
                    }));
  }

  fresh_database(top, "lock-per-element");
  // Measured once, not as the best of several runs. A failed lock skips the add, the unlock is
  // still called, and the loop then stops.
  double lock_each = seconds([&] {
    bool ok = true;
    for (int i = 0; ok && i < elements; ++i) {
      ok = otkdb_lock(1, 0) && add_element(i);
      ok = otkdb_unlock() && ok;
    }
    return ok;
  });

  std::printf("%d elements, %d properties and one view position each (best of %d where noted)\n",
              elements, kProperties, kRuns);
  print("plain SQLite, one transaction (best)", elements, plain, 0);
  print("library, one lock for all (best)", elements, one_lock, plain);
  print("library, one lock per element", elements, lock_each, 0);
  print("library, read of every element (best)", elements, read_all, 0);
  std::filesystem::remove_all(top);
  return 0;
}
