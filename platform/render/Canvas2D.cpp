/*
 * Queues rectangles, pictures and glyphs on the CPU as four vertices and one kind byte each, then
 * turns them into GL draw calls in Flush. Begin must come first, as it resets the queue and sets
 * the GL state; End flushes what is left. A flush can bind one picture and one atlas, so changing
 * either draws the queue first. The kind number ties AddQuad, the programs built in Create and the
 * runs in Flush together, so all three must agree on it.
 */
#include "platform/render/Canvas2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/render/GlContext.h"
#include "platform/text/FontSet.h"
#include "platform/text/GlyphAtlas.h"

namespace platform {
namespace {

// Pixels become clip space: on a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5. With the
// colour premultiplied here, the fragment stage can fade a pixel by scaling all four channels
// alike.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fragment stage per kind of quad, chosen when it is compiled (KIND_MODE: 0 a plain colour,
// 1 a picture, 2 a glyph; KIND_ROUNDED: rounded corners): a software rasteriser runs every
// side of a branch for every pixel, so one shader for all kinds would pay for both texture
// lookups and the corner's distance on every pixel of the HUD. Each kind's sum is the one the
// shared shader would work out, so the pixels are the same.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;   // half width, half height, corner radius, mode
out vec4 fragColor;
#if KIND_MODE == 1
uniform sampler2D uPicture;
#elif KIND_MODE == 2
uniform sampler2D uAtlas;
uniform vec2 uAtlasSize;
#endif
void main() {
  vec4 c = vColor;
#if KIND_MODE == 2
  c *= texture(uAtlas, vUv / uAtlasSize).r;
#elif KIND_MODE == 1
  c *= texture(uPicture, vUv);
#endif
#if KIND_ROUNDED
  float r = vShape.z;
  vec2 q = abs(vLocal) - (vShape.xy - vec2(r));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  c *= clamp(0.5 - d, 0.0, 1.0);
#endif
  fragColor = c;
}
)";

// The version directive has to precede the defines and the body, so kFragment carries none and
// gets it here. Kind 5, for example, compiles with KIND_MODE 2 and KIND_ROUNDED 1.
std::string FragmentSource(int kind) {
  return "#version 330 core\n#define KIND_MODE " + std::to_string(kind / 2) + "\n#define KIND_ROUNDED " +
         std::to_string(kind % 2) + "\n" + kFragment;
}

// Clamping first makes a component above 1 saturate at 255 instead of wrapping; 0.5 becomes 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// On a failure after the canvas exists, the local result goes out of scope and its destructor
// releases what was already made.
Created<Canvas2D> Canvas2D::Create() {
  if (std::string why = gl::CheckContext(); !why.empty()) return Created<Canvas2D>::Fail("UI pass: " + why);
  Created<Canvas2D> result;
  result.object.reset(new Canvas2D());
  Canvas2D& c = *result.object;
  for (int kind = 0; kind < kKinds; ++kind) {
    // The order must follow the kind number, because the name is picked by the same index as the
    // shader's defines.
    static const char* const names[kKinds] = {"ui colour", "ui rounded colour", "ui picture", "ui rounded picture",
                                              "ui glyph", "ui rounded glyph"};
    Created<ShaderProgram> program = ShaderProgram::Build(names[kind], kVertex, FragmentSource(kind));
    if (!program) return Created<Canvas2D>::Fail(program.error);
    c.programs_[kind] = std::move(program.object);
    glUseProgram(c.programs_[kind]->id());
    // glUniform1i acts on the program in use, hence the glUseProgram before it. The units are set
    // just once: Flush has to keep pictures on unit 0 and the atlas on unit 1.
    if (kind / 2 == 1) glUniform1i(c.programs_[kind]->Uniform("uPicture"), 0);
    if (kind / 2 == 2) glUniform1i(c.programs_[kind]->Uniform("uAtlas"), 1);
  }
  glUseProgram(0);

  // These entries mirror the locations in kVertex. The last one reads halfW, halfH, radius and
  // mode as a single vec4, so those fields must stay adjacent and in that order.
  c.quads_.Create(sizeof(QuadVertex), {{0, 2, false, offsetof(QuadVertex, x)},
                                       {1, 2, false, offsetof(QuadVertex, u)},
                                       {2, 4, true, offsetof(QuadVertex, color)},
                                       {3, 2, false, offsetof(QuadVertex, localX)},
                                       {4, 4, false, offsetof(QuadVertex, halfW)}});

  glGenTextures(1, &c.atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, c.atlasTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A one-texel placeholder gives the texture storage before any text is drawn; Flush reallocates
  // it once an atlas of another size is in use.
  const std::uint8_t empty = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
  glBindTexture(GL_TEXTURE_2D, 0);
  c.atlasWidth_ = c.atlasHeight_ = 1;
  if (std::string errors = gl::TakeErrors(); !errors.empty())
    return Created<Canvas2D>::Fail("UI pass: GL errors while starting: " + errors);
  return result;
}

// Also runs for a canvas Create gave up on, where the texture may not have been made yet.
Canvas2D::~Canvas2D() {
  if (atlasTexture_ != 0) glDeleteTextures(1, &atlasTexture_);
}

void Canvas2D::Begin(int drawableWidth, int drawableHeight) {
  // At least one pixel, since the vertex shader divides by this size.
  width_ = std::max(drawableWidth, 1);
  height_ = std::max(drawableHeight, 1);
  drawCalls_ = 0;
  vertices_.clear();
  kinds_.clear();
  // uploadedAtlas_ is kept on purpose: an atlas that has not changed since the last pass needs no
  // new upload.
  atlas_ = nullptr;
  picture_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Canvas2D::AddQuad(const Vector2& min, const Vector2& size, const Vector4& uv, const Vector4& color, float radius,
                       Mode mode) {
  // Written as a negated comparison so that NaN sizes are dropped along with zero and negative
  // ones. The clamp below relies on it, as its upper bound must not be negative.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
  const Vector2 half = 0.5f * size;
  // A 100 by 20 rectangle asked for radius 30 gets 10.
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  QuadVertex v{};
  for (int k = 0; k < 4; ++k) v.color[k] = ToByte(color[k]);
  v.halfW = half.x;
  v.halfH = half.y;
  v.radius = r;
  v.mode = static_cast<float>(static_cast<int>(mode));
  // Tested after clamping, so a negative radius selects the cheaper square-cornered program.
  kinds_.push_back(static_cast<std::uint8_t>(static_cast<int>(mode) * 2 + (r > 0.0f ? 1 : 0)));
  // Corners: lower-left, lower-right, upper-right, upper-left; uv = (left, top, right, bottom).
  const float xs[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  const float ys[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  for (int k = 0; k < 4; ++k) {
    v.x = min.x + xs[k] * size.x;
    v.y = min.y + ys[k] * size.y;
    v.u = xs[k] == 0.0f ? uv.x : uv.z;
    // Screen y runs up while picture rows run down, so the lower corners take the bottom
    // coordinate.
    v.v = ys[k] == 0.0f ? uv.w : uv.y;
    v.localX = (xs[k] - 0.5f) * size.x;
    v.localY = (ys[k] - 0.5f) * size.y;
    vertices_.push_back(v);
  }
}

void Canvas2D::FillRect(const Vector2& min, const Vector2& size, const Vector4& color, float cornerRadius) {
  AddQuad(min, size, Vector4(0.0f), color, cornerRadius, Mode::Solid);
}

// Must run before the new quad is added, or Flush would draw that quad with the old picture. Zero
// means none chosen yet; colour and glyph quads leave picture_ alone and can share a flush with
// it.
void Canvas2D::UsePicture(unsigned texture) {
  if (picture_ != 0 && picture_ != texture) Flush();
  picture_ = texture;
}

void Canvas2D::UseAtlas(GlyphAtlas& atlas) {
  if (atlas_ != nullptr && atlas_ != &atlas) Flush();
  atlas_ = &atlas;
}

void Canvas2D::DrawTexture(const Texture2D& texture, const Vector2& min, const Vector2& size, const Vector4& tint,
                           const Vector4& source, float cornerRadius) {
  if (texture.id() == 0) return;
  UsePicture(texture.id());
  AddQuad(min, size, source, tint, cornerRadius, Mode::Picture);
}

float Canvas2D::DrawText(FontSet& fonts, GlyphAtlas& atlas, const ShapedLine& line, const Vector2& baseline,
                         const Vector4& color) {
  UseAtlas(atlas);
  // The baseline is rounded once for the whole line, but penX keeps its fraction and only each
  // glyph's place is rounded. Advances of 7.4 put glyphs at 0, 7 and 15, so rounding errors do not
  // add up.
  const float penY = std::round(baseline.y);
  float penX = baseline.x;
  for (const ShapedGlyph& g : line.glyphs) {
    AtlasResult placed = atlas.Get(fonts, g.face, g.glyph, line.pixelSize);
    if (placed.status == AtlasStatus::Full) {
      // Draw what already points into the atlas, then start it again.
      Flush();
      // Clearing before the flush would lose pixels that queued quads still refer to.
      atlas.Clear();
      placed = atlas.Get(fonts, g.face, g.glyph, line.pixelSize);
    }
    // A glyph without pixels, or one still not placed after the clear, is skipped, yet the pen
    // advances past it.
    if (placed.ok() && placed.glyph.width > 0 && placed.glyph.height > 0) {
      const AtlasGlyph& a = placed.glyph;
      const float left = std::round(penX + g.xOffset) + static_cast<float>(a.bearingX);
      // The top edge is measured up from the baseline, while AddQuad wants the lower one. With the
      // baseline at 100, bearingY 12 and height 15, the glyph spans 97 to 112.
      const float top = penY + std::round(g.yOffset) + static_cast<float>(a.bearingY);
      const Vector2 size(static_cast<float>(a.width), static_cast<float>(a.height));
      // Left in texels; the shader divides by the atlas size Flush passes when drawing.
      const Vector4 uv(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.x + a.width),
                       static_cast<float>(a.y + a.height));
      AddQuad(Vector2(left, top - size.y), size, uv, color, 0.0f, Mode::Glyph);
    }
    penX += g.xAdvance;
  }
  return line.advance;
}

float Canvas2D::DrawText(FontSet& fonts, GlyphAtlas& atlas, std::string_view utf8, float pixelSize,
                         const Vector2& baseline, const Vector4& color) {
  const ShapedLine line = ShapeText(fonts, utf8, pixelSize);
  return DrawText(fonts, atlas, line, baseline, color);
}

void Canvas2D::Flush() {
  if (vertices_.empty()) return;
  const int quads = static_cast<int>(vertices_.size() / 4);
  quads_.Upload(vertices_.data(), quads);

  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // atlas_ is null when no text was drawn since Begin. Otherwise the pixels go up again only for
  // another atlas, changed contents or a new size.
  if (atlas_ && (atlas_ != uploadedAtlas_ || atlas_->dirty() || atlasWidth_ != atlas_->width() ||
                 atlasHeight_ != atlas_->height())) {
    // Rows of one-byte texels are tightly packed, whereas GL assumes rows aligned to 4 bytes by
    // default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (atlasWidth_ != atlas_->width() || atlasHeight_ != atlas_->height()) {
      atlasWidth_ = atlas_->width();
      atlasHeight_ = atlas_->height();
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasWidth_, atlasHeight_, 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas_->pixels().data());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlasWidth_, atlasHeight_, GL_RED, GL_UNSIGNED_BYTE,
                      atlas_->pixels().data());
    }
    atlas_->MarkClean();
    uploadedAtlas_ = atlas_;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_);

  // One call per run of quads of one kind, in the order they were queued.
  for (int first = 0; first < quads;) {
    // Kinds 0 0 4 4 4 0 make three calls, of 2, 3 and 1 quads. Joining the first and last runs
    // would change what covers what.
    const int kind = kinds_[static_cast<std::size_t>(first)];
    int end = first + 1;
    while (end < quads && kinds_[static_cast<std::size_t>(end)] == kind) ++end;
    const ShaderProgram& p = *programs_[kind];
    glUseProgram(p.id());
    // Uniforms belong to a program, so the size is set again for each run.
    glUniform2f(p.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    if (kind / 2 == 2)
      glUniform2f(p.Uniform("uAtlasSize"), static_cast<float>(std::max(atlasWidth_, 1)), static_cast<float>(std::max(atlasHeight_, 1)));
    quads_.Draw(first, end - first);
    ++drawCalls_;
    first = end;
  }
  glBindVertexArray(0);
  // Both lists empty together to stay in step. atlas_ and picture_ remain, so later quads of the
  // pass can go on using them.
  vertices_.clear();
  kinds_.clear();
}

void Canvas2D::End() {
  Flush();
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  // glClear leaves the depth buffer untouched while the mask is off, so a later depth clear
  // depends on this.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace platform
