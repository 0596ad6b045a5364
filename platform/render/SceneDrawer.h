#pragma once
// SceneDrawer: hands a scene's meshes to the renderer each frame.
//
// Submit walks the scene's active objects, and for every enabled MeshRenderer with a non-empty
// mesh queues one copy at the object's drawn pose (DisplayPose: bodies blended between their last
// two ticks by the frame's fixedStepFraction), and every enabled TrailRenderer's ribbon as it
// lies in the world (blended, casting no shadow). The GPU copies live in the drawer, one per CPU
// mesh, made on first sight and replaced when a renderer's meshRevision differs from the copy's.
// A copy whose mesh no renderer holds any more (every owner dropped it) is freed at the next
// Submit, so meshes built and thrown away at run time do not pile up in video memory.
//
// Needs the renderer's GL context current for Submit and for its own destruction (destroy it
// before the Window), like a GpuMesh.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/GpuMesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class Scene;

struct SceneDrawStats {
  int submitted = 0;  // renderers queued this frame
  int uploads = 0;    // meshes uploaded (or re-uploaded) this frame
  int cached = 0;     // GPU copies held after this frame
};

class SceneDrawer {
 public:
  void Submit(const Scene& scene, Renderer& renderer, float fixedStepFraction);
  const SceneDrawStats& stats() const { return stats_; }
  // Frees every GPU copy (the next Submit uploads what it needs again).
  void Clear() { cache_.clear(); }

 private:
  // The GPU copy of `mesh` at `revision`, uploaded when new or changed; null when empty.
  const GpuMesh* GpuCopy(const std::shared_ptr<const Mesh>& mesh, std::uint32_t revision);

  struct Entry {
    std::weak_ptr<const Mesh> mesh;  // to notice when the last owner let go
    GpuMesh gpu;
    std::uint32_t revision = 0;
  };
  std::unordered_map<const Mesh*, Entry> cache_;
  SceneDrawStats stats_;
};

}  // namespace platform
