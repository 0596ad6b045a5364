#pragma once
// WinningRewardHandler: the result screen's reward logic. The lap counter hands it the player's
// finishing position when the player crosses the line; the result sequence reads it.
namespace game {

class WinningRewardHandler {
 public:
  // The player's finishing position, 1 = first.
  static int playerRank;
};

}  // namespace game
