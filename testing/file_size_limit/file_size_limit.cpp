// Runs a program as on a disk that is full beyond a given file size: its
// writes past that size fail (EFBIG) instead of ending it with a signal.
// Usage: file_size_limit BYTES PROGRAM [ARGUMENTS...]
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  char *end = nullptr;
  errno = 0;
  unsigned long long bytes = argc >= 3 ? std::strtoull(argv[1], &end, 10) : 0;
  if (argc < 3 || end == argv[1] || *end || errno) {
    std::fprintf(stderr, "usage: %s BYTES PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  // An ignored signal stays ignored across exec.
  if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    std::perror("file_size_limit");
    return 2;
  }
  execv(argv[2], argv + 2);
  std::perror(argv[2]);
  return 127;
}
