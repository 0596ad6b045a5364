#pragma once
// QuadBatch: the GPU side of a batch of quads drawn in one call (engine-internal: the UI pass
// and the particles use it; game code does not include it).
//
// A vertex array with a streamed vertex buffer, four vertices a quad, and a shared index buffer
// (0 1 2, 0 2 3 per quad) that grows by doubling to cover the largest batch seen, so a frame's
// upload is only its vertices. Needs the GL context current when made, used and destroyed.
#include <cstddef>
#include <initializer_list>

namespace platform {

struct QuadAttribute {
  unsigned location;
  int components;       // 1 to 4
  bool normalisedBytes;  // unsigned bytes read as 0..1 (a colour); else floats
  std::size_t offset;    // in the vertex
};

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Makes the buffers and describes a vertex of `stride` bytes.
  void Create(std::size_t stride, std::initializer_list<QuadAttribute> attributes);
  // Binds the batch and uploads `quads` quads of vertices; the batch stays bound for Draw.
  void Upload(const void* vertices, int quads);
  void Draw(int quads) const { Draw(0, quads); }
  // The quads from `first` on, of those uploaded.
  void Draw(int first, int quads) const;

 private:
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  std::size_t stride_ = 0;
  int indexQuads_ = 0;  // quads the index buffer covers
};

}  // namespace platform
