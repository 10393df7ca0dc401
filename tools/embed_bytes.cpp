// Build tool: writes a file's bytes as a C++ array definition.
//   embed_bytes <input> <output.cpp> <symbol> <const|writable>
// Defines `<symbol>` (unsigned char[]) and `<symbol>Size` (the byte count).
// One zero byte follows the data so text assets are also NUL-terminated.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: embed_bytes <input> <output.cpp> <symbol> <const|writable>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "embed_bytes: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* symbol = argv[3];
  const bool writable = std::strcmp(argv[4], "writable") == 0;

  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::fprintf(stderr, "embed_bytes: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(out, "// Generated from %s by embed_bytes; do not edit.\n", argv[1]);
  std::fprintf(out, "extern %sunsigned char %s[%zu];\n", writable ? "" : "const ", symbol, bytes.size() + 1);
  std::fprintf(out, "extern const unsigned long %sSize;\n", symbol);
  std::fprintf(out, "%sunsigned char %s[%zu] = {", writable ? "" : "const ", symbol, bytes.size() + 1);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n" : "", bytes[i]);
  std::fprintf(out, "0};\nconst unsigned long %sSize = %zu;\n", symbol, bytes.size());
  return std::fclose(out) == 0 ? 0 : 1;
}
