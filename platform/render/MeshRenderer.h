#pragma once
// MeshRenderer: a mesh drawn at its scene object.
//
// The component only names what to draw: a shared CPU mesh (many objects may share one, a row
// of cones costs one upload), a tint multiplied into its vertex colours, and whether it casts a
// shadow. SceneDrawer uploads each mesh to the GPU once and draws every enabled renderer of an
// active object each frame. A mesh rebuilt at run time (a trail) is changed through the owner's
// own pointer to it, then `meshRevision` is raised so the GPU copy is replaced.
// Headless, nothing draws and the component is plain data.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<const Mesh> m, const Vector4& t = Vector4(1.0f),
                        ShadowCasting s = ShadowCasting::On)
      : mesh(std::move(m)), tint(t), shadowCasting(s) {}

  std::shared_ptr<const Mesh> mesh;
  Vector4 tint{1.0f};
  ShadowCasting shadowCasting = ShadowCasting::On;
  std::uint32_t meshRevision = 0;
};

}  // namespace platform
