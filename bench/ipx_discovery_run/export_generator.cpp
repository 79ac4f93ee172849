/*
 * Turns a size into tilde-tagged reply text with no randomness, so equal sizes give equal bytes.
 * write_reply opens the file, writes the shared head and hands the stream to a body, and the
 * public writers differ only in that body. In the machine export the networks come before the
 * boxes, since ports name the segments written with the networks. Identifiers are built from box,
 * port and network numbers alone, so one helper can name an object that another wrote without any
 * shared state.
 */
#include "export_generator.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kBoxesPerNetwork = 40;
constexpr int kRouterEvery = 25;  // a router joins network n and n + 1
constexpr int kServerEvery = 8;

struct FileClose {
  void operator()(FILE *file) const { std::fclose(file); }
};

std::string network_number(int network) {
  char number[16];
  std::snprintf(number, sizeof number, "%08X", 0x1000 + network);
  return number;
}

void write_network(FILE *out, int network) {
  std::string number = network_number(network);
  std::fprintf(out, "~S1add-object~Cnvl_network~IN%d\n~A0nNumber~Tipx-net-number~V%s\n"
                    "~A0nNumberProtocol~Tstring~VIPX\n~E\n", network, number.c_str());
  std::fprintf(out, "~S1add-rel~Cnvl_contain~Cnvl_world~IW1~Cnvl_network~IN%d\n~E\n", network);
  std::fprintf(out, "~S1add-object~Cnvl_segment~IS%d\n~E\n", network);
  std::fprintf(out, "~S1add-rel~Cnvl_contain~Cnvl_network~IN%d~Cnvl_segment~IS%d\n~E\n", network, network);
}

// One port of box `box` on `network`, with its link and network access points.
void write_port(FILE *out, int box, int port, int network) {
  char physical[16];
  // Twelve hex digits: 08, the box number as two 16-bit halves, then the port, so the address is
  // unique per port while ports stay below 256. Box 1000, port 1 gives 08000003E801.
  std::snprintf(physical, sizeof physical, "08%04X%04X%02X", box >> 16, box & 0xFFFF, port);
  std::string number = network_number(network);
  std::fprintf(out, "~S1add-object~Cnvl_lanport~IB%dP%d\n~A0physicalAddr~Tmac-addr~V%s\n~E\n", box, port, physical);
  std::fprintf(out, "~S1add-rel~Cnvl_contain~Cnvl_box~IB%d~Cnvl_lanport~IB%dP%d\n~E\n", box, box, port);
  std::fprintf(out, "~S1add-rel~Cnvl_connect~Cnvl_lanport~IB%dP%d~Cnvl_segment~IS%d\n~E\n", box, port, network);
  std::fprintf(out, "~S1add-object~Cnvl_lsap~IB%dA%d\n~A0frameType~Tstring~VETHERNET_802.2\n~E\n", box, port);
  std::fprintf(out, "~S1add-rel~Cnvl_contain~Cnvl_box~IB%d~Cnvl_lsap~IB%dA%d\n~E\n", box, box, port);
  std::fprintf(out, "~S1add-rel~Cnvl_bind~Cnvl_lsap~IB%dA%d~Cnvl_lanport~IB%dP%d\n~E\n", box, port, box, port);
  std::fprintf(out, "~S1add-object~Cnvl_nsap~IB%dN%d\n~A0networkAddr~Tipx-addr~V%s%s\n"
                    "~A0networkProtocol~Tstring~VIPX\n~E\n", box, port, number.c_str(), physical);
  std::fprintf(out, "~S1add-rel~Cnvl_contain~Cnvl_box~IB%d~Cnvl_nsap~IB%dN%d\n~E\n", box, box, port);
  std::fprintf(out, "~S1add-rel~Cnvl_bind~Cnvl_nsap~IB%dN%d~Cnvl_lsap~IB%dA%d\n~E\n", box, port, box, port);
}

void write_box(FILE *out, int box, int networks) {
  // Consecutive boxes share a network: boxes 1 to 39 are on network 1, 40 to 79 on network 2.
  int network = 1 + (box / kBoxesPerNetwork) % networks;
  // With a single network both router ports would land on it, so no box is a router then. A box
  // divisible by both 25 and 8, such as 200, becomes a router, not a server.
  bool router = box % kRouterEvery == 0 && networks > 1;
  bool server = !router && box % kServerEvery == 0;
  std::fprintf(out, "~X1\n~S1add-object~Cnvl_box~IB%d\n~A0name~Tstring~VBOX%d\n~E\n", box, box);
  write_port(out, box, 1, network);
  // The modulo wraps the last network round to the first: with 26 networks, box 1000 joins 26 and
  // 1.
  if (router) write_port(out, box, 2, network % networks + 1);
  const char *function = router ? "nvl_ipxrouter" : server ? "nvl_nwfilesvr" : "nvl_ipxworkstation";
  std::fprintf(out, "~S1add-object~C%s~IB%dF1\n~A0name~Tstring~VBOX%d\n", function, box, box);
  if (server) std::fprintf(out, "~A0internalNetAddr~Tstring~V%08X\n~A0sftLevel~Tnumber~V2\n", 0x100000 + box);
  std::fprintf(out, "~E\n~S1add-rel~Cnvl_contain~Cnvl_box~IB%d~C%s~IB%dF1\n~E\n~EX\n", box, function, box);
}

// Writes a reply to `path`: its head, then what `body` writes.
template <typename Body>
bool write_reply(const std::string &path, Body body) {
  std::unique_ptr<FILE, FileClose> out(std::fopen(path.c_str(), "w"));
  if (!out) return false;
  std::fprintf(out.get(), "~Kdata 42 7 1996.01.31\n~M0A12345\n");
  body(out.get());
  // The flush reports a failure to write the buffered tail, which the deleter's ignored fclose
  // result would hide.
  return std::fflush(out.get()) == 0;
}

}  // namespace

bool WriteRelationsToOneBox(const std::string &path, int ports) {
  return write_reply(path, [ports](FILE *out) {
    std::fprintf(out, "~S1add-object~Cnvl_box~IB1\n~A0name~Tstring~VBOX1\n~E\n");
    // The ports get no add-object statement; each appears only in its relation, outside any group.
    for (int port = 1; port <= ports; ++port)
      std::fprintf(out, "~S1add-rel~Cnvl_contain~Cnvl_box~IB1~Cnvl_lanport~IP%d\n~E\n", port);
  });
}

bool WriteGroupOfBoxes(const std::string &path, int boxes) {
  return write_reply(path, [boxes](FILE *out) {
    // One group stays open across all the boxes, unlike the generated export, which closes a group
    // after each box.
    std::fprintf(out, "~X1\n");
    for (int box = 1; box <= boxes; ++box)
      std::fprintf(out, "~S1add-object~Cnvl_box~IB%d\n~A0name~Tstring~VBOX%d\n~E\n", box, box);
    std::fprintf(out, "~EX\n");
  });
}

bool WriteGeneratedExport(const std::string &path, int boxes) {
  return write_reply(path, [boxes](FILE *out) {
    int networks = boxes / kBoxesPerNetwork + 1;
    std::fprintf(out, "~S1add-object~Cnvl_world~IW1\n~A0name~Tstring~VBench internetwork\n~E\n");
    for (int network = 1; network <= networks; ++network) write_network(out, network);
    for (int box = 1; box <= boxes; ++box) write_box(out, box, networks);
  });
}
