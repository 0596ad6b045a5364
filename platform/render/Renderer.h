#pragma once
// Renderer: draws the 3D world, lit by the sun and the sky, with shadows and distance fog.
//
// One frame:
//   renderer.BeginFrame(window.drawableWidth(), window.drawableHeight());
//   renderer.Submit(mesh, model, tint);   // any number, in any order
//   renderer.DrawScene(camera, environment);
//   (then the UI with Canvas2D, then Window::Swap)
// BeginFrame sets the viewport to the drawable, so a resized window is followed on the next
// frame. Submitted meshes must stay alive until DrawScene returns.
//
// How it draws
// - Shadow pass: the sun's shadow map (a depth texture, 2048 texels square by default) covers
//   the part of the view nearer than `ShadowSettings::distance`; it is fitted around that part of
//   the view frustum and moves in whole texels, so shadows do not shimmer as the camera turns
//   or moves. Transparent meshes cast no shadow. If the map cannot be made at the asked size
//   (and then at 1024) the renderer runs without shadows and says so in shadowWarning().
// - Lit pass: per-vertex colour times the item's tint, lit by the sun (diffuse plus a Blinn
//   highlight) and a hemisphere light (sky colour from above, ground colour from below), shadow
//   filtered with percentage-closer filtering (3x3 texels weighed as a tent, from four hardware
//   2x2 taps; or one 2x2 tap when `shadowFilter` is 2) and faded out toward the shadow
//   distance, then mixed with the fog colour by distance (linear from fog start to fog end).
//   Lighting is done in linear light: colours are given in sRGB (as picked in a paint
//   program), decoded with gamma 2.2 and encoded back at the end; a fully fogged pixel is
//   exactly the fog colour. Shadowed and unshadowed frames use separately compiled shaders:
//   a software rasteriser pays for a branch's both sides, so an unused lookup is not in them.
// - Order: opaque items sorted by the size of their mesh, smallest first, then by mesh and
//   winding, so each mesh is bound once and all its copies go out in one instanced draw call,
//   and the big backdrops (floor, walls, road) come last, where the depth test rejects their
//   hidden pixels before they are shaded (on a software rasteriser that overdraw would cost
//   more than the small things in front); then transparent items (a vertex or the tint
//   with alpha below 1) far to near, blended with straight alpha, without depth writes, pulled
//   slightly toward the camera so a blob shadow lying on the road does not flicker.
// - Items whose bounding sphere lies outside the view (or, for the shadow pass, outside the
//   sun's box) are skipped; transparent items and those submitted with ShadowCasting::Off
//   are left out of the shadow pass, and so are casters whose shadow cannot reach the view
//   (ShadowSettings::lowestGround). A mirroring model matrix (negative determinant) is drawn
//   with the opposite front-face rule, so mirrored parts are not culled inside out.
//
// Colours are sRGB 0..1; directions are world vectors (y up). Needs a current GL 3.3 context;
// destroy it before the Window.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Created.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

struct SunLight {
  Vector3 direction{-0.45f, -0.8f, 0.4f};  // the way the light travels, from the sun down to the ground
  Vector3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
};

struct FogSettings {
  bool enabled = true;
  Vector3 color{0.70f, 0.80f, 0.92f};
  float start = 40.0f;  // metres from the camera where fog begins
  float end = 180.0f;   // metres where it hides everything
};

struct ShadowSettings {
  bool enabled = true;
  float distance = 25.0f;     // metres from the camera that the shadow map covers (a chase view of toy cars)
  float normalOffset = 1.5f;  // shadow texels the lookup is pushed along the surface normal (against acne)
  // Metres: the lowest height a shadow can fall on (the track's lowest ground). A caster is
  // drawn into the map only when its shadow, followed down to this height, can reach the
  // shadowed part of the view; a caster behind the camera then costs nothing. The default
  // assumes nothing about the ground (shadows are followed as far as the map reaches).
  float lowestGround = -1000.0f;
};

struct Environment {
  Vector4 clearColor{0.70f, 0.80f, 0.92f, 1.0f};  // the sky behind everything: usually the fog colour
  SunLight sun;
  Vector3 skyColor{0.60f, 0.72f, 0.90f};     // light from straight above
  Vector3 groundColor{0.42f, 0.38f, 0.32f};  // light bounced from below
  float ambientIntensity = 0.55f;
  float specular = 0.25f;   // strength of the sun's highlight
  float shininess = 48.0f;  // its tightness (Blinn exponent)
  FogSettings fog;
  ShadowSettings shadows;
};

