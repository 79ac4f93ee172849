/*
 * Runs programs against a private /etc and starts kill agents for tests. run_with_etc forks a
 * child that overlays /etc in its own namespaces and execs the program, whose output lands in
 * memory files that the parent reads after it ends. KillAgent forks the agent program, waits for
 * its "program N" line and later reads back the file where the agent records kills. The other
 * public functions build activity record bytes, case names and program paths.
 */
#include "kill_harness.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kill_harness {

namespace {

constexpr const char *kNsswitch = "hosts: files\nrpc: files\n";
constexpr const char *kTestHostName = "killtest";

// The pointers aim into `strings`, which must outlive them unchanged; execv needs the closing
// null.
std::vector<char *> c_strings(std::vector<std::string> &strings) {
  std::vector<char *> pointers;
  for (std::string &text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  // The child wrote through the same open file, so the shared offset stands at the end of its
  // output until rewound.
  lseek(fd, 0, SEEK_SET);
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// Signals follow the shell's convention: death by SIGTERM (15) gives 128 + 15 = 143.
int exit_status(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

bool write_file(const std::filesystem::path &path, const std::string &content) {
  std::error_code ignored;
  // If the directory could not be made, opening the file below fails and the result is false.
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

// In the child: the private /etc, then the program. Exits 127 when the
// namespace cannot be made.
[[noreturn]] void exec_with_etc(const std::string &scratch, std::vector<std::string> argv,
                                const std::vector<EtcFile> &files) {
  // An overlay needs its upper and work directories on one filesystem; the tmpfs mounted on
  // `scratch` holds both.
  const std::string upper = scratch + "/upper";
  const std::string work = scratch + "/work";
  const std::string options = "lowerdir=/etc,upperdir=" + upper + ",workdir=" + work;
  // The order matters. Mounts are made private right after unsharing so that later ones do not
  // spread to the host, the tmpfs precedes the directories made in it, and the overlay precedes
  // any write to /etc, so the changes land in `upper` and the real /etc stays as it was.
  bool ready = unshare(CLONE_NEWNS | CLONE_NEWUTS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", scratch.c_str(), "tmpfs", 0, "mode=0700") == 0 &&
               mkdir(upper.c_str(), 0755) == 0 && mkdir(work.c_str(), 0700) == 0 &&
               mount("overlay", "/etc", "overlay", 0, options.c_str()) == 0 &&
               sethostname(kTestHostName, std::strlen(kTestHostName)) == 0 &&
               write_file("/etc/nsswitch.conf", kNsswitch);
  for (const EtcFile &file : files) ready = ready && write_file("/etc/" + file.path, file.content);
  if (!ready) {
    std::perror("run_with_etc");
    // _exit skips the exit handlers and stdio buffers inherited from the parent.
    _exit(127);
  }
  std::vector<char *> args = c_strings(argv);
  execv(args[0], args.data());
  std::perror(args[0]);
  _exit(127);
}

// Writes the word big-endian, with shifts of 24, 16, 8 and 0: 0x01020304 becomes the bytes 01 02
// 03 04. `bytes` must already reach offset + 4.
void put_word(std::string &bytes, size_t offset, uint32_t word) {
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(word >> (24 - 8 * i));
}

}  // namespace

std::string activity_record_bytes(const Record &record) {
  std::string bytes(32, '\0');
  put_word(bytes, 0, 0xdeadbeef);
  put_word(bytes, 4, record.seconds);
  put_word(bytes, 8, record.microseconds);
  put_word(bytes, 12, record.request);
  put_word(bytes, 16, 0xcafef00d);
  in_addr address{};
  inet_pton(AF_INET, record.address, &address);
  // inet_pton already gives network byte order, so the address is copied as it is, without
  // put_word.
  std::memcpy(&bytes[20], &address, sizeof address);
  put_word(bytes, 24, static_cast<uint32_t>(record.program));
  put_word(bytes, 28, record.version);
  return bytes;
}

// Each character that is not a letter or digit becomes one underscore, so "late, twice" gives
// "late__twice".
std::string case_name(const char *description) {
  std::string name = description;
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

std::string built_program(const std::string &relative_path) {
  return std::string(OTK_BINARY_DIR) + "/" + relative_path;
}

RunResult run_with_etc(const std::vector<std::string> &argv, const std::vector<EtcFile> &files,
                       const std::vector<std::string> &environment) {
  RunResult result;
  char scratch[] = "/tmp/otk_etc.XXXXXX";
  if (mkdtemp(scratch) == nullptr) return result;
  // The parent waits before it reads, so a full pipe could block the child for good; a memory file
  // has no reader to wait for.
  const int out = memfd_create("out", MFD_CLOEXEC);
  const int err = memfd_create("err", MFD_CLOEXEC);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // putenv keeps the pointer itself; the strings live in the child's copy of memory until exec.
    for (const std::string &entry : environment) putenv(const_cast<char *>(entry.c_str()));
    exec_with_etc(scratch, argv, files);
  }
  int wait_status = 0;
  if (pid > 0 && waitpid(pid, &wait_status, 0) == pid) result.status = exit_status(wait_status);
  result.out = read_all(out);
  result.err = read_all(err);
  close(out);
  close(err);
  // The tmpfs was mounted only in the child's namespace, so the directory is still empty here.
  rmdir(scratch);
  return result;
}

KillAgent::KillAgent(std::vector<std::string> arguments, Recording recording) {
  std::vector<std::string> argv{built_program("testing/kill_agent/kill_agent")};
  if (recording == Recording::On) {
    char record[] = "/tmp/kill_agent_record.XXXXXX";
    const int record_fd = mkstemp(record);
    if (record_fd < 0) return;
    // Only the unique path is needed, since the agent opens the file itself to append.
    close(record_fd);
    record_path_ = record;
    argv.insert(argv.end(), {"--record", record_path_});
  }
  int announce[2];
  if (pipe2(announce, O_CLOEXEC) != 0) return;
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(announce[1], STDOUT_FILENO);
    std::vector<char *> args = c_strings(argv);
    execv(args[0], args.data());
    _exit(127);
  }
  // Were this end left open, an agent that died before its announcement would leave the read below
  // waiting forever.
  close(announce[1]);
  FILE *announced = fdopen(announce[0], "r");
  if (announced == nullptr) return;
  // Blocks until the agent has registered and is listening, so the number can be used once the
  // constructor returns; 0 means none was announced.
  if (std::fscanf(announced, "program %lu", &program_) != 1) program_ = 0;
  std::fclose(announced);
}

KillAgent::~KillAgent() {
  if (pid_ > 0) {
    // On SIGTERM the agent leaves its loop and unregisters its program number; the wait lets that
    // finish before the record goes.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!record_path_.empty()) unlink(record_path_.c_str());
}

// The agent records a kill before answering it, so a caller that has its answer finds the line
// here. Without recording the path is empty and no lines come back.
std::vector<std::string> KillAgent::kills() const {
  std::vector<std::string> lines;
  std::ifstream in(record_path_);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace kill_harness
