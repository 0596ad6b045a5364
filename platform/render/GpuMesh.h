#pragma once
// GpuMesh: a Mesh uploaded to the GPU (one vertex array with its vertex and index buffers).
//
// Vertices go up as 28 bytes each: position and normal as floats, the colour as four bytes.
// The mesh keeps what the renderer needs to sort and cull without the CPU copy: its index count,
// a bounding sphere, and whether any vertex is transparent. Re-uploading replaces the contents
// (for meshes rebuilt at run time, such as a trail).
//
// A GpuMesh needs the GL context it was made in to be current when it is made, uploaded to or
// destroyed: destroy GPU meshes before the Window. Move-only; a moved-from mesh is empty.
#include <cstdint>

#include "platform/render/Mesh.h"

namespace platform {

class GpuMesh {
 public:
  GpuMesh() = default;
  explicit GpuMesh(const Mesh& mesh) { Upload(mesh); }
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the contents. False (and the mesh left empty) when no GL context is current.
  bool Upload(const Mesh& mesh);

  bool empty() const { return indexCount_ == 0; }
  unsigned vertexArray() const { return vao_; }
  std::int32_t indexCount() const { return indexCount_; }
  std::int32_t vertexCount() const { return vertexCount_; }
  bool transparent() const { return transparent_; }
  Vector3 boundsCenter() const { return boundsCenter_; }
  float boundsRadius() const { return boundsRadius_; }

 private:
  void Release();

  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  std::int32_t indexCount_ = 0;
  std::int32_t vertexCount_ = 0;
  bool transparent_ = false;
  Vector3 boundsCenter_{0.0f};
  float boundsRadius_ = 0.0f;
};

}  // namespace platform
