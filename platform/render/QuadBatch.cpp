/*
 * Keeps quads in a vertex buffer and draws them as indexed triangle pairs. Create sets up the
 * buffers and vertex layout, Upload replaces the vertices, and Draw picks a range of quads from
 * the last upload, so they must run in that order with a GL context current.
 */
#include "platform/render/QuadBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

QuadBatch::~QuadBatch() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
}

void QuadBatch::Create(std::size_t stride, std::initializer_list<QuadAttribute> attributes) {
  stride_ = stride;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding, so Upload can refill the indices after binding only
  // vao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  for (const QuadAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, a.normalisedBytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                          a.normalisedBytes ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(a.offset));
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void QuadBatch::Upload(const void* vertices, int quads) {
  glBindVertexArray(vao_);
  if (quads > indexQuads_) {
    // Indices depend only on the quad number, so they are rebuilt just when capacity runs out:
    // from 0, a request for 300 quads steps from 256 to 512.
    int target = std::max(indexQuads_ * 2, 256);
    while (target < quads) target *= 2;
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(target) * 6);
    for (int q = 0; q < target; ++q) {
      const auto b = static_cast<std::uint32_t>(4 * q);
      // Corners must run round the quad, as both triangles share the diagonal from first to third:
      // quad 1 gives 4, 5, 6 and 4, 6, 7.
      const std::uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexQuads_ = target;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<std::size_t>(quads) * 4 * stride_), vertices,
               GL_STREAM_DRAW);
}

void QuadBatch::Draw(int first, int quads) const {
  glBindVertexArray(vao_);
  // The offset is in bytes: a first of 3 starts at 3 * 6 * 4 = 72.
  glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(first) * 6 * sizeof(std::uint32_t)));
}

}  // namespace platform
