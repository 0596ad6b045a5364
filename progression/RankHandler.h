#pragma once
// RankHandler: the rank badge in the hub. Each time it becomes active it reads "RANK" and shows
// that rank's badge and name ("Noob" to "Ultra Instinct"). A saved rank outside 0-6 (a damaged
// or edited save) reads as the nearer end, with one log line.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "saves/Rank.h"

namespace game {

class RankHandler : public platform::Component {
 public:
  int rank = 0;
  std::array<std::string, RankCount> rankSprites;  // the badge picture per rank
  // The badge's colour per rank (the painter draws it plain when the picture is missing).
  std::array<platform::Vector4, RankCount> rankColors;
  platform::Ref<platform::Image> rankImage;
  platform::Ref<platform::Text> rankText;
  std::array<std::string, RankCount> rankNames = {"Noob",         "Pro",        "Hacker",        "Legend",
                                                  "Ultra Legend", "Unbeatable", "Ultra Instinct"};

  RankHandler();

  // Reads "RANK" and draws the badge.
  void Refresh();

 protected:
  void OnEnable() override;
};

}  // namespace game
