// otk_export_agent: plays a NetWare Export Services agent on a loopback
// address for tests and the demo. It answers each connection's request line
// from scripted reply files, and can be told to answer with an error, say
// nothing, send slowly in small chunks, close early, or break the
// connection off with a reset.
//
//   otk_export_agent --address 127.0.0.N [--port P] [--password PW]
//                    [--load FILE] [--update FILE] [--error N] [--silent]
//                    [--chunk BYTES] [--delay MS] [--close-after BYTES]
//                    [--reset-after BYTES] [--requests FILE] [--count N]
//
// Once it listens it prints "ready PORT" on standard output. Each request is
// appended, byte for byte, to the --requests file. A request that is not a
// "load" or "update" line gets "error 4", a wrong password "error 5".
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char *kLoadPrefix = "load:topology data;none;1;0;";
constexpr const char *kUpdatePrefix = "update:topology data;none;1;";
constexpr std::size_t kLongestRequest = 1024;

struct Settings {
  std::string address;
  int port = 1486;
  std::optional<std::string> password;
  std::string loadFile, updateFile;
  std::optional<std::string> error;
  bool silent = false;
  std::size_t chunk = 0;
  int delayMs = 0;
  std::optional<std::size_t> closeAfter;
  std::optional<std::size_t> resetAfter;
  std::string requestsFile;
  int count = -1;
};

bool parse(int argc, char **argv, Settings &s) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--silent") {
      s.silent = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (option == "--address") s.address = value;
    else if (option == "--port") s.port = std::atoi(value.c_str());
    else if (option == "--password") s.password = value;
    else if (option == "--load") s.loadFile = value;
    else if (option == "--update") s.updateFile = value;
    else if (option == "--error") s.error = value;
    else if (option == "--chunk") s.chunk = std::strtoul(value.c_str(), nullptr, 10);
    else if (option == "--delay") s.delayMs = std::atoi(value.c_str());
    else if (option == "--close-after") s.closeAfter = std::strtoul(value.c_str(), nullptr, 10);
    else if (option == "--reset-after") s.resetAfter = std::strtoul(value.c_str(), nullptr, 10);
    else if (option == "--requests") s.requestsFile = value;
    else if (option == "--count") s.count = std::atoi(value.c_str());
    else return false;
  }
  return !s.address.empty();
}

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the request line, up to and including its NUL byte.
std::string readRequest(int fd) {
  std::string request;
  char c;
  while (request.size() < kLongestRequest && ::read(fd, &c, 1) == 1) {
    request += c;
    if (c == '\0') break;
  }
  return request;
}

bool startsWith(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }

// The reply that the request earns.
std::string replyFor(const Settings &s, const std::string &request) {
  if (s.error) return "error " + *s.error;
  const std::string ending("\r\n\0", 3);
  if (request.size() < ending.size() || request.compare(request.size() - 3, 3, ending) != 0) return "error 4";
  const std::string line = request.substr(0, request.size() - 3);
  std::string password, file;
  if (startsWith(line, kLoadPrefix)) {
    password = line.substr(std::strlen(kLoadPrefix));
    file = s.loadFile;
  } else if (startsWith(line, kUpdatePrefix)) {
    const std::string rest = line.substr(std::strlen(kUpdatePrefix));
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string::npos || semicolon == 0) return "error 4";
    password = rest.substr(semicolon + 1);
    file = s.updateFile.empty() ? s.loadFile : s.updateFile;
  } else {
    return "error 4";
  }
  if (s.password && password != *s.password) return "error 5";
  return readFile(file);
}

void send(int fd, const Settings &s, std::string reply) {
  for (const std::optional<std::size_t> &cut : {s.closeAfter, s.resetAfter})
    if (cut && reply.size() > *cut) reply.resize(*cut);
  const std::size_t chunk = s.chunk == 0 ? reply.size() : s.chunk;
  for (std::size_t sent = 0; sent < reply.size(); sent += chunk) {
    const std::size_t length = std::min(chunk, reply.size() - sent);
    if (::send(fd, reply.data() + sent, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) return;
    if (s.delayMs > 0) ::usleep(static_cast<useconds_t>(s.delayMs) * 1000);
  }
}

// Closing with a zero linger time sends a reset instead of the orderly end.
void breakOff(int fd) {
  const linger abort{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void serve(int client, const Settings &s) {
  const std::string request = readRequest(client);
  if (!s.requestsFile.empty()) std::ofstream(s.requestsFile, std::ios::binary | std::ios::app) << request;
  if (!s.silent) send(client, s, replyFor(s, request));
  if (s.resetAfter) breakOff(client);
  ::close(client);
}

}  // namespace

int main(int argc, char **argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    std::fprintf(stderr, "usage: otk_export_agent --address 127.0.0.N [options]\n");
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(settings.port));
  if (::inet_pton(AF_INET, settings.address.c_str(), &address.sin_addr) != 1 ||
      (ntohl(address.sin_addr.s_addr) >> 24) != 127) {
    std::fprintf(stderr, "otk_export_agent: %s is not a loopback address\n", settings.address.c_str());
    return 2;
  }
  if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(listener, 8) != 0) {
    std::perror("otk_export_agent: bind");
    return 1;
  }
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
  std::printf("ready %d\n", ntohs(address.sin_port));
  std::fflush(stdout);
  for (int served = 0; settings.count < 0 || served < settings.count; ++served) {
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    serve(client, settings);
  }
  ::close(listener);
  return 0;
}
