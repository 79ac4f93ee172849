// Throughput and memory of the schema parsers on large generated schemas:
// vmr_parser as a program with its copy going to /dev/null, and the
// checker reader in process with no-op callbacks.  Prints its figures.
#include "otk_parser/checker.h"
#include "otk_parser/reader_output.h"
#include "otk_parser/schema_files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// One agent with its groups, element records and an instance, numbered n.
std::string schema_block(long n) {
  std::string k = std::to_string(n);
  return "agent agent" + k + " description \"Agent " + k + "\" serial 1 (\n"
         "  group system" + k + " description \"System data\" (\n"
         "    readonly string[32] sysName description \"Host name\"\n"
         "    rw int sysCount units \"items\"\n"
         "    counter packets\n"
         "  )\n"
         "  enum state ( 1 up 2 down )\n"
         ")\n"
         "record component.type" + k + " (\n"
         "    string[32]  name\n"
         "    int         ports\n"
         "    ipaddress   address  # where it answers\n"
         ")\n"
         "record connection.link" + k + " (\n"
         "    string[32]  Object1\n"
         "    string[32]  Object2 )\n"
         "record view.net" + k + " ( string[32] name\n"
         "    objectid oid )\n"
         "instance inst" + k + " ( ( \"a\" 1 ) ( b 2 ) )\n";
}

std::filesystem::path write_schema(const std::filesystem::path &dir, double megabytes) {
  auto path = dir / ("generated_" + std::to_string(static_cast<int>(megabytes)) + "mb.schema");
  std::ofstream out(path, std::ios::binary);
  const auto target = static_cast<long>(megabytes * kMegabyte);
  long written = 0;
  for (long n = 0; written < target; ++n) {
    std::string block = schema_block(n);
    out << block;
    written += static_cast<long>(block.size());
  }
  return path;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs vmr_parser on the file, its output to /dev/null; prints the rate and
// the child's peak resident size.
void bench_vmr_parser(const std::filesystem::path &schema) {
  double megabytes = static_cast<double>(std::filesystem::file_size(schema)) / kMegabyte;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd < 0 || dup2(null_fd, 1) < 0) _exit(127);
    execl(VMR_PARSER_PATH, "vmr_parser", schema.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  double seconds = seconds_since(start);
  std::printf("vmr_parser   %7.1f MB  %6.2f s  %7.1f MB/s  peak RSS %6.1f MB  exit %d\n", megabytes, seconds,
              megabytes / seconds, static_cast<double>(usage.ru_maxrss) / 1024.0,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

void discard(schema::OutputKind, const char *, size_t) {}

void bench_reader(const std::filesystem::path &schema) {
  double megabytes = static_cast<double>(std::filesystem::file_size(schema)) / kMegabyte;
  schema::set_output_sink(discard);
  auto start = std::chrono::steady_clock::now();
  int result = schema::db_load(schema.c_str(), checker::dbparse_schema);
  double seconds = seconds_since(start);
  schema::set_output_sink(nullptr);
  std::printf("reader       %7.1f MB  %6.2f s  %7.1f MB/s  result %d\n", megabytes, seconds, megabytes / seconds,
              result);
}

}  // namespace

int main(int argc, char **argv) {
  double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
  char pattern[] = "/tmp/schema_bench.XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::filesystem::path dir(pattern);
  // A tenth of the size as well, to show that memory does not grow with it.
  for (double size : {megabytes / 10.0, megabytes}) {
    auto schema = write_schema(dir, size);
    bench_vmr_parser(schema);
    bench_reader(schema);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
