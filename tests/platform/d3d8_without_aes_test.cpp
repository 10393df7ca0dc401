// An ARM64 processor without the AES extension, as in the Raspberry Pi 3
// and 4: the capabilities the C library reports, with AES taken out, for
// every library in this process.
#include <dlfcn.h>
#include <sys/auxv.h>

#include <string>
#include <vector>

#include <d3d8_offline.h>
#include <gtest/gtest.h>

extern "C" unsigned long getauxval(unsigned long type) {
  using Getauxval = unsigned long (*)(unsigned long);
  static const auto real = reinterpret_cast<Getauxval>(dlsym(RTLD_NEXT, "getauxval"));
  const unsigned long value = real(type);
  return type == AT_HWCAP ? value & ~static_cast<unsigned long>(HWCAP_AES) : value;
}

TEST(ProcessorWithoutAes, RasterisesWithNeon) {
  const std::vector<std::string> targets = offline::SimdTargets();
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets.front(), "NEON");
}
