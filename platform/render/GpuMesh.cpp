/*
 * Packs a CPU mesh into interleaved vertices, sends them to GL buffers and keeps the few figures
 * needed to sort and cull it. The first upload creates the GL objects and records the vertex
 * layout; later ones refill the same buffers, so the vertex array handle stays valid. Zero handles
 * mean nothing is owned, which is what lets Release and the move operations run on an empty mesh.
 */
#include "platform/render/GpuMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/render/GlContext.h"
#include "platform/render/RenderLayout.h"

namespace platform {
namespace {

struct PackedVertex {
  float position[3];
  float normal[3];
  std::uint8_t color[4];
};
// The stride and offsets below assume 12 + 12 + 4 bytes with no padding.
static_assert(sizeof(PackedVertex) == 28);

// Clamping first keeps a colour above 1 from wrapping in the byte. 0.5 scales to 127.5 and rounds
// to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

GpuMesh::~GpuMesh() { Release(); }

// The member initialisers have already zeroed the handles, so the Release inside the assignment
// deletes nothing.
GpuMesh::GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
  // Without this test a self-move would release the very buffers it is meant to keep.
  if (this != &other) {
    Release();
    vao_ = std::exchange(other.vao_, 0u);
    vbo_ = std::exchange(other.vbo_, 0u);
    ibo_ = std::exchange(other.ibo_, 0u);
    indexCount_ = std::exchange(other.indexCount_, 0);
    vertexCount_ = std::exchange(other.vertexCount_, 0);
    transparent_ = std::exchange(other.transparent_, false);
    boundsCenter_ = std::exchange(other.boundsCenter_, Vector3(0.0f));
    boundsRadius_ = std::exchange(other.boundsRadius_, 0.0f);
  }
  return *this;
}

void GpuMesh::Release() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = vertexCount_ = 0;
}

bool GpuMesh::Upload(const Mesh& mesh) {
  if (!gl::HasCurrentContext()) {
    Release();
    return false;
  }
  std::vector<PackedVertex> packed(mesh.vertices.size());
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    PackedVertex& p = packed[i];
    for (int k = 0; k < 3; ++k) {
      p.position[k] = v.position[k];
      p.normal[k] = v.normal[k];
    }
    for (int k = 0; k < 4; ++k) p.color[k] = ToByte(v.color[k]);
  }
  // The vertex array remembers the attribute layout and the index buffer binding, so both are set
  // up just once.
  if (vao_ == 0) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(render_layout::kPosition);
    glVertexAttribPointer(render_layout::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(render_layout::kNormal);
    glVertexAttribPointer(render_layout::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(render_layout::kColor);
    glVertexAttribPointer(render_layout::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
  } else {
    glBindVertexArray(vao_);
    // GL_ARRAY_BUFFER is not part of the vertex array's state and must be bound again; the index
    // buffer comes back with vao_.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);

  indexCount_ = static_cast<std::int32_t>(mesh.indices.size());
  vertexCount_ = static_cast<std::int32_t>(mesh.vertices.size());
  // Tested on the float colours: an alpha of 0.999 packs to byte 255 yet still marks the mesh
  // transparent.
  transparent_ = mesh.HasTransparency();
  Vector3 lo, hi;
  mesh.Bounds(lo, hi);
  // The sphere sits at the centre of the box and reaches the farthest vertex; comparing squared
  // distances leaves one square root for the end. Vertices at x = 0 and x = 2 give centre 1,
  // radius 1.
  boundsCenter_ = 0.5f * (lo + hi);
  float r2 = 0.0f;
  for (const Vertex& v : mesh.vertices) {
    const Vector3 d = v.position - boundsCenter_;
    r2 = std::max(r2, glm::dot(d, d));
  }
  boundsRadius_ = std::sqrt(r2);
  return true;
}

}  // namespace platform
