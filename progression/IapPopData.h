#pragma once
// IapPopData: one reward line of a store item's detail pop-up: its icon and the key of its text
// in table "Store_Menu". IapPicture is how the store draws a picture: a sprite name (empty: a
// plain rectangle), its colour and a short mark drawn over it, so that an item reads at a glance
// without art.
#include <string>

#include "platform/math/Math.h"

namespace game {

struct IapPicture {
  std::string sprite;
  platform::Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string mark;
};

struct IapPopData {
  IapPicture icon;
  std::string info;  // key in "Store_Menu"
};

}  // namespace game
