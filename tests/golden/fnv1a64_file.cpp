// Prints the FNV-1a 64 hash of a file as 16 hexadecimal digits, for the
// golden song hash that regenerate.sh writes:
//   fnv1a64 <file>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "fnv1a64.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fnv1a64 <file>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fnv1a64: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::printf("%016" PRIx64 "\n", Fnv1a64(bytes));
  return 0;
}
