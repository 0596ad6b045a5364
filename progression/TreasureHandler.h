#pragma once
// TreasureHandler: the reward screen, which shows a pay-out one step at a time: the experience,
// the gold, the level unlocked, a chest and the chest's contents (gold, diamonds, a power, cars).
// One sits on each race scene's reward screen (isInLevel), where a won race's claim starts it at
// step 0; the hub's chest screen starts one at step 4 with a stored chest.
//
// Steps, by rewardCount: 0 xp, 1 goldCoins, 2 newLevel, 3 chest, 4 chestCoins, 5 chestDiamonds,
// 6 chestPower, 7 chestCars. A shown step sets isRewardViewed and the player's tap (GetReward)
// moves on 0.1 s later; the chest step waits for one of its choices instead.
//
// How the game pays (see RewardLedger): everything is credited when it is decided and the
// screen only shows it.
// - The claim (PayLevelRewards) credits the level's experience and gold at once and puts the
//   level's chest into "ListOfChest". Leaving the screen at any step loses nothing: the chest
//   waits in the hub.
// - At the chest step, opening it (the bonus card, or 20 diamonds) takes it out of the list and
//   credits its contents in one save transaction; steps 4-7 then show what was credited. Keeping
//   it for later (SkipChest) leaves it where it is and returns to the hub.
// - With four chests already stored there is no room for the level's chest, so it cannot be
//   kept: the claim credits its contents with the rest, and the chest step offers only the
//   direct open button, free, which shows them. The way back to the hub is always there.
// - A step whose value is 0 or less is passed over without a tap; a pay-out without a chest
//   ends after the level step (the chest's steps would show contents that do not exist).
// - A stored chest is a saved record, read with checks: a power outside 1-10 and negative gold
//   or diamonds count as none, negative car numbers are dropped (ChestDataToRewardData).
//
// In the hub (not isInLevel) each shown step plays the hub's reward sound (SoundManager), the
// opening of a stored chest is reported as event "chest" {slot, gold, diamonds, power, cars}
// right after its credit (cars: the catalogue numbers, comma-separated), and a reward screen
// hidden in the middle of its steps (the chest screen closed) drops the step it was about to
// show: the contents were credited at the opening.
//
// Every frame on a race scene the chest's bonus choice follows the one-hour cool-down saved as
// "AdChestTimer": greyed out with "Wait mm:ss" while it runs.
#include <functional>
#include <string>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/math/Math.h"
#include "saves/ChestInfo.h"
#include "saves/RewardData.h"

namespace platform {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

class BonusCard;
class SaveStore;
struct Payout;

// A picture on the reward screen: a sprite name (empty: a plain rectangle), its colour, and a
// short mark drawn on it.
struct RewardSprite {
  std::string sprite;
  platform::Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string mark;
};

// Where `chest` lies in the stored list: at its own place (chestIndex - 1) when that record holds
// the same contents (gold, diamonds, power, cars), else the first record with its index and
// contents; -1 when it is not there.
int FindStoredChest(const std::vector<ChestInfo>& list, const ChestInfo& chest);

class TreasureHandler : public platform::Component {
 public:
  bool isInLevel = false;
  platform::Ref<platform::Image> rewardImage;
  platform::Ref<platform::Text> rewardNameText;
  platform::Ref<platform::GameObject> extraGlowObject;
  platform::Ref<platform::GameObject> directOpenButton;
  platform::Ref<platform::GameObject> optionButtons;
  platform::Ref<platform::Button> adButton;
  platform::Ref<platform::Text> adButtonText;
  platform::Ref<platform::Text> adButtonTimerText;
  std::vector<RewardSprite> rewardSprites;  // 0 xp, 1 gold, 2 level, 3 chest, 4 diamonds, 5 cars
  std::vector<RewardSprite> powerSprites;   // by power index - 1
  RewardData rewardData;
  bool isRewardViewed = false;
  int rewardCount = 0;
  platform::Ref<platform::GameObject> backButton;
  bool isChestDirectOpen = false;
  int totalGoldCoins = 0;
  int totalDiamondCoins = 0;
  int diamondOpenCost = 20;
  platform::DateTime adWatchedTimer;
  bool isAdWatchable = false;
  platform::Ref<platform::GameObject> menuCanvas;
  platform::Ref<BonusCard> rewardAdCaller;  // the bonus card shown for the chest's bonus choice
  platform::Ref<platform::AudioSource> rewardSnd;
  platform::Ref<platform::GameObject> treasureRewardCanvas;

  // Ours: the text drawn on rewardImage, and the button a viewed step is tapped on.
  platform::Ref<platform::Text> rewardMarkText;
  platform::Ref<platform::GameObject> continueButton;

  void GiveRewards();
  void GetReward();
  void CheckIsWatchAdAvaliable();
  void WatchAdToOpen();
  void DiamondOpenChest();
  void SkipChest();
  void LoadNextLevel();
  void CloseCanvas();
  void ShowBackButton();
  // The direct open button: the chest whose contents the claim already credited.
  void DirectOpenChest();
  // The pay-out of a stored chest: its contents as steps 4-7 (the other steps 0). Saved values
  // are checked: a power outside 1-10 is none, negative amounts are 0, negative cars are dropped.
  static RewardData ChestDataToRewardData(const ChestInfo& record);
  void GetPower(int _powerIndex);

  // The claim of a won race: credits rewardData's experience and gold and keeps its chest in
  // "ListOfChest" (or, with no room there, credits its contents too), then the screen shows it
  // from step 0. Call it once per pay-out, before GiveRewards.
  void PayLevelRewards();
  // The hub's opening of a stored chest: takes `record` out of "ListOfChest", credits its
  // contents in the same transaction and shows them from step 4. The record is the one at its
  // place in the list (chestIndex - 1), or else the first with its index, holding the same
  // contents; false, with nothing paid or shown, when the list holds no such chest.
  bool OpenStoredChest(const ChestInfo& record);

  // Heard when CloseCanvas hides the hub's reward screen (the hub toggles its chest screen).
  platform::Signal<> onCanvasClosed;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  int StepValue(int step) const;
  void ShowStep(int step, int value);
  // Takes the chest of this pay-out out of the list and credits its contents, with `alsoInSave`
  // in the same transaction; false when it was opened already.
  bool OpenChest(const std::function<void(SaveStore&)>& alsoInSave);
  void AfterChestOpened();
  // Puts the pay-out's chest into "ListOfChest" (through `keepChest`, run in the pay-out's
  // transaction) when there is room, else adds its contents to `p`.
  void KeepOrPayChest(Payout& p, std::function<void(SaveStore&)>& keepChest);
  void ShowContinue(bool show);
  void RefreshBalances();

  void Begin();

  bool started_ = false;
  bool levelPaid_ = false;     // PayLevelRewards has run
  bool chestStored_ = false;   // the pay-out's chest waits in "ListOfChest" as storedChest_
  bool chestPaid_ = false;     // its contents are credited
  ChestInfo storedChest_;
};

}  // namespace game
