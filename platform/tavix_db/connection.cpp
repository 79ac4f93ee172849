#include "connection.h"

#include "otkdb_limits.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

namespace otkdb {
namespace {

// Made on first use and destroyed at process exit, which closes a database still open.
std::unique_ptr<Connection> &current_connection() {
  static std::unique_ptr<Connection> connection;
  return connection;
}

// Counted by the fork handler, so the check costs no system call.
unsigned long &forks_passed() {
  static unsigned long count = 0;
  return count;
}

// Inherited connections set aside in this process, most recent first. A
// plain pointer that nothing destroys: no exit handler reaches them.
Connection *&set_aside_head() {
  static Connection *head = nullptr;
  return head;
}

// Registered as the first connection is made, so no fork passes one unseen.
bool watching_forks() {
  static const bool watching = pthread_atfork(nullptr, nullptr, &Connection::set_aside_in_child) == 0;
  return watching;
}

// The shared wal-index of a WAL database is mapped in pages of this size.
constexpr std::size_t kWalIndexPageBytes = 32768;

// Replaces this process's mappings of the shared wal-index by private
// copies. The move over the shared mapping either happens whole or not at
// all, so a failure leaves the mappings as they were.
bool privatize_wal_index(sqlite3 *db) {
  sqlite3_file *file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods || file->pMethods->iVersion < 2)
    return false;
  for (int page = 0;; ++page) {
    volatile void *shared = nullptr;
    if (file->pMethods->xShmMap(file, page, kWalIndexPageBytes, 0, &shared) != SQLITE_OK) return false;
    if (!shared) return true;
    void *at = const_cast<void *>(shared);
    void *copy = mmap(nullptr, kWalIndexPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED) return false;
    std::memcpy(copy, at, kWalIndexPageBytes);
    if (mremap(copy, kWalIndexPageBytes, kWalIndexPageBytes, MREMAP_MAYMOVE | MREMAP_FIXED, at) == MAP_FAILED) {
      munmap(copy, kWalIndexPageBytes);
      return false;
    }
  }
}

// One table per thing an element has; `place` keeps the buffer's order.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS elements (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name BLOB NOT NULL UNIQUE,
  type BLOB,
  red INTEGER, green INTEGER, blue INTEGER);
