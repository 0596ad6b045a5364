#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

namespace platform {

bool RenderQuality::IsSoftwareRenderer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

int RenderQuality::SoftwareThreads(const char* lpNumThreads) {
  if (lpNumThreads && *lpNumThreads) {
    char* end = nullptr;
    const long n = std::strtol(lpNumThreads, &end, 10);
    if (end && *end == '\0' && n >= 0) return static_cast<int>(std::clamp(n, 0L, 256L));
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

RenderQuality RenderQuality::For(std::string_view glRenderer, int threads, const RendererOptions& wanted, int wantedMsaa) {
  RenderQuality q;
  q.renderer = wanted;
  q.msaa = wantedMsaa;
  q.software = IsSoftwareRenderer(glRenderer);
  if (!q.software) {
    q.summary = "graphics card (" + std::string(glRenderer) + "): full quality";
    return q;
  }
  q.threads = threads;
  q.renderer.lighting = Lighting::PerVertex;
  // A rasteriser with few threads gets the smaller map: drawing and reading the map is most of
  // what shadows cost it, and a 512 map still gives toy cars and skirting walls soft shadows.
  const int mapCap = threads <= kFewThreads ? 512 : 1024;
  if (q.renderer.shadowMapSize > mapCap) q.renderer.shadowMapSize = mapCap;
  // With two threads or fewer the sun casts no shadows (the cars keep the blob shadows under
  // them): reading the map for every lit pixel, whatever its size, is what holds such a machine
  // under 60 frames a second.
  if (threads <= kTwoThreads) q.renderer.shadowMapSize = 0;
  q.renderer.shadowFilter = 2;
  q.msaa = 0;
  q.summary = "software rendering (" + std::string(glRenderer) + ", " + std::to_string(threads) +
              " threads): lighting per vertex, " +
              (q.renderer.shadowMapSize > 0 ? std::to_string(q.renderer.shadowMapSize) + " shadow map, one-tap shadows, "
                                            : std::string("no sun shadows, ")) +
              (q.msaa > 1 ? std::to_string(q.msaa) + "x multisampling" : "no multisampling");
  return q;
}

}  // namespace platform
