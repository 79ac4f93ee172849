// What database events cost the committing process: single-element commits
// with nobody listening and with one listener in another process, a batch
// under one lock, and how soon the listener has everything. Needs rpcbind.
//   events_bench [COMMITS]      (default 2000)
#include <poll.h>
#include <sys/wait.h>
#include <tavix.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "otkdb.h"
#include "otkdb_listeners.h"

namespace {

constexpr int kDefaultCommits = 2000;
constexpr unsigned long kProcedure = 23;
constexpr int kListenerPatienceSeconds = 60;

// The fork gives the listener its own copy. The parent's stays 0, which is why the count has to
// come back through the pipe.
int changes_heard = 0;

// Counts the string items in a message, not the messages, because one message of a batch carries
// many changes. The loop fetches until no item is left; items of other types are passed over.
void count_changes(unsigned, char *, char *, char *, unsigned, timeval, unsigned) {
  Tavix_data data;
  while (tavix_fetch_data(&data))
    if (data.type == TAVIX_TYPE_STRING) ++changes_heard;
}

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "events_bench: %s (otk_error %d, %s)\n", what, otk_error, tavix_sperror());
  std::exit(1);
}

double seconds(const std::function<void()> &work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Commits on its own when no lock is held; between otkdb_lock and otkdb_unlock it becomes part of
// the batch. Callers give each run its own name prefix, so no element is added twice to a
// database.
void add(const std::string &name) {
  otkdb_buffer buf;
  if (!otkdb_init_buffer(name.c_str(), "component.PC", buf) || !otkdb_add_to_view(buf, "bench", 10, 10, 0, 0, 0) ||
      !otkdb_add(buf))
    fail("an add failed");
}

// The listener: registers, says so on `ready`, and serves until it has
// heard `expected` changes; then writes how many on `ready` and goes.
[[noreturn]] void serve_as_listener(int expected, int ready) {
  if (!otkdb_open()) fail("the listener cannot open the database");
  unsigned long program = TAVIX_ANY, version = TAVIX_ANY;
  unsigned long number = tavix_register_callback(count_changes, &program, &version, TAVIX_SERVICE_EVENTS, kProcedure);
  timeval timeout{30, 0};
  if (!number || !tavix_register_rendez("localhost", "localhost", number, TAVIX_SERVICE_EVENTS,
                                        TAVIX_DB_EVENT_PROGRAM, TAVIX_DB_EVENT_VERSION, &timeout))
    fail("the listener cannot register");
  // Sent only after the registration has succeeded: the parent blocks on this byte, so none of its
  // commits can come before the listener is known.
  char byte = 'r';
  (void)!write(ready, &byte, 1);
  // The clock starts at registration, so the parent's commits in the quiet database use up part of
  // this time too.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kListenerPatienceSeconds);
  while (changes_heard < expected && std::chrono::steady_clock::now() < limit) {
    // Inside the loop this name hides the pipe descriptor; the write after the loop uses the
    // descriptor again. The 100 ms limit on poll lets the loop check its deadline even when no
    // event comes.
    std::vector<pollfd> ready = tavix_service_descriptors();
    poll(ready.data(), ready.size(), 100);
    tavix_serve(ready);
  }
  (void)!write(ready, &changes_heard, sizeof changes_heard);
  tavix_unregister_rendez("localhost", "localhost", number, TAVIX_SERVICE_EVENTS, TAVIX_DB_EVENT_PROGRAM,
                          TAVIX_DB_EVENT_VERSION, &timeout);
  tavix_unregister_callback(number, TAVIX_SERVICE_EVENTS);
  // Leaves without running the exit handlers or flushing the output buffers inherited from the
  // parent.
  _exit(0);
}

}  // namespace

int main(int argc, char **argv) {
  int commits = argc > 1 ? std::atoi(argv[1]) : kDefaultCommits;
  if (commits <= 0) {
    std::fprintf(stderr, "usage: events_bench [COMMITS]\n");
    return 2;
  }
  char pattern[] = "/tmp/events_bench_XXXXXX";
  if (!mkdtemp(pattern)) fail("no scratch folder");
  setenv("OTK_DATABASE_DIR", pattern, 1);

  // The listener is forked before this process opens the database.
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) fail("no pipe");
  // Only the "each" and "batch" runs reach the listener's database, so 2000 commits make 4000
  // changes; the quiet run is not counted.
  const int expected = 2 * commits;
  pid_t listener = fork();
  if (listener == 0) serve_as_listener(expected, pipe_ends[1]);
  char byte = 0;
  if (read(pipe_ends[0], &byte, 1) != 1) fail("the listener did not start");
  if (!otkdb_open()) fail("cannot open the database");
  if (otkdb_count_listeners() != 1) fail("the listener is not registered");

  // Without listeners: a database of its own next to the first.
  std::string quiet = std::string(pattern) + "/quiet";
  // The variable is set before otkdb_open, which then opens that folder. Lying inside the first
  // folder, the quiet database goes with it in the final removal.
  setenv("OTK_DATABASE_DIR", quiet.c_str(), 1);
  if (!otkdb_open()) fail("cannot open the quiet database");
  double alone = seconds([&] {
    for (int i = 0; i < commits; ++i) add("quiet-" + std::to_string(i));
  });

  setenv("OTK_DATABASE_DIR", pattern, 1);
  if (!otkdb_open()) fail("cannot open the database again");
  double heard_each = seconds([&] {
    for (int i = 0; i < commits; ++i) add("each-" + std::to_string(i));
  });
  double heard_batch = seconds([&] {
    if (!otkdb_lock(1, 0)) fail("no lock");
    for (int i = 0; i < commits; ++i) add("batch-" + std::to_string(i));
    if (!otkdb_unlock()) fail("the batch did not commit");
  });
  int heard = 0;
  // Starts once the batch has committed and ends with the listener's report, so it shows how far
  // the listener lagged behind, not the whole delivery time.
  double delivered = seconds([&] {
    if (read(pipe_ends[0], &heard, sizeof heard) != sizeof heard) fail("the listener did not answer");
  });
  // The listener still unregisters after reporting; waiting for its end keeps the folder in place
  // until it is done.
  waitpid(listener, nullptr, 0);

  std::printf("commits with nobody listening: %8.0f a second (%.1f us each)\n", commits / alone,
              1e6 * alone / commits);
  std::printf("commits with one listener:     %8.0f a second (%.1f us each)\n", commits / heard_each,
              1e6 * heard_each / commits);
  // The message count is worked out, not measured: 256 changes to a message, rounded up, so 2000
  // adds give 2255 / 256 = 8.
  std::printf("a batch of %d adds, one listener: %.3f s, sent as %d messages\n", commits, heard_batch,
              (commits + 255) / 256);
  std::printf("changes the listener heard: %d of %d (the last %.3f s after the batch committed)\n", heard, expected,
              delivered);
  std::filesystem::remove_all(pattern);
  return heard == expected ? 0 : 1;
}