CREATE TABLE IF NOT EXISTS properties (
  element INTEGER NOT NULL, place INTEGER NOT NULL, name BLOB NOT NULL, value BLOB NOT NULL,
  PRIMARY KEY (element, place)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS agents (
  element INTEGER NOT NULL, place INTEGER NOT NULL, name BLOB NOT NULL, proxy BLOB,
  PRIMARY KEY (element, place)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS positions (
  element INTEGER NOT NULL, place INTEGER NOT NULL, view BLOB NOT NULL,
  x INTEGER NOT NULL, y INTEGER NOT NULL, z INTEGER NOT NULL,
  x1 INTEGER NOT NULL, y1 INTEGER NOT NULL,
  PRIMARY KEY (element, place)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS positions_by_view ON positions (view, element);
CREATE TABLE IF NOT EXISTS connections (
  element INTEGER NOT NULL, place INTEGER NOT NULL, name BLOB NOT NULL,
  PRIMARY KEY (element, place)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS changes (
  sequence INTEGER PRIMARY KEY AUTOINCREMENT,
  name BLOB NOT NULL,
  kind TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS listeners (
  host BLOB NOT NULL, program INTEGER NOT NULL, version INTEGER NOT NULL,
  procedure INTEGER NOT NULL, pid INTEGER NOT NULL,
  told INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (host, program, version));
)sql";

// `told` counts the messages addressed to a listener; a database made before
// it was counted gets the column.
constexpr const char *kToldColumn = "ALTER TABLE listeners ADD COLUMN told INTEGER NOT NULL DEFAULT 0";

constexpr const char *kStatements[] = {
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
    "SELECT id, type, red, green, blue FROM elements WHERE name = ?",
    "INSERT INTO elements (name, type, red, green, blue) VALUES (?, ?, ?, ?, ?)",
    "UPDATE elements SET type = ?, red = ?, green = ?, blue = ? WHERE id = ?",
    "DELETE FROM elements WHERE id = ?",
    "INSERT INTO properties (element, place, name, value) VALUES (?, ?, ?, ?)",
    "SELECT name, value FROM properties WHERE element = ? ORDER BY place",
    "DELETE FROM properties WHERE element = ?",
    "INSERT INTO agents (element, place, name, proxy) VALUES (?, ?, ?, ?)",
    "SELECT name, proxy FROM agents WHERE element = ? ORDER BY place",
    "DELETE FROM agents WHERE element = ?",
    "INSERT INTO positions (element, place, view, x, y, z, x1, y1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT view, x, y, z, x1, y1 FROM positions WHERE element = ? ORDER BY place",
    "DELETE FROM positions WHERE element = ?",
    "INSERT INTO connections (element, place, name) VALUES (?, ?, ?)",
    "SELECT name FROM connections WHERE element = ? ORDER BY place",
    "DELETE FROM connections WHERE element = ?",
    "INSERT INTO changes (name, kind) VALUES (?, ?)",
    "SELECT name FROM elements ORDER BY id",
    "SELECT e.name FROM positions p JOIN elements e ON e.id = p.element WHERE p.view = ? ORDER BY e.id",
    "SELECT e.id, e.name, e.type, e.red, e.green, e.blue FROM positions v JOIN elements e ON e.id = v.element "
    "WHERE v.view = ? ORDER BY v.element",
    "SELECT v.element, t.name, t.value FROM positions v JOIN properties t ON t.element = v.element "
    "WHERE v.view = ? ORDER BY v.element, t.place",
    "SELECT v.element, t.name, t.proxy FROM positions v JOIN agents t ON t.element = v.element "
    "WHERE v.view = ? ORDER BY v.element, t.place",
    "SELECT v.element, t.view, t.x, t.y, t.z, t.x1, t.y1 FROM positions v JOIN positions t "
    "ON t.element = v.element WHERE v.view = ? ORDER BY v.element, t.place",
    "SELECT v.element, t.name FROM positions v JOIN connections t ON t.element = v.element "
    "WHERE v.view = ? ORDER BY v.element, t.place",
    "SELECT sequence, name, kind FROM changes WHERE sequence > ? ORDER BY sequence LIMIT 1",
    "SELECT ifnull(max(sequence), 0) FROM changes",
    "PRAGMA data_version",
    "INSERT INTO listeners (host, program, version, procedure, pid) VALUES (?, ?, ?, ?, ?) "
    "ON CONFLICT (host, program, version) DO UPDATE SET procedure = excluded.procedure, pid = excluded.pid",
    "DELETE FROM listeners WHERE host = ? AND program = ? AND version = ?",
    "SELECT host, program, version, procedure, pid FROM listeners ORDER BY rowid",
    "SELECT count(*) FROM listeners",
    "UPDATE listeners SET told = told + ? WHERE host = ? AND program = ? AND version = ? RETURNING told",
    "SELECT told FROM listeners WHERE host = ? AND program = ? AND version = ?",
};
static_assert(std::size(kStatements) == static_cast<std::size_t>(Sql::Count));

bool has_schema(sqlite3 *db) {
  Statement probe(db, "SELECT 1 FROM pragma_table_info('listeners') WHERE name = 'told'");
  StatementUse use(probe);
  return probe.prepared() && use.step() == SQLITE_ROW;
}

// The probe names the column added last, so that a database made before it
// gets it on its next opening.
// Opening a database that is there takes no write lock, so it never waits
// for another process's batch.
bool create_schema(sqlite3 *db) {
  if (has_schema(db)) return true;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool created = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (created && !has_schema(db)) created = sqlite3_exec(db, kToldColumn, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (created) {
    Statement root(db, "INSERT OR IGNORE INTO elements (name, type) VALUES (?, ?)");
    StatementUse use(root);
    created = root.prepared() && use.bind(kRootViewName).bind(kRootViewType).run();
  }
  const char *end = created ? "COMMIT" : "ROLLBACK";
  return sqlite3_exec(db, end, nullptr, nullptr, nullptr) == SQLITE_OK && created;
}

}  // namespace

unsigned long fork_generation() { return watching_forks() ? forks_passed() : 0; }

Connection *Connection::current() {
  std::string inherited = hand_off_inherited();
  if (!inherited.empty()) open_current(inherited);
  follow_file_at_path(current_connection());
  return current_connection().get();
}

bool Connection::open_current(const std::string &dir) {
  hand_off_inherited();
  std::unique_ptr<Connection> &connection = current_connection();
  if (connection && (connection->dir_ == dir || connection->lock_depth_ > 0 || connection->read_depth_ > 0)) return true;
  std::unique_ptr<Connection> opened = open_at(dir);
  if (!opened) return false;
  connection = std::move(opened);
  return true;
}

std::unique_ptr<Connection> Connection::open_at(const std::string &dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return nullptr;
  std::string path = dir + "/" + kDatabaseFileName;
  sqlite3 *db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<Connection> opened(new Connection(db, dir));
  // WAL: readers never wait on the writer, and a killed writer's
  // uncommitted frames are ignored when the database is opened again.
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                   nullptr) != SQLITE_OK)
    return nullptr;
  if (!create_schema(db) || !opened->prepare() || !opened->note_file_identity()) return nullptr;
  return opened;
}

Connection::Connection(sqlite3 *db, std::string dir)
    : db_(db), dir_(std::move(dir)) {
  watching_forks();
  sqlite3_busy_handler(db, &Connection::on_busy, this);
  sqlite3_commit_hook(db, &Connection::on_commit, this);
}

// Runs in the child only, before fork returns there: taking the connection
// out of its slot is all it does, so it runs no statement and makes no call
// that another thread of the parent could have left half done.
void Connection::set_aside_in_child() {
  ++forks_passed();
  Connection *inherited = current_connection().release();
  if (!inherited) return;
  inherited->hand_off_due_ = true;
  inherited->next_set_aside_ = set_aside_head();
  set_aside_head() = inherited;
}

// SQLite keeps one record of each file's locks per process, and a child
// inherits its parent's: while the inherited connection is open, the locks
// it claims for the parent stand in the way of the child's own connection.
// Closing it as it is would roll back the parent's open batch in the memory
// the two share, and could checkpoint or remove the parent's log; with a
// private copy of that memory and no checkpoint, closing touches nothing
// but the child's own descriptors. Only the last connection set aside can
// be due: a new one is opened only after it was handed off.
std::string Connection::hand_off_inherited() {
  Connection *inherited = set_aside_head();
  if (!inherited || !inherited->hand_off_due_) return {};
  inherited->hand_off_due_ = false;
  std::string dir = inherited->dir_;
  if (inherited->detach_from_parent()) {
    set_aside_head() = inherited->next_set_aside_;
    delete inherited;
  }
  return dir;
}

bool Connection::detach_from_parent() {
  return sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
         privatize_wal_index(db_);
}

Connection::~Connection() {
  // Statements must be finalised first: sqlite3_close refuses with SQLITE_BUSY while one remains,
  // and the members themselves are destroyed only after this body.
  for (Statement &statement : statements_) statement = Statement();
  sqlite3_close(db_);
}

bool Connection::prepare() {
  for (std::size_t i = 0; i < statements_.size(); ++i) {
    statements_[i] = Statement(db_, kStatements[i]);
    if (!statements_[i].prepared()) return false;
  }
  return true;
}

// For statements without rows, such as BEGIN and COMMIT: SQLITE_DONE becomes SQLITE_OK, so callers
// compare with one value, and other results pass through.
int Connection::execute(Sql sql) {
  StatementUse use(statement(sql));
  int result = use.step();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Inside the write lock or a read snapshot no other commit can show, so
// one check lasts until the transaction ends.
ElementCache *Connection::revalidated_cache() {
  if (cache_checked_in_transaction_ && !in_autocommit()) return &cache_;
  StatementUse use(statement(Sql::DataVersion));
  if (use.step() != SQLITE_ROW) return nullptr;
  cache_.revalidate(use.integer(0));
  cache_checked_in_transaction_ = lock_depth_ > 0 || read_depth_ > 0;
  return &cache_;
}

// Nothing commits while the lock is held but its outermost unlock: once
// SQLite has ended the lock's transaction, a write would commit on its own.
int Connection::on_commit(void *self) { return static_cast<Connection *>(self)->lock_depth_ > 0; }

int Connection::on_busy(void *self, int attempts) {
  auto *connection = static_cast<Connection *>(self);
  auto now = std::chrono::steady_clock::now();
  // SQLite counts from 0 for each new wait on a lock, so the patience starts afresh instead of
  // running on from an earlier wait.
  if (attempts == 0) connection->wait_started_ = now;
  switch (connection->lock_wait_) {
    case LockWait::Never:
      return 0;
    case LockWait::Bounded:
      // Returning 0 makes the waiting statement fail with SQLITE_BUSY; returning 1 tries the lock
      // again. The time is checked before the sleep, so a wait can pass the limit by about one
      // sleep.
      if (now - connection->wait_started_ >= std::chrono::seconds(kLockPatienceSeconds)) return 0;
      break;
    case LockWait::Forever:
      break;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(kLockRetryMicroseconds));
  return 1;
}

}  // namespace otkdb
