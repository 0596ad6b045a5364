#pragma once
// ParticleRenderer: draws the particles of the scene's systems, after the opaque 3D pass.
//
// One frame, after Renderer::DrawScene and before the UI pass:
//   particles.Draw(scene, camera, window.drawableWidth(), window.drawableHeight());
//
// How it draws
// - Every particle is a quad built on the CPU into one vertex buffer per frame: a camera-facing
//   square turned by the particle's rotation (Billboard; `tumble` also squashes it as it turns,
//   like falling paper), or a streak laid along its velocity as seen on screen, longer the faster
//   it flies (Stretched). Sizes and colours over lifetime are evaluated here.
// - The sprite is made at start: a soft round puff and a flat square with soft edges, side by
//   side in one small texture, white with the shape in alpha.
// - Colours are premultiplied by alpha and blended with (ONE, ONE_MINUS_SRC_ALPHA). An
//   alpha-blended particle writes its alpha (it covers what is behind it); an additive one
//   writes alpha 0, so the same blend adds its light. Both kinds therefore go out in one
//   draw call, in one back-to-front order across all systems, which also composites overlapping
//   systems correctly. When every particle of the frame is additive the sort is skipped (the
//   sum does not depend on order).
// - Depth test on against the scene's depth buffer (particles behind a wall are hidden), depth
//   writes off (particles never hide one another or what is drawn after them); no face culling.
//   Particles behind the camera are left out. Particles are not lit or fogged; their colours are
//   sRGB, blended as the framebuffer holds them.
//
// Needs a current GL 3.3 context; destroy it before the Window.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Created.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Texture2D.h"

namespace platform {

class Scene;
class ParticleSystem;

struct ParticleRenderStats {
  int systems = 0;    // systems with particles drawn
  int particles = 0;  // quads drawn
  int drawCalls = 0;
};

class ParticleRenderer {
 public:
  static Created<ParticleRenderer> Create();
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  // Draws every particle system on an object active in the scene.
  void Draw(const Scene& scene, const Camera& camera, int drawableWidth, int drawableHeight);
  // Draws the given systems (null entries and systems on inactive objects are skipped).
  void Draw(std::span<const ParticleSystem* const> systems, const Camera& camera, int drawableWidth,
            int drawableHeight);

  const ParticleRenderStats& stats() const { return stats_; }
  const Texture2D& sprite() const { return *sprite_; }

 private:
  struct Vertex {
    float x, y, z;
    float u, v;
    std::uint8_t color[4];  // premultiplied; alpha 0 for additive
  };
  struct Sorted {
    float depth;
    std::uint32_t quad;
  };

  ParticleRenderer() = default;

  std::unique_ptr<ShaderProgram> program_;
  std::unique_ptr<Texture2D> sprite_;
  QuadBatch batch_;
  std::vector<Vertex> quads_;     // four per particle, in gathering order
  std::vector<Vertex> vertices_;  // four per particle, in drawing order
  std::vector<Sorted> order_;
  std::vector<const ParticleSystem*> systems_;
  ParticleRenderStats stats_;
};

}  // namespace platform
