/*
 * Walks the scene's objects and queues each drawable mesh, with GpuCopy turning CPU meshes into
 * GPU ones on the way. The cache is keyed by mesh address, so renderers that share a mesh share
 * its copy. The renderer keeps pointers into this cache, so DrawScene has to run before the next
 * Submit or Clear, which may free them.
 */
#include "platform/render/SceneDrawer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/DisplayPose.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

const GpuMesh* SceneDrawer::GpuCopy(const std::shared_ptr<const Mesh>& mesh, std::uint32_t revision) {
  // An unseen mesh gets a blank entry whose empty weak pointer counts as expired, which forces the
  // first upload. References into an unordered_map survive rehashing, so copies already queued
  // stay valid while more are added.
  Entry& e = cache_[mesh.get()];
  // A new mesh allocated where a freed one used to be reads as a stale entry: the weak pointer
  // tells them apart.
  const bool stale = e.mesh.expired() || e.mesh.lock() != mesh;
  if (stale || e.revision != revision) {
    e.gpu.Upload(*mesh);
    e.mesh = mesh;
    e.revision = revision;
    ++stats_.uploads;
  }
  return e.gpu.empty() ? nullptr : &e.gpu;
}

void SceneDrawer::Submit(const Scene& scene, Renderer& renderer, float fixedStepFraction) {
  stats_ = {};
  for (const auto& obj : scene.objects()) {
    if (!obj->activeInHierarchy()) continue;
    for (MeshRenderer* mr : obj->GetComponents<MeshRenderer>()) {
      if (!mr->isActiveAndEnabled() || !mr->mesh || mr->mesh->empty()) continue;
      const GpuMesh* gpu = GpuCopy(mr->mesh, mr->meshRevision);
      if (!gpu) continue;
      renderer.Submit(*gpu, DisplayPose::WorldMatrix(obj->transform(), fixedStepFraction), mr->tint, mr->shadowCasting);
      ++stats_.submitted;
    }
    // Trails are built in world space.
    for (TrailRenderer* tr : obj->GetComponents<TrailRenderer>()) {
      if (!tr->isActiveAndEnabled() || !tr->mesh() || tr->mesh()->empty()) continue;
      const GpuMesh* gpu = GpuCopy(tr->mesh(), tr->meshRevision());
      if (!gpu) continue;
      renderer.Submit(*gpu, Matrix4(1.0f), Vector4(1.0f), ShadowCasting::Off);
      ++stats_.submitted;
    }
  }
  // A mesh that is still owned but was not drawn this frame keeps its copy.
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.mesh.expired()) it = cache_.erase(it);
    else ++it;
  }
  stats_.cached = static_cast<int>(cache_.size());
}

}  // namespace platform
