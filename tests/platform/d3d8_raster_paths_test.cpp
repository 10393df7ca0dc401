// The fast rasteriser (span walking, SIMD kernels, worker threads) on
// every instruction set it was built for that this processor has, against
// the plain reference path: the same draws must give the same bits.
// Random draws reach every kernel and state here, with all of the fast
// path's cuts and with each one off: a cut that drops a pixel it must not
// fails everywhere but where it is off. The real intro's frames are held
// on every path by tests/golden.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "d3d8_test_support.h"

namespace {

using namespace d3d8_test;

constexpr offline::RasterCut kEveryCut[] = {offline::RasterCut::TexelBox, offline::RasterCut::LevelRuns,
                                            offline::RasterCut::QuadMerging, offline::RasterCut::BlankGroups};

class RasterPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::ResetDirect3DScripting();
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    offline::UseRasteriser(offline::Rasteriser::Reference);
    offline::SetRasterThreads(1);
    reference = MakeDevice();
    offline::UseRasteriser(offline::Rasteriser::Fast);
    for (int threads = 1; threads <= 2; ++threads) {
      offline::SetRasterThreads(threads);
      candidates.push_back(MakeDevice());
    }
  }

  void TearDown() override {
    offline::UseSimdTarget("");
    for (const offline::RasterCut cut : kEveryCut) offline::SetRasterCut(cut, true);
    for (IDirect3DDevice8* device : candidates) device->Release();
    if (reference) reference->Release();
    if (direct3d) direct3d->Release();
  }

  IDirect3DDevice8* MakeDevice() {
    D3DPRESENT_PARAMETERS p = FullScreenParameters(D3DFMT_X8R8G8B8, 0, D3DFMT_D24S8);
    IDirect3DDevice8* device = nullptr;
    EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3D_OK);
    return device;
  }

  std::vector<IDirect3DDevice8*> AllDevices() {
    std::vector<IDirect3DDevice8*> all = {reference};
    all.insert(all.end(), candidates.begin(), candidates.end());
    return all;
  }

  void ExpectSamePictures(const char* what) {
    const std::vector<std::uint32_t> expected = offline::ReadBackBuffer(reference);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const std::vector<std::uint32_t> actual = offline::ReadBackBuffer(candidates[i]);
      for (std::size_t p = 0; p < expected.size(); ++p) {
        ASSERT_EQ(actual[p], expected[p]) << what << ", device " << i << ", pixel " << p % kWidth << ","
                                          << p / kWidth;
      }
    }
  }

  IDirect3D8* direct3d = nullptr;
  IDirect3DDevice8* reference = nullptr;
  std::vector<IDirect3DDevice8*> candidates;  // fast on 1 and 2 threads
};

struct RandomDrawCase {
  unsigned seed;
  std::string simdTarget;
  std::optional<offline::RasterCut> cutOff;  // the fast devices' cut turned off, if any
};

const char* CutName(offline::RasterCut cut) {
  static const char* const kNames[] = {"TexelBox", "LevelRuns", "QuadMerging", "BlankGroups"};
  return kNames[static_cast<int>(cut)];
}

void PrintTo(const RandomDrawCase& c, std::ostream* out) {
  *out << c.simdTarget << ", seed " << c.seed;
  if (c.cutOff) *out << ", no " << CutName(*c.cutOff);
}

std::string TargetAndSeed(const ::testing::TestParamInfo<RandomDrawCase>& info) {
  return info.param.simdTarget + "_Seed" + std::to_string(info.param.seed);
}

std::string TargetSeedAndCuts(const ::testing::TestParamInfo<RandomDrawCase>& info) {
  const std::optional<offline::RasterCut> off = info.param.cutOff;
  return TargetAndSeed(info) + (off ? std::string("_No") + CutName(*off) : std::string("_AllCuts"));
}

std::vector<RandomDrawCase> EveryTargetAndSeed() {
  std::vector<RandomDrawCase> cases;
  for (const std::string& target : offline::SimdTargets()) {
    for (unsigned seed : {2024u, 7u, 99u}) cases.push_back({seed, target, std::nullopt});
  }
  return cases;
}

// Every seed with all cuts; the first seed again with each cut off, which
// tells a wrong cut from the others (the emulated builds run these too).
std::vector<RandomDrawCase> EveryTargetSeedAndCutOff() {
  std::vector<RandomDrawCase> cases = EveryTargetAndSeed();
  for (const std::string& target : offline::SimdTargets()) {
    for (const offline::RasterCut cut : kEveryCut) cases.push_back({2024u, target, cut});
  }
  return cases;
}

