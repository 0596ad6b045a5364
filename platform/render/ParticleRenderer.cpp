/*
 * Builds one quad per visible particle on the CPU and sends them all in a single blended draw
 * call. Create has to succeed first, since drawing dereferences the program and sprite it makes.
 * The scene overload of Draw collects systems and hands them to the span overload, which fills
 * quads_ and order_ in step: entry n of order_ owns the four vertices starting at 4 * n. Only the
 * small order_ records are sorted; the vertices are then copied into vertices_ in that order and
 * uploaded.
 */
#include "platform/render/ParticleRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Scene.h"
#include "platform/render/GlContext.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The sprite is white with its shape in alpha (premultiplied on upload), so its alpha scales the
// particle's premultiplied colour, additive or not.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uSprite, vUv).a; }
)";

// The sprite texture: two square cells side by side, each kCell texels.
constexpr int kCell = 64;

// Every byte starts at 255, so only alpha has to be written. The x loop spans one cell and writes
// the same texel position in both.
std::vector<std::uint8_t> SpritePixels() {
  const int w = 2 * kCell, h = kCell;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < kCell; ++x) {
      // -1..1 across the cell, at texel centres.
      const float fx = (static_cast<float>(x) + 0.5f) / kCell * 2.0f - 1.0f;
      const float fy = (static_cast<float>(y) + 0.5f) / kCell * 2.0f - 1.0f;
      const float r2 = fx * fx + fy * fy;
      // Without the cut at the rim the square would grow again in the cell's corners: r2 = 1.5
      // would give 0.25 rather than 0.
      const float soft = r2 >= 1.0f ? 0.0f : (1.0f - r2) * (1.0f - r2);
      const float edge = std::max(std::abs(fx), std::abs(fy));
      // Opaque until 1/12 from the border, then a ramp down. The outermost texel centre has edge =
      // 0.984, so its alpha is 0.1875.
      const float square = std::clamp((1.0f - edge) * 12.0f, 0.0f, 1.0f);
      auto put = [&](int px, float a) {
        rgba[static_cast<std::size_t>((y * w + px) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
      };
      put(x, soft);
      put(x + kCell, square);
    }
  return rgba;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Created<ParticleRenderer> ParticleRenderer::Create() {
  if (std::string why = gl::CheckContext(); !why.empty()) return Created<ParticleRenderer>::Fail("particles: " + why);
  Created<ShaderProgram> program = ShaderProgram::Build("particles", kVertex, kFragment);
  if (!program) return Created<ParticleRenderer>::Fail(program.error);
  const std::vector<std::uint8_t> pixels = SpritePixels();
  Created<Texture2D> sprite = Texture2D::FromRgba(2 * kCell, kCell, pixels);
  if (!sprite) return Created<ParticleRenderer>::Fail("particle sprite: " + sprite.error);

  Created<ParticleRenderer> result;
  // The constructor is private, so std::make_unique could not call it from outside the class.
  result.object.reset(new ParticleRenderer());
  ParticleRenderer& r = *result.object;
  r.program_ = std::move(program.object);
  r.sprite_ = std::move(sprite.object);
  // glUniform1i writes to the program in use, hence the bind. The value stays with the program,
  // and unit 0 matches the GL_TEXTURE0 that Draw binds to.
  glUseProgram(r.program_->id());
  glUniform1i(r.program_->Uniform("uSprite"), 0);
  glUseProgram(0);

  // Locations 0, 1 and 2 and their component counts must match the inputs declared in kVertex.
  r.batch_.Create(sizeof(Vertex), {{0, 3, false, offsetof(Vertex, x)},
                                   {1, 2, false, offsetof(Vertex, u)},
                                   {2, 4, true, offsetof(Vertex, color)}});
  if (std::string errors = gl::TakeErrors(); !errors.empty())
    return Created<ParticleRenderer>::Fail("particles: GL errors while starting: " + errors);
  return result;
}

ParticleRenderer::~ParticleRenderer() = default;

void ParticleRenderer::Draw(const Scene& scene, const Camera& camera, int drawableWidth, int drawableHeight) {
  // These are raw pointers gathered for one call; last frame's may point at destroyed objects, so
  // the list is rebuilt each time.
  systems_.clear();
  for (const auto& obj : scene.objects())
    if (obj->activeInHierarchy())
      for (const auto& c : obj->components())
        if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) systems_.push_back(ps);
  Draw(std::span<const ParticleSystem* const>(systems_), camera, drawableWidth, drawableHeight);
}

void ParticleRenderer::Draw(std::span<const ParticleSystem* const> systems, const Camera& camera, int drawableWidth,
                            int drawableHeight) {
  // Reset ahead of the early return, so a frame with nothing to draw reports zeros.
  stats_ = {};
  quads_.clear();
  order_.clear();
  const Vector3 eye = camera.position;
  const Vector3 forward = camera.Forward();
  const Vector3 right = camera.rotation * Vector3(1.0f, 0.0f, 0.0f);
  const Vector3 up = camera.Up();
  bool anyAlpha = false;

  for (const ParticleSystem* ps : systems) {
    if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
    const ParticleSettings& s = ps->settings;
    const bool local = s.simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4 toWorld = ps->simulationToWorld();
    const bool additive = s.blend == ParticleBlend::Additive;
    const float u0 = s.sprite == ParticleSprite::Square ? 0.5f : 0.0f;
    const float u1 = u0 + 0.5f;
    const std::size_t before = order_.size();
    for (const Particle& p : ps->particles()) {
      const Vector3 pos = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
      // Distance along the view axis, not straight-line distance. It is measured at the particle's
      // centre, so a quad is kept or dropped whole at the near plane.
      const float depth = glm::dot(pos - eye, forward);
      if (depth < camera.nearClip) continue;
      const float size = ps->SizeOf(p);
      // Written as a negated comparison so that a NaN size is rejected too.
      if (!(size > 0.0f)) continue;
      const Vector4 c = ps->ColorOf(p);
      const float a = std::clamp(c.a, 0.0f, 1.0f);
      if (a <= 0.0f) continue;
      Vertex v{};
      // Alpha is applied before the clamp in ToByte, so a red of 1.6 at alpha 0.5 keeps its
      // strength and stores 204.
      v.color[0] = ToByte(c.r * a);
      v.color[1] = ToByte(c.g * a);
      v.color[2] = ToByte(c.b * a);
      v.color[3] = additive ? 0 : ToByte(a);

      Vector3 centre = pos, ax, ay;  // half extents across (u) and along (v) the quad
      bool stretched = false;
      if (s.renderMode == ParticleRenderMode::Stretched) {
        const Vector3 vel = local ? Vector3(toWorld * Vector4(p.velocity, 0.0f)) : p.velocity;
        const Vector3 toEye = math::Normalized(eye - pos);
        // Removes the part of the velocity that points at the eye, leaving what is seen as
        // sideways motion.
        const Vector3 onScreen = vel - glm::dot(vel, toEye) * toEye;
        const float screenSpeed = glm::length(onScreen);
        // A particle flying almost straight at or away from the eye has no usable direction, and
        // dividing would blow up; it falls through to the billboard below.
        if (screenSpeed > 1e-4f) {
          const Vector3 along = onScreen / screenSpeed;
          // Size 0.02, stretchLength 0.05 and speed 4 give length 0.22. The centre moves back
          // 0.10, so the quad runs from 0.01 ahead of the particle to 0.21 behind it.
          const float length = size + s.stretchLength * glm::length(vel);
          ay = along * (0.5f * length);
          ax = math::Normalized(glm::cross(along, toEye)) * (0.5f * size);
          centre = pos - along * (0.5f * (length - size));  // the head at the particle, the tail behind
          stretched = true;
        }
      }
      if (!stretched) {
        const float rad = p.rotation * math::Deg2Rad;
        const float cr = std::cos(rad), sr = std::sin(rad);
        float squash = 1.0f;
        // Width swings between full and 0.15 of the size, so the quad never vanishes edge-on. It
        // is full at rotation 0 and thinnest near 53 degrees, where 1.7 * rad reaches a quarter
        // turn.
        if (s.tumble) squash = 0.15f + 0.85f * std::abs(std::cos(1.7f * rad));
        ax = (right * cr + up * sr) * (0.5f * size * squash);
        ay = (up * cr - right * sr) * (0.5f * size);
      }
      // Corners go round the quad, in the same order as us and vs below.
      const Vector3 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
      const float us[4] = {u0, u1, u1, u0};
      const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
      for (int k = 0; k < 4; ++k) {
        v.x = corners[k].x;
        v.y = corners[k].y;
        v.z = corners[k].z;
        v.u = us[k];
        v.v = vs[k];
        quads_.push_back(v);
      }
      // The index is the count before this push, which keeps it in step with the four vertices
      // just added. Any skip must therefore happen before the first vertex is pushed.
      order_.push_back({depth, static_cast<std::uint32_t>(order_.size())});
    }
    if (order_.size() > before) {
      ++stats_.systems;
      anyAlpha = anyAlpha || !additive;
    }
  }
  // Leaves before any GL call, so an empty frame changes no GL state.
  if (order_.empty()) return;

  // Far to near; equal depths keep gathering order, so a frame draws the same way every time.
  if (anyAlpha)
    std::sort(order_.begin(), order_.end(), [](const Sorted& a, const Sorted& b) {
      // std::sort is not stable, so the gathering index has to break ties.
      return a.depth != b.depth ? a.depth > b.depth : a.quad < b.quad;
    });
  vertices_.resize(quads_.size());
  for (std::size_t i = 0; i < order_.size(); ++i)
    std::copy_n(quads_.begin() + static_cast<std::ptrdiff_t>(order_[i].quad) * 4, 4,
                vertices_.begin() + static_cast<std::ptrdiff_t>(i) * 4);
  const int quads = static_cast<int>(order_.size());

  batch_.Upload(vertices_.data(), quads);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, std::max(drawableWidth, 1), std::max(drawableHeight, 1));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_->id());
  const Matrix4 viewProj = camera.ViewProjection(drawableWidth, drawableHeight);
  glUniformMatrix4fv(program_->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sprite_->id());
  batch_.Draw(quads);
  stats_.drawCalls = 1;
  stats_.particles = quads;

  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_BLEND);
  // Depth writes must come back on, because glClear honours the mask and would otherwise leave the
  // depth buffer uncleared. The depth test stays enabled and culling stays disabled on return.
  glDepthMask(GL_TRUE);
}

}  // namespace platform
