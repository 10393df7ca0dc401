// The composer: writes the intro's soundtrack, an XM module, to the path
// given. Everything in it (samples, instruments, patterns) comes from the
// code in this folder, and every run writes the same bytes.
//   composer <output.xm>
//   composer --seconds     prints how long the song's first pass lasts
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "instruments.h"
#include "score.h"
#include "score_writer.h"
#include "xm_writer.h"

namespace {

composer::XmModule Compose() {
  composer::XmModule module;
  module.name = "Velkarion";
  module.tracker = "Velkarion composer";
  module.channels = composer::kChannels;
  module.restartPosition = 1;
  module.tempo = 6;
  module.bpm = 125;
  const auto& sections = composer::Arrangement();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    module.orders.push_back(static_cast<std::uint8_t>(i));
    module.patterns.push_back(composer::WriteSection(sections[i]));
  }
  module.instruments = composer::MakeInstruments();
  return module;
}

// Every order's rows at the module's one speed and tempo: a row lasts
// `tempo` ticks of 2.5 / BPM seconds each, and the score changes neither.
double FirstPassSeconds(const composer::XmModule& module) {
  int rows = 0;
  for (std::uint8_t order : module.orders) rows += module.patterns[order].rows;
  return rows * module.tempo * 2.5 / module.bpm;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: composer <output.xm>\n       composer --seconds\n");
    return 2;
  }
  if (std::string(argv[1]) == "--seconds") {
    std::printf("%.2f\n", FirstPassSeconds(Compose()));
    return 0;
  }
  try {
    const std::vector<std::uint8_t> bytes = composer::WriteXm(Compose());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "composer: cannot write %s\n", argv[1]);
      return 1;
    }
    std::printf("%s: %zu bytes\n", argv[1], bytes.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "composer: %s\n", error.what());
    return 1;
  }
  return 0;
}
