#pragma once
// ColourSafeLook: a HUD part's two looks, the game's own and the colour-safe one (the player's
// choice, read when the part starts and heard when it changes while the part is on screen).
//
// With the colour-safe palette each image in `images` is drawn in its safe colour and sprite (an
// empty sprite draws the plain colour), and each object in `marks` (a frame, a shape that tells
// what the colour told) is shown; without it the images go back to their own colour and sprite
// and the marks are hidden.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {
class Image;
}

namespace content {

class ColourSafeLook : public platform::Component {
 public:
  struct Look {
    platform::Ref<platform::Image> image;
    platform::Vector4 colour{1.0f}, safeColour{1.0f};
    std::string sprite, safeSprite;
  };
  std::vector<Look> images;
  std::vector<platform::Ref<platform::GameObject>> marks;

  void Show(bool colourSafe);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::uint64_t listener_ = 0;
};

}  // namespace content
