#pragma once
// SceneEnvironment: a scene's light, sky, fog and shadow settings.
//
// The windowed game lights each frame with the first active, enabled SceneEnvironment of the
// scene (the renderer's defaults when there is none). Content puts one on the track's root.
#include "platform/core/Component.h"
#include "platform/render/Renderer.h"

namespace platform {

class SceneEnvironment : public Component {
 public:
  SceneEnvironment() = default;
  explicit SceneEnvironment(const Environment& e) : environment(e) {}
  Environment environment;
};

}  // namespace platform
