/*
 * Keeps textures in a map by name, which owns them: replacing, removing or clearing an entry
 * destroys its GL texture. The pixel overload of Register uploads first and then passes the
 * texture to the other one.
 */
#include "platform/render/SpriteAtlas.h"

#include <utility>

namespace platform {

void SpriteAtlas::Register(std::string name, Texture2D texture) {
  const auto it = sprites_.find(name);
  // Assigning in place keeps the map node, so a pointer from an earlier Find then shows the new
  // picture.
  if (it != sprites_.end())
    it->second = std::move(texture);
  else
    sprites_.emplace(std::move(name), std::move(texture));
}

std::string SpriteAtlas::Register(std::string name, int width, int height, std::span<const std::uint8_t> rgba) {
  Created<Texture2D> t = Texture2D::FromRgba(width, height, rgba);
  // A failed upload leaves a picture already registered under this name in place.
  if (!t) return t.error;
  Register(std::move(name), std::move(*t.object));
  return {};
}

bool SpriteAtlas::Remove(std::string_view name) {
  const auto it = sprites_.find(name);
  if (it == sprites_.end()) return false;
  sprites_.erase(it);
  return true;
}

const Texture2D* SpriteAtlas::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  const auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace platform
