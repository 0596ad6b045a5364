#pragma once
// SceneCamera: the camera a scene is seen through, on the object that carries it.
//
// The windowed game draws each frame from the first active, enabled SceneCamera of the scene,
// at its object's world position and rotation (looking along the object's forward, +z), and
// the player hears from there too. The camera's object is moved by game code (a chase camera)
// in the frame tick; cameras are never physics bodies.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace platform {

class SceneCamera : public Component {
 public:
  float fieldOfView = 60.0f;  // degrees, vertical
  float nearClip = 0.02f;     // metres
  float farClip = 200.0f;

  Camera ToCamera() const {
    Camera c;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.fieldOfView = fieldOfView;
    c.nearClip = nearClip;
    c.farClip = farClip;
    return c;
  }
};

}  // namespace platform
