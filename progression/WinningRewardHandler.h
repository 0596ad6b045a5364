#pragma once
// WinningRewardHandler: the result screen of a race. The lap counter hands it the player's
// finishing position (playerRank) when the player crosses the line; the race result controller
// (MainMenuController) starts the result sequence when the screen shows.
//
// The result sequence (Victory), once per race: the stars (4 - position, kept to 0..3), the rank
// rule for the level, the title and jingle, then, one after another, the stars lighting 0.3 s
// apart, the skill display, and for a win the five reward items 0.5 s apart and the victory
// buttons (claim, doubled claim, restart); for any other place the "no reward" line and the
// failed buttons (restart, back to the hub).
//
// Everything the race earns is saved the moment the sequence starts, before any of it shows: the
// won flag, the stars, the level offered next, the rank, the losing streak and the skill points
// by position (100, 50, 25; doubled on a final level). Leaving the screen early keeps all of it.
// The claim (ClaimReward, or Claim2XReward after the bonus card) credits the level's table entry
// through the reward screen (TreasureHandler::PayLevelRewards) and can happen once per race: a
// second claim of either kind does nothing.
//
// A race scene whose level has no entry in the reward table claims nothing (one log line).
// A saved "RANK" outside 0-6 reads as the nearer end (one log line).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Slider;
class Text;
}  // namespace platform

namespace game {

class BonusCard;
class TreasureHandler;
struct RewardCollection;

class WinningRewardHandler : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> stars;
  std::vector<platform::Ref<platform::GameObject>> failedStars;
  std::vector<platform::Ref<platform::GameObject>> rewards;
  platform::Ref<platform::GameObject> noreward;
  // The player's finishing position, 1 = first.
  static int playerRank;
  platform::Ref<platform::Text> canvasTitleText;
  platform::Ref<platform::GameObject> victoryButtons;
  platform::Ref<platform::GameObject> failedButtons;
  platform::Ref<platform::GameObject> sliderGroup;
  platform::Ref<platform::Slider> skillSlider;
  platform::Ref<platform::Text> skillValueText;
  platform::Ref<platform::Text> skillLevelText;
  bool isFinalLevel = false;
  std::shared_ptr<const RewardCollection> rewardData;  // the level reward table
  int levelIndex = 1;
  platform::Ref<platform::GameObject> rewardCanvas;
  platform::Ref<TreasureHandler> treasureHandler;
  bool isRewardDouble = false;
  int rewardMultiplier = 1;
  bool isVictoryIapAdAvaliable = false;  // not used
  platform::Ref<platform::AudioSource> winCanvasSnd;
  platform::Ref<platform::AudioSource> loseCanvasSnd;

  // Ours: the bonus card that stands where the design shows an advertisement for the doubled claim.
  platform::Ref<BonusCard> doubleRewardCard;

  void ShowFinalCanvas();
  void SetRank();
  void ClaimReward();
  void Claim2XReward();
  // The doubled claim's button: the bonus card, whose countdown grants Claim2XReward; closing it
  // brings the victory buttons back.
  void ShowDoubleRewardOffer();

  // Stars for a finishing position: 3 for first, 2 second, 1 third, none after (or for an unknown
  // position, 0 or less).
  static int StarsFor(int position);
  // Skill points for a finishing position: 100, 50, 25, then 0; doubled on a final level.
  static int SkillPointsFor(int position, bool finalLevel);

  bool claimed() const { return claimed_; }

 private:
  platform::Sequence Victory();
  // Saves what the race earned, everything but the claim.
  void RecordResult(int s, bool won);

  bool started_ = false;
  bool claimed_ = false;
  int newSkillLevel_ = 0;
  int newSkillValue_ = 0;
};

}  // namespace game
