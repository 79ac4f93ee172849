// The event messages a listener takes from its peers, decoded from any bytes.
#include <rpc/rpc.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tavix_rpc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::vector<char> bytes(data, data + size);
  XDR stream;
  xdrmem_create(&stream, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
  tavix_event_message message{};
  xdr_tavix_event_message(&stream, &message);
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_tavix_event_message), reinterpret_cast<char *>(&message));
  xdr_destroy(&stream);
  return 0;
}