// Whether a submitted item is drawn into the sun's shadow map (it is lit and shadowed either way).
enum class ShadowCasting { On, Off };

// Where the lighting sum is worked out. PerPixel lights every pixel (smooth highlights on large
// faces); PerVertex lights the vertices and lets the pixels blend the lit and the shadowed
// colour by the shadow lookup, several times cheaper a pixel on a software rasteriser. The toy
// world is low-poly and flat-shaded, so the two differ mostly in the sun's highlight on big
// faces and in fog across them.
enum class Lighting { PerPixel, PerVertex };

struct RendererOptions {
  int shadowMapSize = 2048;  // texels; 0 turns shadows off
  int shadowFilter = 3;      // 3: 3x3 texels, four taps (soft edges); 2: 2x2 texels, one tap (cheaper)
  Lighting lighting = Lighting::PerPixel;
};

struct RenderStats {
  int submitted = 0;
  int culled = 0;           // items outside the view, not drawn in the lit pass
  int drawCalls = 0;        // lit pass
  int shadowDrawCalls = 0;
  int shadowCasters = 0;       // items drawn into the shadow map
  std::int64_t triangles = 0;  // lit pass, counting every instance
};

class Renderer {
 public:
  static Created<Renderer> Create(const RendererOptions& options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void BeginFrame(int drawableWidth, int drawableHeight);
  // Queues one copy of `mesh` placed by `model`, its vertex colours multiplied by `tint`.
  // Empty meshes are ignored. Flat ground, the road and its kerbs should not cast: they could
  // only shadow what lies under them, and the ground alone would fill the whole shadow map
  // (on a software rasteriser the shadow pass then costs more than the rest of the frame).
  void Submit(const GpuMesh& mesh, const Matrix4& model, const Vector4& tint = Vector4(1.0f),
              ShadowCasting shadow = ShadowCasting::On);
  // Draws the frame's queue into the default framebuffer, cleared to environment.clearColor.
  void DrawScene(const Camera& camera, const Environment& environment);

  // Waits until the GPU has finished everything drawn so far (for frame timing and benchmarks;
  // the game never needs it, Window::Swap paces frames).
  void Finish();

  const RendererOptions& options() const { return options_; }
  const RenderStats& stats() const { return stats_; }
  bool shadowsAvailable() const { return shadowTexture_ != 0; }
  int shadowMapSize() const { return shadowSize_; }
  // Why shadows are off or smaller than asked (empty when they work as asked).
  const std::string& shadowWarning() const { return shadowWarning_; }
  // The matrix from world space to the shadow map's texture coordinates used by the last frame.
  const Matrix4& shadowMatrix() const { return shadowMatrix_; }

 private:
  struct Item {
    const GpuMesh* mesh = nullptr;
    Matrix4 model{1.0f};
    Vector4 tint{1.0f};
    Vector3 center{0.0f};  // world bounding sphere
    float radius = 0.0f;
    bool mirrored = false;
    bool transparent = false;
    bool castsShadow = true;
    float depth = 0.0f;  // along the camera's view, for sorting transparent items
  };
  struct Group {
    const GpuMesh* mesh = nullptr;
    int first = 0;
    int count = 0;
    bool mirrored = false;
  };

  Renderer() = default;
  bool MakeShadowMap(int size);
  // Fills the instance buffer with `order`'s items and draws them, one call per run of one mesh.
  int DrawItems(const std::vector<int>& order, std::int64_t* triangles);

  RendererOptions options_;
  std::unique_ptr<ShaderProgram> lit_;          // without shadows
  std::unique_ptr<ShaderProgram> litShadowed_;  // with the chosen shadow filter
  std::unique_ptr<ShaderProgram> depth_;
  unsigned instanceBuffer_ = 0;
  unsigned shadowFramebuffer_ = 0;
  unsigned shadowTexture_ = 0;
  int shadowSize_ = 0;
  std::string shadowWarning_;
  Matrix4 shadowMatrix_{1.0f};
  int width_ = 1;
  int height_ = 1;
  std::vector<Item> items_;
  std::vector<int> order_;
  std::vector<int> transparentOrder_;
  std::vector<Group> groups_;
  std::vector<float> instanceData_;
  RenderStats stats_;
};

}  // namespace platform
