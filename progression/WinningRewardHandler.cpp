/*
 * Ends a race in two stages. ShowFinalCanvas starts Victory, which saves the result before its
 * first wait, so leaving during the animation loses none of it, and then reveals stars, skill
 * progress and buttons step by step. The level's gold and experience are paid only when
 * ClaimReward builds the pay-out and hands it to the reward screen, directly or doubled through
 * Claim2XReward after the bonus card. The static playerRank must hold the finishing position
 * before Victory runs, and two flags, started_ and claimed_, keep each stage from running twice.
 */
#include "progression/WinningRewardHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/BonusCard.h"
#include "progression/LevelAnalytics.h"
#include "progression/MenuFocus.h"
#include "progression/RewardCollection.h"
#include "progression/RewardLedger.h"
#include "progression/ShowIf.h"
#include "progression/TreasureHandler.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"
#include "saves/Rank.h"
#include "saves/SaveStore.h"
#include "saves/SavedIndex.h"
#include "saves/SkillPoints.h"

using namespace platform;

namespace game {

int WinningRewardHandler::playerRank = 0;

namespace {

int Times(int value, int m) {
  // The product is formed in 64 bits and then clamped: 1,500,000,000 doubled is 3,000,000,000,
  // which becomes 2,147,483,647 instead of overflowing an int.
  const std::int64_t v = static_cast<std::int64_t>(value) * m;
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The saved rank, a value outside 0-6 read as the nearer end.
int SavedRank(const PrefsStore& prefs, Log& log) {
  return ReadClamped(prefs, keys::RANK, keys::RANKDefault, 0, RankCount - 1, &log);
}

}  // namespace

int WinningRewardHandler::StarsFor(int position) {
  // The position is unknown (0) when the player's finish was never recorded: no stars then.
  if (position < 1) return 0;
  // First place gives 3 stars, second 2, third 1; from fourth on the difference is 0 or negative
  // and is held at 0.
  return std::clamp(4 - position, 0, 3);
}

int WinningRewardHandler::SkillPointsFor(int position, bool finalLevel) {
  // Second place is worth 50 points, or 100 on the final level; fourth and below, and an unknown
  // position, give 0 either way.
  const int points = position == 1 ? 100 : position == 2 ? 50 : position == 3 ? 25 : 0;
  return finalLevel ? points * 2 : points;
}

void WinningRewardHandler::ShowFinalCanvas() {
  // A second run would add the skill points again and count a loss twice in the losing streak.
  if (started_) return;
  started_ = true;
  StartSequence("Victory", Victory());
}

void WinningRewardHandler::SetRank() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  const int rank = SavedRank(prefs, log());
  int next = rank;
  // Levels 4 to 16 use max, so replaying an early level never lowers a higher rank. Levels 20 and
  // 24 demand the exact rank before: at level 20 rank 4 becomes 5, but rank 3 stays 3.
  switch (levelIndex) {
    case 4: next = std::max(rank, 1); break;
    case 8: next = std::max(rank, 2); break;
    case 12: next = std::max(rank, 3); break;
    case 16: next = std::max(rank, 4); break;
    case 20: next = rank == 4 ? 5 : rank; break;
    case 24: next = rank == 5 ? 6 : rank; break;
    default: break;
  }
  if (next != rank) prefs.SetInt(keys::RANK, next);
}

void WinningRewardHandler::RecordResult(int s, bool won) {
  PrefsStore& prefs = PrefsStore::Of(engine());
  SaveStore& save = SaveStore::Of(engine());
  {
    // Preferences and save are separate stores with a transaction each: the level, its stars and
    // the skill points are committed together first, the streak and rating flags after them.
    auto tx = prefs.Begin();
    if (won) {
      prefs.SetInt(keys::LevelWon(levelIndex), 1);
      // Victory counts only first place as won, so s is 3 here; the stars of second and third
      // place are shown but not saved.
      prefs.SetInt(keys::Stars(levelIndex), s);
      // Winning level 16 or later leaves the level offered next where it is.
      if (levelIndex <= 15) prefs.SetInt(keys::CurrentLevel, levelIndex + 1);
    }
    const SkillProgress skill = AddSkillPoints(prefs, SkillPointsFor(playerRank, isFinalLevel));
    // Kept in members because Victory reports them in the "results" event and draws them on the
    // slider after its waits.
    newSkillLevel_ = skill.level;
    newSkillValue_ = skill.value;
    tx.Commit();
  }
  auto tx = save.Begin();
  if (won) {
    save.Save(keys::LosingStreak, 0);
    const bool rated = levelIndex == 2 || levelIndex == 8 || levelIndex == 16 || levelIndex == 20;
    // The flag is kept per level, so each of these four levels can raise RateUsActive once, on its
    // first recorded win.
    if (rated && !save.Load(keys::LevelFirstTimeWin(levelIndex), keys::LevelFirstTimeWinDefault)) {
      save.Save(keys::LevelFirstTimeWin(levelIndex), true);
      save.Save(keys::RateUsActive, true);
    }
  } else {
    const int streak = save.Load(keys::LosingStreak, keys::LosingStreakDefault);
    // The streak stops at the largest int, as adding one more would overflow.
    save.Save(keys::LosingStreak, streak < std::numeric_limits<int>::max() ? streak + 1 : streak);
  }
  tx.Commit();
}

Sequence WinningRewardHandler::Victory() {
  const int position = playerRank;
  const bool won = position == 1;
  const int s = StarsFor(position);
  // A reward the last game did not finish saving is finished first, so the skill shown is whole.
  ledger::SettlePending(engine());
  SetRank();
  // Everything the race earned is saved now; the screen then shows it.
  RecordResult(s, won);
  // What the board offers to claim: the level's gold and skill points on a win, none otherwise.
  const LevelRewardData* offer = won && rewardData ? rewardData->ForLevel(levelIndex) : nullptr;
  events().Emit("results", {{"position", std::int64_t{position}},
                            {"stars", std::int64_t{s}},
                            {"won", won},
                            {"reward_gold", std::int64_t{offer ? offer->goldCoins[0] : 0}},
                            {"reward_xp", std::int64_t{offer ? offer->xp[0] : 0}},
                            {"rank", std::int64_t{SavedRank(PrefsStore::Of(engine()), log())}},
                            {"skill_level", std::int64_t{newSkillLevel_}},
                            {"skill_value", std::int64_t{newSkillValue_}}});
  LevelAnalytics* analytics = LevelAnalytics::Instance.get();
  if (won) {
    if (AudioSource* snd = winCanvasSnd.get()) snd->Play();
    if (Text* title = canvasTitleText.get()) title->text = LocalizationManager::LocalizeWord("Power Menu", "Stage Cleared");
    if (analytics) analytics->LevelVictory();
  } else {
    if (AudioSource* snd = loseCanvasSnd.get()) snd->Play();
    if (Text* title = canvasTitleText.get()) title->text = LocalizationManager::LocalizeWord("Power Menu", "Stage Failed");
    if (analytics) analytics->LevelFailed();
  }
  co_await WaitForSeconds(0.3);
  // Bounded by the star objects present, so a shorter list is not read past its end; failedStars
  // has its own length and is checked separately.
  const int lit = std::min(s, static_cast<int>(stars.size()));
  for (int i = 0; i < lit; ++i) {
    const auto k = static_cast<std::size_t>(i);
    SetActiveIf(stars[k], true);
    if (k < failedStars.size()) SetActiveIf(failedStars[k], false);
    co_await WaitForSeconds(0.3);
  }
  co_await WaitForSeconds(1.0);

  SetActiveIf(sliderGroup, true);
  const int threshold = SkillThreshold(newSkillLevel_);
  if (Slider* slider = skillSlider.get()) {
    slider->SetMaxValue(static_cast<float>(threshold));
    slider->SetValue(static_cast<float>(newSkillValue_));
  }
  if (Text* t = skillLevelText.get()) t->text = std::to_string(newSkillLevel_);
  if (Text* t = skillValueText.get()) t->text = std::to_string(newSkillValue_) + "/" + std::to_string(threshold);

  if (won) {
    for (const Ref<GameObject>& item : rewards) {
      SetActiveIf(item, true);
      co_await WaitForSeconds(0.5);
    }
    // A claim made while the items were still appearing must not bring the buttons back.
    SetActiveIf(victoryButtons, !claimed_);
    if (!claimed_) FocusFirstButton(scene(), victoryButtons.get());
    // Looked up again instead of reusing the pointer taken before the waits, as the object may
    // have gone in the meantime.
    if (LevelAnalytics* a = LevelAnalytics::Instance.get()) a->LevelComplete();
  } else {
    SetActiveIf(noreward, true);
    SetActiveIf(failedButtons, true);
    FocusFirstButton(scene(), failedButtons.get());
  }
}

void WinningRewardHandler::ClaimReward() {
  // One claim per race: a second tap, or the doubled claim after the plain one, does nothing.
  if (claimed_) return;
  // Set before anything is paid, so a call arriving during the pay-out already finds the claim
  // taken.
  claimed_ = true;
  const int m = rewardMultiplier;
  RewardData r;
  if (const LevelRewardData* e = rewardData ? rewardData->ForLevel(levelIndex) : nullptr) {
    // Only experience and gold are multiplied. With a multiplier of 2, 500 gold pays 1000, while
    // the level, the chest and its contents stay single.
    r.xp = Times(e->xp[0], m);
    r.goldCoins = Times(e->goldCoins[0], m);
    r.newLevel = e->nextLevel;
    r.chest = e->chest;
    r.chestCoins = e->chestGold;
    r.chestDiamonds = e->chestDiamond;
    r.chestPower = e->power;
    // This is just the number of cars; carTypes carries the list itself, and both come from the
    // same vector so that they agree.
    r.chestCars = static_cast<int>(e->cars.size());
    r.carTypes = e->cars;
  } else {
    // Nothing to pay: the reward screen passes over every step and leads back to the hub.
    log().Warn("The reward table has no entry for level " + std::to_string(levelIndex) + "; the claim pays nothing");
  }
  SetActiveIf(victoryButtons, false);
  events().Emit("claim", {{"multiplier", std::int64_t{m}},
                          {"gold", std::int64_t{r.goldCoins}},
                          {"xp", std::int64_t{r.xp}}});
  SetActiveIf(rewardCanvas, true);
  if (TreasureHandler* t = treasureHandler.get()) {
    // The order matters: PayLevelRewards credits what rewardData holds, so the data goes in first,
    // and GiveRewards then shows what has been credited, starting from step 0.
    t->rewardData = r;
    t->rewardCount = 0;
    t->isRewardViewed = false;
    t->PayLevelRewards();
    t->GiveRewards();
  }
}

void WinningRewardHandler::Claim2XReward() {
  if (claimed_) return;
  isRewardDouble = true;
  // Must be set before ClaimReward, which copies the multiplier once. The check above keeps a late
  // doubled claim from changing it after a plain one.
  rewardMultiplier = 2;
  ClaimReward();
}

void WinningRewardHandler::ShowDoubleRewardOffer() {
  if (claimed_) return;
  BonusCard* card = doubleRewardCard.get();
  // Without a card the method leaves before hiding the buttons, so the plain claim stays within
  // reach.
  if (!card) return;
  SetActiveIf(victoryButtons, false);
  // The callbacks may run after this component is gone, so they hold a Ref and test it instead of
  // capturing this. The first claims double; the second gives the buttons back unless a claim was
  // made meanwhile.
  const Ref<WinningRewardHandler> self = this;
  card->Show([self] { if (WinningRewardHandler* h = self.get()) h->Claim2XReward(); },
             [self] {
               WinningRewardHandler* h = self.get();
               if (!h || h->claimed_) return;
               SetActiveIf(h->victoryButtons, true);
               FocusFirstButton(h->scene(), h->victoryButtons.get());
             });
}

}  // namespace game
