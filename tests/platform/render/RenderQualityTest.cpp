// Choosing the render settings for the machine: software rasterisers by name, their thread
// count, and what each gets.
#include <gtest/gtest.h>

#include <thread>

#include "platform/render/RenderQuality.h"

using platform::Lighting;
using platform::RendererOptions;
using platform::RenderQuality;

TEST(RenderQuality, SoftwareRasterisersAreKnownByName) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderQuality::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(RenderQuality, ThreadsComeFromLpNumThreadsOrTheCores) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(RenderQuality::SoftwareThreads("2"), 2);
  EXPECT_EQ(RenderQuality::SoftwareThreads("0"), 0);
  for (const char* v : {static_cast<const char*>(nullptr), "", "many", "4x", "-3"})
    EXPECT_EQ(RenderQuality::SoftwareThreads(v), cores) << (v ? v : "(unset)");
}

TEST(RenderQuality, EachMachineGetsItsSettings) {
  RendererOptions wanted;  // full quality: per pixel, soft filter, 2048
  struct Case {
    const char* renderer;
    int threads;
    Lighting lighting;
    int filter, mapSize, msaa;
  };
  const Case cases[] = {
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", 2, Lighting::PerPixel, 3, 2048, 4},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 15, Lighting::PerVertex, 2, 1024, 0},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::kFewThreads + 1, Lighting::PerVertex, 2, 1024, 0},
      // Few threads: the shadow map costs most of their frame, so it shrinks.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::kFewThreads, Lighting::PerVertex, 2, 512, 0},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::kTwoThreads + 1, Lighting::PerVertex, 2, 512, 0},
      // Two threads or one: reading any map costs them 60 frames a second, so there is none.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::kTwoThreads, Lighting::PerVertex, 2, 0, 0},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 1, Lighting::PerVertex, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.renderer) + " / " + std::to_string(c.threads));
    const RenderQuality q = RenderQuality::For(c.renderer, c.threads, wanted, 4);
    EXPECT_EQ(q.renderer.lighting, c.lighting);
    EXPECT_EQ(q.renderer.shadowFilter, c.filter);
    EXPECT_EQ(q.renderer.shadowMapSize, c.mapSize);
    EXPECT_EQ(q.msaa, c.msaa);
    EXPECT_FALSE(q.summary.empty());
  }
  // Never more than was asked for: a smaller map or no multisampling stays so.
  RendererOptions small;
  small.shadowMapSize = 512;
  const RenderQuality q = RenderQuality::For("llvmpipe", 16, small, 0);
  EXPECT_EQ(q.renderer.shadowMapSize, 512);
  EXPECT_EQ(q.msaa, 0);
  small.shadowMapSize = 256;
  EXPECT_EQ(RenderQuality::For("llvmpipe", 3, small, 0).renderer.shadowMapSize, 256);
}
