#include "platform/render/SceneDrawer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/DisplayPose.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

void SceneDrawer::Submit(const Scene& scene, Renderer& renderer, float fixedStepFraction) {
  stats_ = {};
  for (const auto& obj : scene.objects()) {
    if (!obj->activeInHierarchy()) continue;
    for (MeshRenderer* mr : obj->GetComponents<MeshRenderer>()) {
      if (!mr->isActiveAndEnabled() || !mr->mesh || mr->mesh->empty()) continue;
      const Mesh* key = mr->mesh.get();
      Entry& e = cache_[key];
      // A new mesh allocated where a freed one used to be reads as a stale entry: the weak
      // pointer tells them apart.
      const bool stale = e.mesh.expired() || e.mesh.lock() != mr->mesh;
      if (stale || e.revision != mr->meshRevision) {
        e.gpu.Upload(*mr->mesh);
        e.mesh = mr->mesh;
        e.revision = mr->meshRevision;
        ++stats_.uploads;
      }
      if (e.gpu.empty()) continue;
      renderer.Submit(e.gpu, DisplayPose::WorldMatrix(obj->transform(), fixedStepFraction), mr->tint,
                      mr->shadowCasting);
      ++stats_.submitted;
    }
  }
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.mesh.expired()) it = cache_.erase(it);
    else ++it;
  }
  stats_.cached = static_cast<int>(cache_.size());
}

}  // namespace platform
