// Runs a fuzz target's entry point over every file of its corpus, and over
// truncated and bit-flipped copies of each, so that the ordinary test run
// exercises the readers on malformed input without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

std::vector<uint8_t> read_file(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void run(const std::vector<uint8_t> &bytes) {
  // A copy of exactly the right size lets AddressSanitizer see overreads.
  std::vector<uint8_t> copy(bytes);
  LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

void run_variants(const std::vector<uint8_t> &bytes) {
  run(bytes);
  for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 64)
    run(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
  uint32_t seed = 2463534242u;
  for (int round = 0; round < 64 && !bytes.empty(); ++round) {
    std::vector<uint8_t> flipped(bytes);
    for (int k = 0; k < 4; ++k) {
      seed ^= seed << 13; seed ^= seed >> 17; seed ^= seed << 5;
      flipped[seed % flipped.size()] ^= static_cast<uint8_t>(1u << (seed >> 29));
    }
    run(flipped);
  }
}

}  // namespace

int main(int argc, char **argv) {
  size_t files = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path root(argv[i]);
    if (std::filesystem::is_regular_file(root)) {
      run_variants(read_file(root));
      ++files;
      continue;
    }
    if (!std::filesystem::is_directory(root)) {
      std::fprintf(stderr, "no corpus at %s\n", argv[i]);
      return 1;
    }
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      run_variants(read_file(entry.path()));
      ++files;
    }
  }
  std::printf("replayed %zu corpus files\n", files);
  return files ? 0 : 1;
}
