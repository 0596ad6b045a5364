#pragma once
// SpriteAtlas: the pictures UI images name in Image::sprite, by name.
//
// The game registers its pictures at load (procedural panels, icons, flags drawn into RGBA
// pixels); the UI painter looks them up each frame. A name registered again replaces the
// picture. Unknown names give null, and the painter then draws the image's plain rectangle.
// Holds GPU textures: destroy it before the window, like every GPU object.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"

namespace platform {

class SpriteAtlas {
 public:
  void Register(std::string name, Texture2D texture);
  // Uploads `rgba` (width * height * 4 bytes, straight alpha, rows top to bottom); returns the
  // upload's error, empty on success (nothing is registered then).
  std::string Register(std::string name, int width, int height, std::span<const std::uint8_t> rgba);
  bool Remove(std::string_view name);
  void Clear() { sprites_.clear(); }

  const Texture2D* Find(std::string_view name) const;
  std::size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, Texture2D, std::less<>> sprites_;
};

}  // namespace platform