// Random draws under random states: every kernel, every blend and depth
// function, strips and lists, slivers, spans cut by the screen's edges.
class RandomDraws : public RasterPaths, public ::testing::WithParamInterface<RandomDrawCase> {
 protected:
  void SetUp() override {
    if (GetParam().cutOff) offline::SetRasterCut(*GetParam().cutOff, false);
    RasterPaths::SetUp();
  }
};

TEST_P(RandomDraws, Agree) {
  offline::UseSimdTarget(GetParam().simdTarget);
  std::mt19937 random(GetParam().seed);
  const auto pick = [&random](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  const auto coordinate = [&](float low, float high) {
    const float c = low + (high - low) * static_cast<float>(random() % 100000) / 100000.0f;
    switch (pick(4)) {
      case 0: return static_cast<float>(static_cast<int>(c));          // on a pixel centre
      case 1: return static_cast<float>(static_cast<int>(c)) + 0.5f;   // halfway
      default: return c;
    }
  };

  std::vector<std::uint32_t> argb(64 * 16);
  for (std::uint32_t& t : argb) t = random();
  // Mostly black, as a small sprite is: colour and alpha only inside a
  // diamond 42 texels wide and 10 high, whose box has dark corners, and
  // there with holes in both, in colour alone or in alpha alone.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) {
      std::uint32_t& t = argb[y * 64 + x];
      if (std::abs(x - 29.5f) / 21.0f + std::abs(y - 7.5f) / 5.0f > 1.0f) {
        t = 0;
        continue;
      }
      switch (pick(6)) {
        case 0: t = 0; break;
        case 1: t &= 0xFF000000u; break;
        case 2: t &= 0x00FFFFFFu; break;
        default: break;
      }
    }
  }
  std::vector<std::uint16_t> rgb565(32 * 32);
  for (std::uint16_t& t : rgb565) t = static_cast<std::uint16_t>(random());
  std::vector<std::vector<IDirect3DTexture8*>> textures;
  for (IDirect3DDevice8* device : AllDevices()) {
    std::vector<IDirect3DTexture8*> own(2, nullptr);
    device->CreateTexture(64, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &own[0]);
    device->CreateTexture(32, 32, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &own[1]);
    for (int i = 0; i < 2; ++i) {
      D3DLOCKED_RECT locked;
      own[i]->LockRect(0, &locked, nullptr, 0);
      const UINT rowBytes = i == 0 ? 64 * 4 : 32 * 2;
      const BYTE* source = i == 0 ? reinterpret_cast<const BYTE*>(argb.data()) : reinterpret_cast<const BYTE*>(rgb565.data());
      for (int y = 0; y < (i == 0 ? 16 : 32); ++y) {
        std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, source + y * rowBytes, rowBytes);
      }
      own[i]->UnlockRect(0);
    }
    textures.push_back(own);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    device->BeginScene();
  }

  const DWORD blends[][2] = {{D3DBLEND_ONE, D3DBLEND_ZERO},
                             {D3DBLEND_ONE, D3DBLEND_ONE},
                             {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                             {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR}};
  const DWORD stageOps[][3] = {{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                               {D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE},
                               {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT},
                               {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT}};
  for (int draw = 0; draw < 300; ++draw) {
    const DWORD* blend = blends[pick(4)];
    const DWORD* colourOp = stageOps[pick(8) < 6 ? 0 : pick(4)];
    const DWORD* alphaOp = stageOps[pick(8) < 6 ? 0 : pick(4)];
    const int texture = static_cast<int>(pick(3)) - 1;
    const DWORD filter = pick(2) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    const DWORD minFilter = pick(6) ? filter : D3DTEXF_POINT;
    const DWORD address = pick(4) ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
    const DWORD addressV = pick(4) ? address : D3DTADDRESS_CLAMP;
    const DWORD depthFunction = D3DCMP_NEVER + pick(8);
    const bool depth = pick(3) == 0;
    const bool depthWrite = pick(2) == 0;
    const bool flat = pick(2) == 0;
    // Axis-aligned quads (colour fading downwards only) and turned
    // squares, each a strip of two; else random strips and lists.
    const std::uint32_t shape = pick(4);
    const bool quad = shape == 0;
    const bool turned = shape == 1;
    const DWORD cull = D3DCULL_NONE + pick(3);

    std::vector<ColouredTexturedVertex> vertices;
    int triangles;
    D3DPRIMITIVETYPE type;
    const bool nearScreen = pick(8) != 0;
    const float low = nearScreen ? -60.0f : -3000.0f;
    const float high = nearScreen ? 700.0f : 3000.0f;
    if (turned) {
      // Turned as small sprites are: the halves' corners round apart,
      // so their texture planes differ in the last bits.
      const float cx = coordinate(low, high), cy = coordinate(low, high);
      const float half = coordinate(1.0f, 40.0f);
      const float angle = coordinate(0.0f, 6.2832f);
      const float c = std::cos(angle) * half, s = std::sin(angle) * half;
      const D3DCOLOR colour = random();
      // Half of them magnify a part of the texture, so that a texel spans
      // pixels enough to show a clip cut too tight by one.
      const float zoom = pick(2) ? 1.0f : coordinate(0.1f, 0.5f);
      const float pan = coordinate(-0.3f, 0.3f);
      const auto part = [&](float at) { return 0.5f + (at - 0.5f) * zoom + pan * (1.0f - zoom); };
      const float u1 = part(coordinate(-0.2f, 0.3f)), u2 = part(coordinate(0.7f, 1.2f));
      const float v1 = part(coordinate(-0.2f, 0.3f)), v2 = part(coordinate(0.7f, 1.2f));
      const float z = pick(2) ? 0.5f : coordinate(0.0f, 1.0f);
      vertices = {{cx - c + s, cy - s - c, z, 1, colour, u1, v1},
                  {cx + c + s, cy + s - c, z, 1, colour, u2, v1},
                  {cx - c - s, cy - s + c, z, 1, colour, u1, v2},
                  {cx + c - s, cy + s + c, z, 1, colour, u2, v2}};
      triangles = 2;
      type = D3DPT_TRIANGLESTRIP;
    } else if (quad) {
      const float x1 = coordinate(low, high), y1 = coordinate(low, high);
      const float x2 = x1 + coordinate(0.25f, 300.0f), y2 = y1 + coordinate(0.25f, 200.0f);
      const D3DCOLOR top = random(), bottom = pick(2) ? top : random();
      const float z = pick(2) ? 0.5f : coordinate(0.0f, 1.0f);
      const float u1 = coordinate(-1.0f, 1.0f), u2 = coordinate(-1.0f, 2.0f);
      const float v1 = coordinate(-1.0f, 1.0f), v2 = coordinate(-1.0f, 2.0f);
      vertices = {{x1, y1, z, 1, top, u1, v1},
                  {x2, y1, z, 1, top, u2, v1},
                  {x1, y2, z, 1, bottom, u1, v2},
                  {x2, y2, z, 1, bottom, u2, v2}};
      triangles = 2;
      type = D3DPT_TRIANGLESTRIP;
    } else {
      triangles = 1 + static_cast<int>(pick(4));
      type = pick(2) ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST;
      const int count = type == D3DPT_TRIANGLELIST ? 3 * triangles : triangles + 2;
      for (int i = 0; i < count; ++i) {
        vertices.push_back({coordinate(low, high), coordinate(low, high), coordinate(0.0f, 1.0f), 1,
                            static_cast<D3DCOLOR>(random()), coordinate(-2.0f, 2.0f), coordinate(-2.0f, 2.0f)});
      }
    }

    for (std::size_t d = 0; d < textures.size(); ++d) {
      IDirect3DDevice8* device = AllDevices()[d];
      device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend[0] != D3DBLEND_ONE || blend[1] != D3DBLEND_ZERO);
      device->SetRenderState(D3DRS_SRCBLEND, blend[0]);
      device->SetRenderState(D3DRS_DESTBLEND, blend[1]);
      device->SetRenderState(D3DRS_ZENABLE, depth ? D3DZB_TRUE : D3DZB_FALSE);
      device->SetRenderState(D3DRS_ZWRITEENABLE, depthWrite);
      device->SetRenderState(D3DRS_ZFUNC, depthFunction);
      device->SetRenderState(D3DRS_SHADEMODE, flat ? D3DSHADE_FLAT : D3DSHADE_GOURAUD);
      device->SetRenderState(D3DRS_CULLMODE, cull);
      device->SetTexture(0, texture < 0 ? nullptr : textures[d][texture]);
      device->SetTextureStageState(0, D3DTSS_COLOROP, colourOp[0]);
      device->SetTextureStageState(0, D3DTSS_COLORARG1, colourOp[1]);
      device->SetTextureStageState(0, D3DTSS_COLORARG2, colourOp[2]);
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp[0]);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG1, alphaOp[1]);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG2, alphaOp[2]);
      device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
      device->SetTextureStageState(0, D3DTSS_MINFILTER, minFilter);
      device->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
      device->SetTextureStageState(0, D3DTSS_ADDRESSV, addressV);
      device->SetVertexShader(kColouredTextured);
      ASSERT_EQ(device->DrawPrimitiveUP(type, static_cast<UINT>(triangles), vertices.data(),
                                        sizeof(ColouredTexturedVertex)),
                D3D_OK);
    }
    if (draw % 25 == 24) {
      ExpectSamePictures("random draws");
      if (HasFatalFailure()) return;
    }
  }
  for (std::size_t d = 0; d < textures.size(); ++d) {
    for (IDirect3DTexture8* t : textures[d]) t->Release();
  }
}

