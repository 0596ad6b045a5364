#include "progression/WinningRewardHandler.h"

namespace game {

int WinningRewardHandler::playerRank = 0;

}  // namespace game
