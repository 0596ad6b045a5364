/*
 * Turns the list of meshes submitted for a frame into instanced OpenGL draws: depth from the sun
 * first, then opaque surfaces, then transparent ones. BeginFrame empties the list, Submit appends
 * to it with world bounds and flags worked out once, and DrawScene culls, sorts and draws it, so
 * the three must run in that order. Every pass builds an index list and hands it to DrawItems,
 * which packs per-instance records into one shared buffer and merges neighbours with the same mesh
 * into one call. Create compiles the shader variants and makes the shadow map, and a map that
 * cannot be made costs the shadows, not the renderer.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlContext.h"
#include "platform/render/RenderLayout.h"

namespace platform {
namespace {

// The lit shaders come in variants chosen when they are compiled (SHADOW_TAPS 0, 1 or 4): a
// software rasteriser runs both sides of a branch for every pixel, so a shadow lookup switched
// off by a uniform would still cost its full price.
// The lighting sum, shared by the stage that works it out: the vertex stage when lighting per
// vertex, the fragment stage when per pixel.
constexpr const char* kLighting = R"(
uniform vec3 uToSun;
uniform vec3 uSunColor;       // linear, times intensity
uniform vec3 uSkyColor;       // linear, times ambient intensity
uniform vec3 uGroundColor;
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uFogColor;       // linear
uniform vec3 uFog;            // start, end, on (0 or 1)

struct Light {
  vec3 toEye;
  float dist;
  vec3 ambient;     // sky and bounced light
  float ndl;        // the sun's share on the surface
  float highlight;  // the sun's highlight
  float fog;        // 0 clear .. 1 fully fogged
};

Light LightAt(vec3 n, vec3 world) {
  Light l;
  l.toEye = uCameraPos - world;
  l.dist = length(l.toEye);
  l.ndl = max(dot(n, uToSun), 0.0);
  l.ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 h = normalize(uToSun + l.toEye / max(l.dist, 1e-4));
  l.highlight = l.ndl > 0.0 ? uSpecular * pow(max(dot(n, h), 0.0), uShininess) : 0.0;
  l.fog = uFog.z * clamp((l.dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  return l;
}

// The linear colour of `base` under `l`, with `sun` (0..1) of the sunlight reaching it, fogged.
vec3 Shade(vec3 base, Light l, float sun) {
  vec3 color = base * (l.ambient + uSunColor * (l.ndl * sun)) + uSunColor * (l.highlight * sun);
  return mix(clamp(color, 0.0, 1.0), uFogColor, l.fog);
}
)";

// The attribute locations must agree with render_layout: a mat4 at 3 takes slots 3 to 6 and a mat3
// at 7 takes 7 to 9. uToSun is declared here only without vertex lighting, because kLighting, put
// before this text otherwise, already declares it. The product of vertex colour and tint is
// clamped, then raised to 2.2 so that lighting adds up in linear light.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iTint;
uniform mat4 uViewProj;
#if VERTEX_LIGHTING
out vec4 vSunlit;   // the final colour (sRGB, fogged) with the sun on the surface; alpha
out vec3 vShaded;   // the same in the sun's shadow
#if SHADOW_TAPS > 0
out vec3 vToEye;
#endif
#else
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
#endif
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
#if !VERTEX_LIGHTING
uniform vec3 uToSun;
#endif
out vec3 vShadow;
#endif
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vec3 n = normalize(iNormalMatrix * aNormal);
  vec4 c = clamp(aColor * iTint, 0.0, 1.0);
  vec3 base = pow(c.rgb, vec3(2.2));
#if VERTEX_LIGHTING
  // The whole lighting sum once per vertex: the pixels only blend the lit and the shadowed
  // colour by the shadow lookup (a software rasteriser's cost is per pixel).
  Light l = LightAt(n, world.xyz);
  vSunlit = vec4(pow(Shade(base, l, 1.0), vec3(1.0 / 2.2)), c.a);
  vShaded = pow(Shade(base, l, 0.0), vec3(1.0 / 2.2));
#if SHADOW_TAPS > 0
  vToEye = l.toEye;  // the fade with distance is worked out per pixel: a floor face spans metres
#endif
#else
  vWorld = world.xyz;
  vNormal = n;
  vColor = vec4(base, c.a);
#endif
#if SHADOW_TAPS > 0
  // Look the shadow up a little off the surface, more where the sun grazes it.
  float grazing = 1.0 - clamp(dot(n, uToSun), 0.0, 1.0);
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset * (0.5 + grazing), 1.0)).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

// The inputs must match the vertex stage's outputs, so both stages have to be compiled with the
// same taps and lighting values. The squared fade is close to the plain one but not equal: for a
// band of 32 to 40 m, a pixel at 36 m is (1296 - 1024) / 576 = 0.47 of the way through instead of
// 0.5, and the ends are the same.
constexpr const char* kLitFragment = R"(
out vec4 fragColor;
#if SHADOW_TAPS > 0
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;

// How much sun reaches the pixel; `fade` (0..1) is how far shadows have faded with distance.
float SunVisibility(float fade) {
  vec3 p = vShadow;
#if SHADOW_TAPS == 1
  float lit = texture(uShadowMap, p);
#else
  // Four filtered taps half a texel off centre: together they weigh a 3x3 block of texels
  // with a tent (1 2 1 by 1 2 1), for a fraction of the cost of nine taps.
  vec2 d = 0.5 * uShadowTexel;
  float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
#endif
  // Outside the map, and toward the shadow distance, the sun is not blocked.
  float outside = (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) ? 1.0 : 0.0;
  return mix(lit, 1.0, max(outside, fade));
}
#endif

#if VERTEX_LIGHTING
in vec4 vSunlit;
in vec3 vShaded;
#if SHADOW_TAPS > 0
in vec3 vToEye;
uniform vec2 uShadowFade;
#endif
void main() {
#if SHADOW_TAPS > 0
  // Squared distances spare a square root; the fade runs over the same band.
  float d2 = dot(vToEye, vToEye);
  float fade = smoothstep(uShadowFade.x * uShadowFade.x, uShadowFade.y * uShadowFade.y, d2);
  fragColor = vec4(mix(vShaded, vSunlit.rgb, SunVisibility(fade)), vSunlit.a);
#else
  fragColor = vSunlit;
#endif
}
#else
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
#if SHADOW_TAPS > 0
uniform vec2 uShadowFade;     // distance where shadows start fading, where they are gone
#endif

void main() {
  Light l = LightAt(normalize(vNormal), vWorld);
#if SHADOW_TAPS > 0
  float sun = SunVisibility(smoothstep(uShadowFade.x, uShadowFade.y, l.dist));
#else
  float sun = 1.0;
#endif
  fragColor = vec4(pow(Shade(vColor.rgb, l, sun), vec3(1.0 / 2.2)), vColor.a);
}
#endif
)";

// One stage of the lit program; `lights` says whether this stage works out the lighting sum.
std::string LitSource(const char* body, int taps, bool vertexLighting, bool lights) {
  // GLSL wants #version before anything else, the macros before the #if lines that test them, and
  // the lighting functions before the main that calls them; this order gives all three.
  return std::string("#version 330 core\n#define SHADOW_TAPS ") + std::to_string(taps) + "\n#define VERTEX_LIGHTING " +
         (vertexLighting ? "1" : "0") + "\n" + (lights ? kLighting : "") + body;
}

// Reads the same slots 0 and 3 as the lit shader, so DrawItems serves both passes unchanged; the
// other attributes it sets up go unread here.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

// Depth is written without any help from the shader, and the shadow framebuffer has no colour to
// write.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Metres toward the sun from the shadowed part of the view that casters are still drawn from
// (tall props, a low sun).
constexpr float kShadowReachBack = 60.0f;

// Floats per instance record: model matrix (16), normal matrix (9), tint (4).
constexpr int kInstanceFloats = 29;
// In bytes: 29 * 4 = 116.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// sRGB to linear by the same 2.2 power as the shaders, so 0.5 becomes about 0.22. Negative
// channels are raised to 0 first, since a negative base with a fractional power gives NaN; values
// above 1 are kept.
Vector3 Linear(const Vector3& srgb) {
  return Vector3(std::pow(std::max(srgb.r, 0.0f), 2.2f), std::pow(std::max(srgb.g, 0.0f), 2.2f),
                 std::pow(std::max(srgb.b, 0.0f), 2.2f));
}

using Planes = std::array<Vector4, 6>;

// The six planes (inside where dot(plane, (p, 1)) >= 0) of a view-projection's clip volume.
Planes FrustumPlanes(const Matrix4& m) {
  // glm indexes by column first, so row i is gathered across the four columns.
  auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // A point is inside when -w <= x <= w, and likewise for y and z. With x as row 0 and w as row 3,
  // that reads as row3 + row0 >= 0 and row3 - row0 >= 0.
  Planes planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  // With unit normals, a plane's dot product is a distance in metres and can be compared with a
  // sphere's radius. The lower limit keeps a degenerate row from dividing by zero.
  for (Vector4& p : planes) p /= std::max(glm::length(Vector3(p)), 1e-12f);
  return planes;
}

// Errs toward drawing: a sphere near a corner of the volume can be outside it yet behind no single
// plane, and is then kept. One that touches the volume is not rejected.
bool SphereOutside(const Planes& planes, const Vector3& c, float r) {
  for (const Vector4& p : planes)
    if (glm::dot(Vector3(p), c) + p.w < -r) return true;
  return false;
}

// True when the sphere swept from c to c + sweep lies wholly outside one of the planes.
bool SweptSphereOutside(const Planes& planes, const Vector3& c, float r, const Vector3& sweep) {
  // Distance to a plane changes linearly along the sweep, so when both ends are behind the same
  // plane, everything between them is too. Ends behind different planes prove nothing, as the path
  // may cross the view.
  const Vector3 end = c + sweep;
  for (const Vector4& p : planes)
    if (glm::dot(Vector3(p), c) + p.w < -r && glm::dot(Vector3(p), end) + p.w < -r) return true;
  return false;
}

}  // namespace

// Needs a current GL context, checked before any other GL work. A failed program build ends
// creation with its error, while shadow map trouble only leaves a message in shadowWarning_.
Created<Renderer> Renderer::Create(const RendererOptions& options) {
  if (std::string why = gl::CheckContext(); !why.empty()) return Created<Renderer>::Fail("renderer: " + why);
  // A filter of 2 takes one lookup, which the map's linear filtering already blends; any other
  // value takes the four-tap tent.
  const int taps = options.shadowFilter == 2 ? 1 : 4;
  const bool perVertex = options.lighting == Lighting::PerVertex;
  // Built with no taps, so a frame without shadows pays for no lookup. The last argument of
  // LitSource is opposite in the two stages: exactly one of them receives the lighting sum.
  Created<ShaderProgram> lit =
      ShaderProgram::Build("lit", LitSource(kLitVertex, 0, perVertex, perVertex), LitSource(kLitFragment, 0, perVertex, !perVertex));
  if (!lit) return Created<Renderer>::Fail(lit.error);
  Created<ShaderProgram> shadowed =
      ShaderProgram::Build("lit with shadows", LitSource(kLitVertex, taps, perVertex, perVertex),
                           LitSource(kLitFragment, taps, perVertex, !perVertex));
  if (!shadowed) return Created<Renderer>::Fail(shadowed.error);
  Created<ShaderProgram> depth = ShaderProgram::Build("shadow depth", kDepthVertex, kDepthFragment);
  if (!depth) return Created<Renderer>::Fail(depth.error);

  Created<Renderer> result;
  // From here on result owns the renderer, so a failing return further down also runs the
  // destructor and frees what was made.
  result.object.reset(new Renderer());
  Renderer& r = *result.object;
  r.options_ = options;
  // Stores the filter that was really compiled: whatever is not 2 becomes 3.
  r.options_.shadowFilter = options.shadowFilter == 2 ? 2 : 3;
  r.lit_ = std::move(lit.object);
  r.litShadowed_ = std::move(shadowed.object);
  r.depth_ = std::move(depth.object);
  glGenBuffers(1, &r.instanceBuffer_);

  // A program keeps its uniform values, so the sampler is set just once. Unit 0 is where DrawScene
  // binds the map.
  glUseProgram(r.litShadowed_->id());
  glUniform1i(r.litShadowed_->Uniform("uShadowMap"), 0);
  glUseProgram(0);

  if (options.shadowMapSize > 0) {
    // A size above 1024 gets one second attempt at 1024; smaller sizes get none.
    if (!r.MakeShadowMap(options.shadowMapSize)) {
      // Copied before the retry, because MakeShadowMap overwrites the message on failure and
      // clears it on success.
      const std::string first = r.shadowWarning_;
      if (options.shadowMapSize > 1024 && r.MakeShadowMap(1024)) {
        r.shadowWarning_ = first + "; using a 1024 map";
      } else {
        // Creation still succeeds. With no shadow texture, DrawScene skips the shadow pass and
        // picks the plain lit program.
        r.shadowWarning_ = first + "; shadows are off";
      }
    }
  } else {
    r.shadowWarning_ = "shadows are off (shadow map size 0)";
  }
  if (std::string errors = gl::TakeErrors(); !errors.empty())
    return Created<Renderer>::Fail("renderer: GL errors while starting: " + errors);
  return result;
}

// Builds the depth texture and its framebuffer in local names and stores them in the members only
// when both work, so a failed call leaves no half-made map and can be repeated with another size.
bool Renderer::MakeShadowMap(int size) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (size > maxSize) {
    shadowWarning_ = "shadow map of " + std::to_string(size) + " texels is larger than the driver's limit of " +
                     std::to_string(maxSize);
    return false;
  }
  // Empties the error queue so that the check after the framebuffer is made reports only errors
  // from this function.
  gl::TakeErrors();
  GLuint texture = 0, framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The null pointer reserves storage without filling it; DrawScene clears the map before drawing
  // into it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps a lookup at the border from blending in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A sampler2DShadow needs compare mode, without which its result is undefined. With LEQUAL a
  // lookup gives 1 where the pixel is no farther from the sun than the stored depth, meaning lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  // There is no colour attachment, so drawing and reading colour are switched off; a 3.3
  // framebuffer may otherwise count as incomplete. The setting belongs to this framebuffer and
  // leaves the window's alone.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const std::string errors = gl::TakeErrors();
  if (status != GL_FRAMEBUFFER_COMPLETE || !errors.empty()) {
    // The members do not hold these names yet, so the destructor would not free them.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    shadowWarning_ = "shadow map of " + std::to_string(size) + " texels cannot be made (" +
                     (errors.empty() ? "framebuffer status " + std::to_string(status) : errors) + ")";
    return false;
  }
  shadowTexture_ = texture;
  shadowFramebuffer_ = framebuffer;
  shadowSize_ = size;
  shadowWarning_.clear();
  return true;
}

// The GL context must still be current here. The shader programs are released by the members that
// own them, after this body.
Renderer::~Renderer() {
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
  if (shadowFramebuffer_ != 0) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
}

// Blocks until the GPU has completed every command issued so far.
void Renderer::Finish() { glFinish(); }

// Starts a new list and zeroes the counters. Sizes are at least 1, so a window with no height
// cannot make the aspect ratio divide by zero.
void Renderer::BeginFrame(int drawableWidth, int drawableHeight) {
  width_ = std::max(drawableWidth, 1);
  height_ = std::max(drawableHeight, 1);
  items_.clear();
  stats_ = {};
}

// Keeps a pointer to the mesh, not a copy, so the mesh must stay alive and in place until
// DrawScene has run. An empty mesh is dropped and not counted.
void Renderer::Submit(const GpuMesh& mesh, const Matrix4& model, const Vector4& tint, ShadowCasting shadow) {
  if (mesh.empty()) return;
  Item item;
  item.mesh = &mesh;
  item.model = model;
  item.tint = tint;
  item.center = Vector3(model * Vector4(mesh.boundsCenter(), 1.0f));
  // The longest axis of the matrix gives a sphere that still encloses an unevenly scaled mesh:
  // scales of 1, 2 and 3 turn a radius of 0.5 into 1.5.
  const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
  item.radius = mesh.boundsRadius() * scale;
  // A negative determinant means the matrix mirrors the mesh, which reverses the winding of its
  // triangles; DrawItems then swaps the front face.
  item.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  item.transparent = mesh.transparent() || tint.a < 1.0f;
  // A transparent item casts nothing even when asked to, as the depth map can only hold full
  // blockers.
  item.castsShadow = shadow == ShadowCasting::On && !item.transparent;
  items_.push_back(item);
  ++stats_.submitted;
}

// Draws items_ in the sequence given by order and returns the number of draw calls. Only
// neighbours merge: meshes A A B A give three groups, (first 0, count 2), (2, 1) and (3, 1), so
// the caller's sort decides how well it batches. The caller also sets the program, framebuffer,
// blending and depth state. triangles may be null; otherwise it is added to, not reset.
int Renderer::DrawItems(const std::vector<int>& order, std::int64_t* triangles) {
  groups_.clear();
  instanceData_.resize(order.size() * kInstanceFloats);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Item& item = items_[static_cast<std::size_t>(order[k])];
    float* out = instanceData_.data() + k * kInstanceFloats;
    std::copy_n(glm::value_ptr(item.model), 16, out);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the model matrix itself would tilt them.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    std::copy_n(glm::value_ptr(normalMatrix), 9, out + 16);
    std::copy_n(glm::value_ptr(item.tint), 4, out + 25);
    // Mirrored copies need another front face, which cannot change within one call, so they split
    // the group.
    if (!groups_.empty() && groups_.back().mesh == item.mesh && groups_.back().mirrored == item.mirrored) {
      ++groups_.back().count;
    } else {
      groups_.push_back({item.mesh, static_cast<int>(k), 1, item.mirrored});
    }
  }
  if (order.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Replaces the whole store on each call, so the driver can supply fresh memory instead of
  // waiting for an earlier pass that still reads the old records.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
  bool mirrored = false;
  glFrontFace(GL_CW);
  for (const Group& g : groups_) {
    if (g.mirrored != mirrored) {
      mirrored = g.mirrored;
      glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
    glBindVertexArray(g.mesh->vertexArray());
    // A plain instanced draw starts at record 0, so the group's own start goes into the attribute
    // offsets: a group with first = 2 begins at byte 232.
    const std::size_t base = static_cast<std::size_t>(g.first) * kInstanceStride;
    auto attribute = [&](unsigned location, int size, std::size_t floatOffset) {
      glEnableVertexAttribArray(location);
      // The pointer captures the buffer bound to GL_ARRAY_BUFFER, which must still be
      // instanceBuffer_; binding a vertex array does not change that. The vertex array remembers
      // the setting, so it is made anew for every group.
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<const void*>(base + floatOffset * sizeof(float)));
      // Divisor 1 advances the attribute once per copy instead of once per vertex.
      glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute is fed one column per slot. The float offsets 0, 16 and 25 follow the
    // packing order above.
    for (unsigned c = 0; c < 4; ++c) attribute(render_layout::kModel + c, 4, 4 * c);
    for (unsigned c = 0; c < 3; ++c) attribute(render_layout::kNormalMatrix + c, 3, 16 + 3 * c);
    attribute(render_layout::kTint, 4, 25);
    // The index buffer is part of the bound vertex array, so the null pointer means its first
    // byte.
    glDrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount(), GL_UNSIGNED_INT, nullptr, g.count);
    if (triangles) *triangles += static_cast<std::int64_t>(g.mesh->indexCount() / 3) * g.count;
  }
  glBindVertexArray(0);
  // Puts clockwise back as the front face, in case the last group was mirrored.
  glFrontFace(GL_CW);
  return static_cast<int>(groups_.size());
}

// Draws the submitted items as camera sees them, in the size given to BeginFrame. Shadow casters
// are chosen separately from visible items, because something off screen can still throw a shadow
// into view.
void Renderer::DrawScene(const Camera& camera, const Environment& env) {
  const Matrix4 viewProj = camera.ViewProjection(width_, height_);
  const Vector3 forward = math::Normalized(camera.Forward());
  Vector3 toSun = -math::Normalized(env.sun.direction);
  // A unit vector cannot be this short, so the sun has no usable direction and is taken to stand
  // overhead.
  if (glm::length(toSun) < 0.5f) toSun = Vector3(0, 1, 0);
  const Vector3 travel = -toSun;
  // Distance along the view direction, not from the eye; the transparent sort uses it.
  for (Item& item : items_) item.depth = glm::dot(item.center - camera.position, forward);

  // The sun's shadow map.
  const bool shadows = env.shadows.enabled && shadowTexture_ != 0 && env.shadows.distance > 0.0f;
  float texelWorld = 0.0f;
  // Shadows beyond the far plane could not be seen, so the map's texels are not spread over them.
  const float shadowReach = std::min(env.shadows.distance, camera.farClip);
  if (shadows) {
    // A sphere around the part of the view frustum the map covers: its size does not change as
    // the camera turns, so the map's texels keep their size.
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float tanX = tanY * aspect;
    // Squared tangent of the angle to a frustum corner: at view depth d the corner lies d *
    // sqrt(diag2) off the axis.
    const float diag2 = tanX * tanX + tanY * tanY;
    const float n = camera.nearClip, f = shadowReach;
    // The sphere through the near and far corners, its centre on the view axis.
    float centreDist = std::min(0.5f * (n + f) * (1.0f + diag2), f);
    // The larger of the distances to the far and near corners. At 60 degrees and 16:9, diag2 is
    // about 1.39; with n = 0.1 and f = 40 the centre would fall at 47.9 and is held to 40, which
    // gives a radius of about 47.1.
    const float radius = std::sqrt(std::max((f - centreDist) * (f - centreDist) + f * f * diag2,
                                            (centreDist - n) * (centreDist - n) + n * n * diag2));
    const Vector3 centre = camera.position + forward * centreDist;
    // An up vector parallel to the light would leave the light's view without a sideways axis, so
    // a nearly vertical sun uses z instead.
    const Vector3 up = std::fabs(travel.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // Looks from the origin, making this a pure rotation: a world point keeps its light-space
    // position when the camera moves, which the snapping below depends on.
    const Matrix4 lightRotation = glm::lookAtLH(Vector3(0.0f), travel, up);
    Vector3 c = Vector3(lightRotation * Vector4(centre, 1.0f));
    texelWorld = 2.0f * radius / static_cast<float>(shadowSize_);
    // Moves the map in whole texels, so shadow edges do not crawl as the camera glides. With
    // texels of 0.05 m, 1.23 becomes floor(24.6) * 0.05 = 1.20.
    c.x = std::floor(c.x / texelWorld) * texelWorld;
    c.y = std::floor(c.y / texelWorld) * texelWorld;
    const float behind = kShadowReachBack;
    // Depth grows away from the sun, so taking behind off the near side makes room for casters
    // between the sun and the sphere.
    const Matrix4 lightProj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                              c.z - radius - behind, c.z + radius);
    const Matrix4 lightViewProj = lightProj * lightRotation;
    // Scales first and then shifts, taking clip -1..1 to texture 0..1 on all three axes; the depth
    // needs it too, for the comparison.
    const Matrix4 toTexture = glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    shadowMatrix_ = toTexture * lightViewProj;

    const Planes lightPlanes = FrustumPlanes(lightViewProj);
    // The shadowed part of the view: the view frustum cut at the shadow distance.
    Camera shadowed = camera;
    // Keeps the far plane beyond the near one even when the shadow distance is tiny.
    shadowed.farClip = std::max(shadowReach, camera.nearClip * 2.0f);
    const Planes shadowedPlanes = FrustumPlanes(shadowed.ViewProjection(width_, height_));
    // Metres the light drops per metre travelled. A caster whose top is 5 m above the lowest
    // ground with down = 0.5 sweeps 10 m; at the 0.05 limit it would be 100 m, cut to 60.
    const float down = std::max(-travel.y, 0.05f);
    order_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      if (!item.castsShadow || SphereOutside(lightPlanes, item.center, item.radius)) continue;
      // Follow the caster's shadow down to the lowest ground (or as far as the map reaches).
      const float length = std::clamp((item.center.y + item.radius - env.shadows.lowestGround) / down, 0.0f, kShadowReachBack);
      if (SweptSphereOutside(shadowedPlanes, item.center, item.radius, travel * length)) continue;
      order_.push_back(static_cast<int>(i));
    }
    // Brings copies of a mesh together for instancing. Depth alone is drawn, so the order does not
    // alter the picture.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
      return items_[static_cast<std::size_t>(a)].mesh->vertexArray() < items_[static_cast<std::size_t>(b)].mesh->vertexArray();
    });
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast: thin pieces (a quad, a flag) have only one.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, more on steep faces, so that a lit surface does
    // not shadow itself through rounding. The normal offset in the lit vertex shader serves the
    // same end.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_->id());
    glUniformMatrix4fv(depth_->Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    stats_.shadowCasters = static_cast<int>(order_.size());
    stats_.shadowDrawCalls = DrawItems(order_, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The lit pass.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The shadow pass may have left the viewport at the map's size.
  glViewport(0, 0, width_, height_);
  // Scissor, colour mask and depth mask all limit glClear, so they are reset before it.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(env.clearColor.r, env.clearColor.g, env.clearColor.b, env.clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Also undoes the shadow pass, which draws with culling off.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  const ShaderProgram& p = shadows ? *litShadowed_ : *lit_;
  glUseProgram(p.id());
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
  // normalOffset counts in map texels: 2 with texels of 0.05 m gives 0.1 m, which the shader
  // scales by 0.5 to 1.5 according to how the sun grazes the surface.
  glUniform1f(p.Uniform("uShadowNormalOffset"), shadows ? env.shadows.normalOffset * texelWorld : 0.0f);
  const float texel = shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
  glUniform2f(p.Uniform("uShadowTexel"), texel, texel);
  // Shadows fade over the last fifth of their reach: 32 to 40 m for a reach of 40.
  glUniform2f(p.Uniform("uShadowFade"), 0.8f * shadowReach, shadowReach);
  glUniform3fv(p.Uniform("uToSun"), 1, glm::value_ptr(toSun));
  // Converted before the intensity is applied, because brightness scales linearly only in linear
  // light.
  const Vector3 sun = Linear(env.sun.color) * env.sun.intensity;
  glUniform3fv(p.Uniform("uSunColor"), 1, glm::value_ptr(sun));
  const Vector3 sky = Linear(env.skyColor) * env.ambientIntensity;
  const Vector3 ground = Linear(env.groundColor) * env.ambientIntensity;
  glUniform3fv(p.Uniform("uSkyColor"), 1, glm::value_ptr(sky));
  glUniform3fv(p.Uniform("uGroundColor"), 1, glm::value_ptr(ground));
  glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(camera.position));
  glUniform1f(p.Uniform("uSpecular"), env.specular);
  // Stays at 1 or more because GLSL leaves pow(0, 0) undefined.
  glUniform1f(p.Uniform("uShininess"), std::max(env.shininess, 1.0f));
  const Vector3 fogColor = Linear(env.fog.color);
  glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
  glUniform3f(p.Uniform("uFog"), env.fog.start, env.fog.end, env.fog.enabled ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);

  // These planes span the whole view, up to the camera's own far plane and not the shadow
  // distance.
  const Planes viewPlanes = FrustumPlanes(viewProj);
  order_.clear();
  std::vector<int>& transparent = transparentOrder_;
  transparent.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (SphereOutside(viewPlanes, item.center, item.radius)) {
      ++stats_.culled;
      continue;
    }
    (item.transparent ? transparent : order_).push_back(static_cast<int>(i));
  }
  std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
    const Item& x = items_[static_cast<std::size_t>(a)];
    const Item& y = items_[static_cast<std::size_t>(b)];
    // Small meshes first, the big backdrops (floor, walls, road) last: the depth test then turns
    // away the backdrop's hidden pixels before they are shaded. By the mesh's own size, so all
    // copies of a mesh, whatever their scale, stay together for one instanced call.
    const float rx = x.mesh->boundsRadius(), ry = y.mesh->boundsRadius();
    if (rx != ry) return rx < ry;
    // Different meshes can share a radius; without this tie-break their copies could interleave
    // and break up the batches.
    if (x.mesh->vertexArray() != y.mesh->vertexArray()) return x.mesh->vertexArray() < y.mesh->vertexArray();
    // Unmirrored copies come first, so a mesh needs at most two groups.
    return !x.mirrored && y.mirrored;
  });
  stats_.drawCalls = DrawItems(order_, &stats_.triangles);

  if (!transparent.empty()) {
    // Blending depends on order, so the farthest go first. Copies of a mesh share a call only when
    // they end up next to each other.
    std::stable_sort(transparent.begin(), transparent.end(), [this](int a, int b) {
      return items_[static_cast<std::size_t>(a)].depth > items_[static_cast<std::size_t>(b)].depth;
    });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over an opaque 1 gives 0.5 + 1
    // * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they cannot cut
    // holes in each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls them slightly toward the camera, so a flat piece lying on a floor wins the depth test
    // instead of flickering against it.
    glPolygonOffset(-1.0f, -2.0f);
    stats_.drawCalls += DrawItems(transparent, &stats_.triangles);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // The texture and program are unbound, but depth testing, face culling and the viewport stay as
  // set here, so a later pass has to choose its own.
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace platform