// Tiles at one depth that overlap, each testing NOT EQUAL against the depth
// the earlier ones wrote, so each pixel is darkened once: the fast path
// skips the pixels it knows they fail at. Between rounds, sloped triangles,
// tiles that fail or pass on equal depths and partial clears change the
// depth under them, which it must not miss.
class LevelTiles : public RasterPaths, public ::testing::WithParamInterface<RandomDrawCase> {};

TEST_P(LevelTiles, AreDrawnOnceEach) {
  offline::UseSimdTarget(GetParam().simdTarget);
  std::mt19937 random(GetParam().seed);
  const auto uniform = [&random](float low, float high) {
    return low + (high - low) * static_cast<float>(random() % 10000) / 10000.0f;
  };
  const auto draw = [&](float x, float y, float w, float h, float z, DWORD function, D3DCOLOR colour) {
    const ColouredVertex quad[4] = {{x, y, z, 1, colour}, {x + w, y, z, 1, colour}, {x, y + h, z, 1, colour},
                                    {x + w, y + h, z, 1, colour}};
    for (IDirect3DDevice8* device : AllDevices()) {
      device->SetRenderState(D3DRS_ZFUNC, function);
      ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex)), D3D_OK);
    }
  };
  for (IDirect3DDevice8* device : AllDevices()) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFC0A080, 1.0f, 0);
    device->BeginScene();
    device->SetTexture(0, nullptr);
    device->SetVertexShader(kColoured);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  for (int round = 0; round < 4; ++round) {
    for (int row = 0; row < 6; ++row) {
      for (int column = 0; column < 8; ++column) {
        const float w = uniform(60.0f, 110.0f), h = uniform(60.0f, 100.0f);
        // Each its own colour: the picture shows which tile a pixel took.
        draw(column * 75.0f + uniform(-20.0f, 20.0f), row * 75.0f + uniform(-20.0f, 20.0f), w, h, 0.5f,
             D3DCMP_NOTEQUAL, 0x60000000 | (random() & 0xFFFFFF));
      }
    }
    // What changes the depth under the tiles between rounds.
    const DWORD functions[] = {D3DCMP_LESS, D3DCMP_LESSEQUAL, D3DCMP_GREATER, D3DCMP_ALWAYS};
    for (int i = 0; i < 6; ++i) {
      draw(uniform(-50.0f, 600.0f), uniform(-50.0f, 440.0f), uniform(20.0f, 200.0f), uniform(20.0f, 200.0f),
           i % 2 ? 0.5f : uniform(0.0f, 1.0f), functions[random() % 4], 0x80000000 | (random() & 0xFFFFFF));
    }
    // Sloped in depth, and shaded across its rows, which the fast path
    // draws a pixel at a time.
    const ColouredVertex sloped[3] = {{uniform(0.0f, 640.0f), uniform(0.0f, 480.0f), 0.1f, 1, 0x8000FF00},
                                      {uniform(0.0f, 640.0f), uniform(0.0f, 480.0f), 0.5f, 1, 0x80FF0000},
                                      {uniform(0.0f, 640.0f), uniform(0.0f, 480.0f), 0.9f, 1, 0x800000FF}};
    const D3DRECT cleared{static_cast<LONG>(uniform(0.0f, 300.0f)), static_cast<LONG>(uniform(0.0f, 200.0f)),
                          static_cast<LONG>(uniform(300.0f, 640.0f)), static_cast<LONG>(uniform(200.0f, 480.0f))};
    const float clearedTo = round % 2 ? 0.5f : 1.0f;
    for (IDirect3DDevice8* device : AllDevices()) {
      device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
      ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, sloped, sizeof(ColouredVertex)), D3D_OK);
      device->Clear(1, &cleared, D3DCLEAR_ZBUFFER, 0, clearedTo, 0);
    }
  }
  ExpectSamePictures("level tiles");
}

INSTANTIATE_TEST_SUITE_P(TargetsAndSeeds, LevelTiles, ::testing::ValuesIn(EveryTargetAndSeed()), TargetAndSeed);

INSTANTIATE_TEST_SUITE_P(TargetsSeedsAndCuts, RandomDraws, ::testing::ValuesIn(EveryTargetSeedAndCutOff()),
                         TargetSeedAndCuts);

}  // namespace
