/*
 * Works out a level button's lock, win and star state from the saved progress, paints it and
 * answers its presses. Start takes the palette choice and then calls Refresh, which reads the save
 * into the flags and ends in Draw. A palette change calls Draw alone, so the flags stay as the
 * last Refresh left them. SelectStage hands the button itself to the information panel, and
 * StartGame tests the lock and the car for itself before it asks for the race scene.
 */
#include "progression/LevelSelectButton.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/events/EventStream.h"
#include "platform/ui/SceneFader.h"
#include "progression/LevelInfoPanel.h"
#include "progression/Levels.h"
#include "progression/SoundManager.h"
#include "saves/Accessibility.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/SavedIndex.h"

using namespace platform;

namespace game {

namespace {

void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
// Switches the whole object the component sits on, not just the component. A null pointer is
// passed over, so optional parts may stay unset.
void Show(Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

// "Stars" + level, a count of 0-3.
int StarsOf(const PrefsStore& prefs, int level, Log& log) {
  return ReadClamped(prefs, keys::Stars(level), 0, 0, 3, &log);
}

}  // namespace

LevelSelectButton::LevelSelectButton() {
  textColors.fill(Vector4(1.0f));
  bgColors.fill(Vector4(1.0f));
  safeBgColors = {safe_colours::kDark, safe_colours::kBlue};
  bossColors.fill(Vector4(1.0f));
}

std::string LevelSelectButton::LevelNumberToNameConverter(int _no) const { return game::LevelNumberToNameConverter(_no); }

void LevelSelectButton::Start() {
  colourSafe_ = ReadAccessibility(engine()).colourSafe;
  // The listener holds a Ref and tests it when called, so a palette change that comes after the
  // button is gone does nothing.
  Ref<LevelSelectButton> self(this);
  accessibilityListener_ = AccessibilityChanged(engine()).AddListener([self](const AccessibilityChoices& c) {
    if (LevelSelectButton* b = self.get()) {
      b->colourSafe_ = c.colourSafe;
      b->Draw();
    }
  });
  Refresh();
}

void LevelSelectButton::OnDestroy() { AccessibilityChanged(engine()).RemoveListener(accessibilityListener_); }

void LevelSelectButton::Refresh() {
  const PrefsStore& prefs = PrefsStore::Of(engine());
  if (dependentLevel == 0) {
    isLocked = false;
  } else {
    isLocked = prefs.GetInt(keys::LevelWon(dependentLevel), 0) != 1;
    // Worked out once the level is open: a dependent level won with 2 stars opens this one but
    // keeps the mark, and 3 stars clear it. While the level is locked the flag keeps its old
    // value, which Draw returns too early to read.
    if (isSpecialLevel && !isLocked) isSpecialLocked = StarsOf(prefs, dependentLevel, log()) < 3;
  }
  isWon = prefs.GetInt(keys::LevelWon(ownLevel), 0) == 1;
  levelRealName = LevelNumberToNameConverter(ownLevel);
  Draw();
}

void LevelSelectButton::Draw() {
  const PrefsStore& prefs = PrefsStore::Of(engine());
  const bool badge = isBossLevel || isSpecialLevel;
  // Start from nothing lit, so a redraw never keeps what an earlier state showed.
  for (const auto& s : starsGroup) Show(s, false);
  Show(raisedNumberText.get(), false);
  Show(raisedBossImage.get(), false);
  Show(focusEffect, false);
  Show(lockObject, false);
  Show(lockMark, colourSafe_ && isLocked);
  Show(bossImage.get(), badge);
  Show(levelNumberText.get(), !badge);
  if (Text* t = levelNumberText.get()) t->text = std::to_string(ownLevel);
  if (Text* t = raisedNumberText.get()) t->text = std::to_string(ownLevel);

  // Index 0 is the locked look and 1 the unlocked one in all these arrays. The colour-safe palette
  // replaces the background's colour alone.
  const auto paint = [&](int i) {
    const auto k = static_cast<std::size_t>(i);
    if (Image* bg = bgImage.get()) {
      bg->sprite = bgSprites[k];
      bg->color = colourSafe_ ? safeBgColors[k] : bgColors[k];
    }
    if (badge) {
      if (Image* b = bossImage.get()) {
        b->sprite = bossSprites[k];
        b->color = bossColors[k];
      }
    } else if (Text* t = levelNumberText.get()) {
      t->color = textColors[k];
    }
  };

  if (isLocked) {
    paint(0);
    return;
  }
  if (isWon && !isSpecialLevel) {
    const int k = StarsOf(prefs, ownLevel, log());
    // Item 0 stands for the win itself, so k stars light k + 1 items: 2 stars light items 0, 1 and
    // 2. The size test covers a shorter list.
    for (int i = 0; i <= k && i < static_cast<int>(starsGroup.size()); ++i) Show(starsGroup[static_cast<std::size_t>(i)], true);
    if (isBossLevel) {
      Show(raisedBossImage.get(), true);
      Show(bossImage.get(), false);
    } else {
      Show(levelNumberText.get(), false);
      Show(raisedNumberText.get(), true);
    }
  }
  paint(1);
  if (isSpecialLevel) {
    Show(lockObject, isSpecialLocked);
  } else {
    Show(focusEffect, prefs.GetInt(keys::CurrentLevel, keys::CurrentLevelDefault) == ownLevel);
  }
}

void LevelSelectButton::SelectStage() {
  SoundManager::Click();
  LevelInfoPanel* panel = levelInfoPanel.get();
  if (!panel) return;
  panel->gameObject().SetActive(true);
  // isSpecialStage goes to the panel, while drawing and the car check use isSpecialLevel, a
  // separate flag.
  panel->ShowLevelPanel(levelName, levelInfo, {}, isLocked, lockInfo, isSpecialStage, this);
}

void LevelSelectButton::StartGame() {
  if (isLocked) {
    events().Emit("level_refused", {{"level", std::int64_t{ownLevel}}, {"reason", std::string("locked")}});
    return;
  }
  if (isSpecialLevel) {
    const int car = PrefsStore::Of(engine()).GetInt(keys::SelectedCar, keys::SelectedCarDefault);
    // An empty list of allowed cars refuses every car.
    if (std::find(allowedSpecialCars.begin(), allowedSpecialCars.end(), car) == allowedSpecialCars.end()) {
      if (LevelInfoPanel* panel = levelInfoPanel.get()) panel->ShowErrorPopup(specialLevelError);
      events().Emit("level_refused", {{"level", std::int64_t{ownLevel}}, {"reason", std::string("car")}});
      return;
    }
  }
  // The start is reported only after the fader has accepted the scene; otherwise a log line is all
  // that is left.
  if (SceneFader::Of(engine()).FadeToScene(levelRealName, Vector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f))
    events().Emit("level_start", {{"level", std::int64_t{ownLevel}}, {"scene", levelRealName}});
  else
    log().Warn("Level " + std::to_string(ownLevel) + " cannot start: no scene \"" + levelRealName + "\" or a change under way");
}

}  // namespace game
