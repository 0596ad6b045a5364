#pragma once
// RenderQuality: the render settings that keep the game smooth on the machine at hand.
//
// On a graphics card the game draws at full quality: lighting per pixel, the soft 3x3 shadow
// filter in a 2048 map, the multisampling the window asked for. Many players (and every CI
// box) have no usable GPU and get Mesa's software rasteriser (llvmpipe), whose cost is per
// pixel and shared among its threads (LP_NUM_THREADS, else one per core). There the game
// lights per vertex, takes the one-tap shadow filter in a 1024 map (512 with up to kFewThreads
// threads, where drawing and reading the map is most of the frame; none with kTwoThreads, where
// the lookup of every lit pixel alone keeps the frame rate under 60) and turns multisampling off:
// a multisampled 1280x720 window alone costs llvmpipe 44 MB more (111 MB against 67 MB, most of
// the game's memory) and a third of the frame. Measured with bench_render at 1280x720 on 10.7k
// triangles (llvmpipe, milliseconds a frame, median of 3):
//                                           15 threads   2 threads
//   per pixel, soft shadows, 2048, MSAA 4     14.9         59.2
//   per vertex, one-tap, 1024, MSAA 4          9.2         32.8
//   per vertex, one-tap, 1024, no MSAA         6.7         11.7
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

namespace platform {

struct RenderQuality {
  // Up to this many rasteriser threads the shadow map is 512 texels, not 1024.
  static constexpr int kFewThreads = 4;
  // Up to this many the sun casts no shadows at all.
  static constexpr int kTwoThreads = 2;

  bool software = false;  // a CPU rasteriser
  int threads = 0;        // its threads (0 on a GPU)
  int msaa = 4;           // samples the window should have
  RendererOptions renderer;
  std::string summary;    // one line for the log: what was chosen and why

  // True for Mesa's CPU rasterisers ("llvmpipe", "softpipe", "swrast") by the GL_RENDERER string.
  static bool IsSoftwareRenderer(std::string_view glRenderer);
  // llvmpipe's thread count: LP_NUM_THREADS when set to a number, else the machine's cores.
  static int SoftwareThreads(const char* lpNumThreads);
  // The settings for a renderer named `glRenderer` rasterising on `threads` threads, starting
  // from what the player asked for (`wanted`, `wantedMsaa`): a GPU keeps them as they are.
  static RenderQuality For(std::string_view glRenderer, int threads, const RendererOptions& wanted, int wantedMsaa);
};

}  // namespace platform
