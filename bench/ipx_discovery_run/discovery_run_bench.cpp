// The whole road of one discovery run on generated exports of size N: the
// sample export agent serves the export on loopback, one start job asks it,
// and the reply goes through the object map into a fresh database. Prints
// seconds, elements written per second and peak memory.
//
//   ipx_discovery_run_bench [shape] [N ...]
//
// Shapes: "machines" (default; N machines over many networks, default sizes
// 1000 10000), "relations" (one box, then N statements each relating a port
// to it; default 5000 20000) and "group" (one group of N boxes; default
// 12500 50000).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "export_generator.h"
#include "global.h"
#include "ipx_results.h"
#include "scheduler_engine.h"

namespace {

constexpr const char *kAgentAddress = "127.0.28.90";

struct Shape {
  std::string_view name;
  bool (*write)(const std::string &path, int size);
  std::vector<int> defaultSizes;
};

const Shape kShapes[] = {
    {"machines", WriteGeneratedExport, {1000, 10000}},
    {"relations", WriteRelationsToOneBox, {5000, 20000}},
    {"group", WriteGroupOfBoxes, {12500, 50000}},
};

// The number of elements the database holds, from the dump tool's listing.
long count_elements(const std::string &dump_tool) {
  std::string command = dump_tool + " dump | grep -c '^element'";
  FILE *pipe = popen(command.c_str(), "r");
  long count = 0;
  if (pipe != nullptr && std::fscanf(pipe, "%ld", &count) != 1) count = 0;
  if (pipe != nullptr) pclose(pipe);
  return count;
}

pid_t start_agent(const std::string &export_path) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t agent = fork();
  if (agent == 0) {
    dup2(ready[1], STDOUT_FILENO);
    close(ready[0]);
    close(ready[1]);
    execl(OTK_EXPORT_AGENT, OTK_EXPORT_AGENT, "--address", kAgentAddress, "--password", "bench", "--load",
          export_path.c_str(), "--count", "1", static_cast<char *>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  char line[64] = {};
  if (read(ready[0], line, sizeof line - 1) <= 0) agent = -1;
  close(ready[0]);
  return agent;
}

// One run of an export of `shape` and `size` in a child process of its own,
// so that the peak memory is that of one run.
void run_once(const Shape &shape, int size) {
  char pattern[] = "/tmp/otk_disc2_bench_XXXXXX";
  std::string root = mkdtemp(pattern);
  setenv("OTK_DATABASE_DIR", root.c_str(), 1);
  setenv("OTK_NAME", "bench", 1);
  std::filesystem::create_directories(root + "/db.bench");
  std::string export_path = root + "/export.exp";
  if (!shape.write(export_path, size)) {
    std::fprintf(stderr, "cannot write %s\n", export_path.c_str());
    return;
  }
  pid_t agent = start_agent(export_path);
  if (agent < 0) {
    std::fprintf(stderr, "the export agent did not start\n");
    return;
  }
  pid_t child = fork();
  if (child == 0) {
    int console = open("/dev/null", O_WRONLY);
    global.consolePipe[1] = console;
    ScheduledJob job("0:00", "0:00", "1/1/96", GeneralId{}, kMonthDayYear, kStartJobFlag);
    std::snprintf(job.gid.name, sizeof job.gid.name, "BENCH");
    std::snprintf(job.gid.ip, sizeof job.gid.ip, "%s", kAgentAddress);
    std::snprintf(job.gid.passwd, sizeof job.gid.passwd, "bench");
    std::snprintf(job.gid.op, sizeof job.gid.op, "load");
    auto start = std::chrono::steady_clock::now();
    int result = FireJob(job);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    long elements = count_elements(OTK_DUMP_TOOL);
    std::printf("N = %6d  result %d  %8.2f s  %7ld elements  %9.0f elements/s  peak %6.1f MB\n", size, result,
                seconds, elements, elements / seconds, usage.ru_maxrss / 1024.0);
    std::fflush(stdout);
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  kill(agent, SIGTERM);
  waitpid(agent, nullptr, 0);
  std::filesystem::remove_all(root);
}

}  // namespace

int main(int argc, char **argv) {
  const Shape *shape = &kShapes[0];
  int first = 1;
  for (const Shape &each : kShapes)
    if (argc > 1 && each.name == argv[1]) {
      shape = &each;
      first = 2;
    }
  std::vector<int> sizes;
  for (int i = first; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = shape->defaultSizes;
  std::printf("%s\n", std::string(shape->name).c_str());
  std::fflush(stdout);  // before the runs' child processes inherit it
  for (int boxes : sizes) run_once(*shape, boxes);
  return 0;
}
