// The database file as the one at its path: a file removed, moved away or
// replaced while the process has it open is never written again. Outside
// any transaction the database is opened afresh at its path; inside the
// lock, writes are refused (see WriteScope) and the batch is not committed.
#include "connection.h"

#include "otkdb_limits.h"

#include <sys/stat.h>

#include <filesystem>
#include <unistd.h>

namespace otkdb {
namespace {

bool identity_of_path(const std::string &dir, dev_t *device, ino_t *inode) {
  struct stat st {};
  if (stat((dir + "/" + kDatabaseFileName).c_str(), &st) != 0) return false;
  *device = st.st_dev;
  *inode = st.st_ino;
  return true;
}

}  // namespace

// Right after the opening: the file at the path is the one just opened.
bool Connection::note_file_identity() { return identity_of_path(dir_, &file_device_, &file_inode_); }

bool Connection::file_at_path() const {
  dev_t device = 0;
  ino_t inode = 0;
  return identity_of_path(dir_, &device, &inode) && device == file_device_ && inode == file_inode_;
}

// A database that cannot be opened afresh, or whose folder is gone, keeps
// the old connection, whose writes then fail the same check. The old one closes without a checkpoint:
// SQLite would then remove its log by name, which may be the new file's.
void Connection::follow_file_at_path(std::unique_ptr<Connection> &connection) {
  if (!connection || connection->lock_depth_ > 0 || connection->read_depth_ > 0) return;
  if (connection->file_at_path() || !std::filesystem::is_directory(connection->dir_)) return;
  std::unique_ptr<Connection> opened = open_at(connection->dir_);
  if (!opened) return;
  sqlite3_db_config(connection->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  connection = std::move(opened);
}

}  // namespace otkdb
