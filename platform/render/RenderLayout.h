#pragma once
// RenderLayout: the vertex attribute slots shared by GpuMesh and the lit shaders
// (engine-internal). Slots 0-2 come from the mesh's vertex buffer; 3-10 come from the
// renderer's per-instance buffer, one record per drawn copy of a mesh.
namespace platform::render_layout {

inline constexpr unsigned kPosition = 0;
inline constexpr unsigned kNormal = 1;
inline constexpr unsigned kColor = 2;
inline constexpr unsigned kModel = 3;   // four columns: 3, 4, 5, 6
inline constexpr unsigned kNormalMatrix = 7;  // three columns: 7, 8, 9
inline constexpr unsigned kTint = 10;

}  // namespace platform::render_layout
