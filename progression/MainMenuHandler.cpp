/*
 * Runs the hub as one open flag per screen, and Toggle is where these flags change. The Show
 * methods pass it their canvas and flag, so the call that opened a screen also closes it, and Back
 * relies on this. Settings and the exit panel keep no flag and go by whether their object is
 * active. Balances live in members and are written to SaveStore with each change, while chests are
 * read from the store each time they are needed.
 */
#include "progression/MainMenuHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SceneFader.h"
#include "progression/CarSelectionHandler.h"
#include "progression/LevelInfoPanel.h"
#include "progression/LevelSelectButton.h"
#include "progression/PowerUpMenu.h"
#include "progression/Levels.h"
#include "saves/ChestInfo.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/Saturating.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

Ref<MainMenuHandler> MainMenuHandler::Instance;

namespace {

// The first button of `root`'s subtree, in tree order, that shows and takes presses.
Button* FirstButton(GameObject& root) {
  // An inactive object ends the search for its whole subtree, since nothing below it can be
  // showing. A screen must therefore be activated before its first button is looked for.
  if (!root.activeInHierarchy()) return nullptr;
  if (Button* b = root.GetComponent<Button>(); b && b->interactable) return b;
  for (Transform* child : root.transform().children())
    if (Button* b = FirstButton(child->gameObject())) return b;
  return nullptr;
}

// Tests the object's own switch, not its parents', and counts an unset reference as not shown.
bool Shown(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->activeSelf();
}

}  // namespace

void MainMenuHandler::Awake() {
  // The first hub to wake takes the place; another one waking while it is set leaves it alone.
  if (!Instance) Instance = this;
}

void MainMenuHandler::Start() {
  SaveStore& save = SaveStore::Of(engine());
  const PrefsStore& prefs = PrefsStore::Of(engine());
  totalDiamondCoins = save.Load(keys::DiamondCoins, keys::DiamondCoinsDefault);
  totalGoldCoins = save.Load(keys::GoldCoins, keys::GoldCoinsDefault);

  tutorialIndexOther = save.Load(keys::TutorialIndex, keys::TutorialIndexDefault);
  isReturnedFromLevel = save.Load(keys::ReturnedFromLevel, keys::ReturnedFromLevelDefault);
  SelectFirstButton(mainCanvas.get());
  if (tutorialIndexOther != 4 && isReturnedFromLevel) {
    // Cleared before the map opens, so the next plain start of the hub stays on the main screen.
    // At tutorial step 4 this block is skipped and the stored flag stays as it is.
    save.Save(keys::ReturnedFromLevel, false);
    ShowLevelCanvas();
  }

  currentPlayerSkillLevel = prefs.GetInt(keys::SkillLevel, keys::SkillLevelDefault);
  currentPlayerSkillValue = prefs.GetInt(keys::SkillValue, keys::SkillValueDefault);
  // The level's threshold, 100 + 50 a level; a damaged save's huge level stops at the int's end.
  const std::int64_t wide = 100 + static_cast<std::int64_t>(skillIncrementValue) * currentPlayerSkillLevel;
  // Level 3 gives 100 + 50 x 3 = 250, so 120 points read "120/250". A stored level of -5 would
  // give -150 and is raised to 0. The 64-bit product keeps a huge level from overflowing before
  // the clamp.
  const int threshold = static_cast<int>(std::clamp<std::int64_t>(wide, 0, std::numeric_limits<int>::max()));
  if (Slider* s = skillSlider.get()) {
    s->SetMaxValue(static_cast<float>(threshold));
    s->SetValue(static_cast<float>(currentPlayerSkillValue));
  }
  if (Text* t = skillValueText.get()) t->text = std::to_string(currentPlayerSkillValue) + "/" + std::to_string(threshold);
  if (Text* t = skillLevelText.get()) t->text = std::to_string(currentPlayerSkillLevel);

  Invoke("RefreshChestAlarm", 1.0f, [this] { RefreshChestAlarm(); });
}

void MainMenuHandler::Update() {
  // While a scene change runs, keys are ignored, so Escape cannot toggle a screen under the fade.
  if (SceneFader::Of(engine()).busy()) return;
  if (input().GetButtonDown("Cancel")) Back();
  if (engine().config().developerKeys && input().GetKeyDown(KeyCode::G)) AddTestChest();
}

void MainMenuHandler::UpdateGoldCoins(int _coins) {
  totalGoldCoins = SaturatingAdd(totalGoldCoins, _coins);
  SaveStore::Of(engine()).Save(keys::GoldCoins, totalGoldCoins);
}

void MainMenuHandler::UpdateDiamondCoins(int _coins) {
  totalDiamondCoins = SaturatingAdd(totalDiamondCoins, _coins);
  SaveStore::Of(engine()).Save(keys::DiamondCoins, totalDiamondCoins);
}

// ---- Screens --------------------------------------------------------------------------------

void MainMenuHandler::Cover() {
  GameObject* cover = faderImage.get();
  if (!cover) return;
  // A second showing restarts the cover's fade and its second.
  cover->SetActive(false);
  cover->SetActive(true);
  // Without this the hide left over from the first showing would still fire: a second showing 0.4
  // seconds later would lose its cover after 0.6 seconds instead of the full one.
  CancelInvoke("HideImage");
  Invoke("HideImage", faderTime, [this] { HideImage(); });
}

// `flag` is the caller's own member, passed by reference, and it alone decides the direction.
// Callers can therefore read it right after the call to learn what happened; with no screen it is
// unchanged.
void MainMenuHandler::Toggle(GameObject* screen, bool& flag, const char* name, bool cover, bool hideMain) {
  // A screen this hub does not have yet: nothing to open, and the main screen stays.
  if (!screen) return;
  if (!flag) {
    flag = true;
    screen->SetActive(true);
    if (hideMain)
      if (GameObject* main = mainCanvas.get()) main->SetActive(false);
    if (cover) Cover();
    SelectFirstButton(screen);
  } else {
    if (cover) Cover();
    // Closing shows the main screen whatever `hideMain` says, and does so before
    // SelectFirstButton, which finds nothing on an inactive canvas.
    if (GameObject* main = mainCanvas.get()) main->SetActive(true);
    flag = false;
    screen->SetActive(false);
    SelectFirstButton(mainCanvas.get());
  }
  events().Emit("screen", {{"screen", std::string(name)}, {"open", flag}});
}

void MainMenuHandler::ShowLevelCanvas() {
  Toggle(levelSelectCanvas.get(), isLevelCanvasShown, "levels", true, true);
  // The flag is false here when the call closed the map or there is no map, and then there is
  // nothing to scroll or focus.
  if (!isLevelCanvasShown) return;
  const int current = PrefsStore::Of(engine()).GetInt(keys::CurrentLevel, keys::CurrentLevelDefault);
  // With a step of 0.0625, level 1 scrolls to 0, level 9 to 8 x 0.0625 = 0.5 and level 17 to 1.
  if (ScrollRect* map = levelPanelSlider.get())
    map->SetHorizontalNormalizedPosition(static_cast<float>(current - 1) * levelScrollStep);
  // The offered level's button takes the focus, where the map is scrolled to.
  if (GameObject* canvas = levelSelectCanvas.get())
    for (LevelSelectButton* b : scene().FindObjectsOfType<LevelSelectButton>())
      if (b->ownLevel == current && b->transform().IsChildOf(canvas->transform()))
        if (EventSystem* es = EventSystem::Current(scene())) es->SetSelectedGameObject(&b->gameObject());
}

// Shares canvas and flag with ShowLevelCanvas, so either one closes what the other opened. This
// one lays no cover, does not scroll and leaves the focus on the first button.
void MainMenuHandler::ShowLevelInfoPanel() { Toggle(levelSelectCanvas.get(), isLevelCanvasShown, "levels", false, true); }
void MainMenuHandler::ShowSpinWheelCanvas() { Toggle(spinWheelCanvas.get(), isSpinWheelActive, "spin_wheel", false, true); }
void MainMenuHandler::ShowPowerCanvas() { Toggle(powerCanvas.get(), isPowerCanvasActive, "powers", true, true); }
void MainMenuHandler::ShowShopCanvas() { Toggle(shopCanvas.get(), isShopCanvasActive, "shop", true, true); }

void MainMenuHandler::ShowCarCanvas() {
  if (!carCanvas) return;
  Toggle(carCanvas.get(), isCarCanvasActive, "cars", true, true);
  // Toggle has already flipped the flag, so it holds the new state and just one of the two cameras
  // is switched on.
  if (GameObject* c = mainCamera.get()) c->SetActive(!isCarCanvasActive);
  if (GameObject* c = carSelectionCamera.get()) c->SetActive(isCarCanvasActive);
}

void MainMenuHandler::ShowChestCanvas() {
  if (!chestCanvas) return;
  // The flag is read before Toggle flips it, so true means the screen is about to close; the badge
  // is counted again because the chests may have changed meanwhile.
  if (isChestCanvasActive) RefreshChestAlarm();
  // The chest screen lies over the main screen, which stays.
  Toggle(chestCanvas.get(), isChestCanvasActive, "chests", true, false);
}

void MainMenuHandler::ShowSettings() {
  GameObject* settings = settingsCanvas.get();
  if (!settings) return;
  const bool open = !settings->activeSelf();
  settings->SetActive(open);
  // On closing, the null makes SelectFirstButton do nothing. The main screen is not touched
  // either, as settings can lie over another screen.
  SelectFirstButton(open ? settings : nullptr);
  events().Emit("screen", {{"screen", std::string("settings")}, {"open", open}});
}

void MainMenuHandler::HideImage() {
  if (GameObject* cover = faderImage.get()) cover->SetActive(false);
}

void MainMenuHandler::PlayGameButton() {
  const int level = PrefsStore::Of(engine()).GetInt(keys::CurrentLevel, keys::CurrentLevelDefault);
  const std::string sceneName = LevelNumberToNameConverter(level);
  // "level_start" is emitted only once the fader has accepted the change, so a refused press is
  // not reported as a started level.
  if (SceneFader::Of(engine()).FadeToScene(sceneName, Vector4(0.0f, 0.0f, 0.0f, 1.0f), 1.5f))
    events().Emit("level_start", {{"level", std::int64_t{LevelOfScene(sceneName)}}, {"scene", sceneName}});
  else
    log().Warn("Play cannot start \"" + sceneName + "\": no such scene, or a scene change is under way");
}

void MainMenuHandler::QuitGame() { engine().Quit(); }

// The `game::` is needed: without it the name would find this member and call itself without end.
std::string MainMenuHandler::LevelNumberToNameConverter(int _no) const { return game::LevelNumberToNameConverter(_no); }

void MainMenuHandler::ShowExitPanel() {
  GameObject* panel = exitPanel.get();
  if (!panel || panel->activeSelf()) return;
  panel->SetActive(true);
  SelectFirstButton(panel);
  events().Emit("screen", {{"screen", std::string("exit")}, {"open", true}});
}

void MainMenuHandler::CloseExitPanel() {
  GameObject* panel = exitPanel.get();
  if (!panel || !panel->activeSelf()) return;
  panel->SetActive(false);
  SelectFirstButton(mainCanvas.get());
  events().Emit("screen", {{"screen", std::string("exit")}, {"open", false}});
}

// Closes one thing per press, from the topmost layer down, so the order of the tests matters. The
// Show calls below act as closers only because each is reached with its screen open.
void MainMenuHandler::Back() {
  if (Shown(exitPanel)) return CloseExitPanel();
  // Empty entries are skipped, since calling an empty std::function throws. An entry that returns
  // false passes the press on to the next.
  for (auto it = onBackFirst.rbegin(); it != onBackFirst.rend(); ++it)
    if (*it && (*it)()) return;
  if (Shown(settingsCanvas)) return ShowSettings();
  if (LevelInfoPanel* panel = levelInfoPanel.get(); panel && panel->gameObject().activeInHierarchy()) {
    if (Shown(panel->errorPopup)) return panel->CloseErrorPopup();
    // The tutorial's lock on the close button holds for Escape too.
    if (const Button* close = panel->closeBtn.get(); close && !close->interactable) return;
    return panel->CloseLevelPanel();
  }
  if (isLevelCanvasShown) return ShowLevelCanvas();
  if (isChestCanvasActive) return ShowChestCanvas();
  if (isCarCanvasActive) {
    // True from the garage means it used up the press for something of its own, so the garage
    // stays open until a later one. The power screen works the same way.
    if (CarSelectionHandler* garage = carSelectionHandler.get(); garage && garage->Back()) return;
    return ShowCarCanvas();
  }
  if (isPowerCanvasActive) {
    if (PowerUpMenu* powers = powerUpMenu.get(); powers && powers->Back()) return;
    return ShowPowerCanvas();
  }
  if (isShopCanvasActive) return ShowShopCanvas();
  if (isSpinWheelActive) return ShowSpinWheelCanvas();
  ShowExitPanel();
}

void MainMenuHandler::SelectFirstButton(GameObject* screen) {
  EventSystem* es = EventSystem::Current(scene());
  if (!es || !screen) return;
  // A screen without a usable button leaves the focus where it was.
  if (Button* b = FirstButton(*screen)) es->SetSelectedGameObject(&b->gameObject());
}

// ---- Chests -----------------------------------------------------------------------------------

void MainMenuHandler::RefreshChestAlarm() {
  // A save with no chest list loads as an empty one, which hides the badge; its text is then left
  // as it was.
  const auto chests = SaveStore::Of(engine()).Load(keys::ListOfChest, std::vector<ChestInfo>{});
  GameObject* badge = chestAlarm.get();
  if (!badge) return;
  const bool any = !chests.empty();
  badge->SetActive(any);
  if (Text* t = chestalarmText.get(); t && any) t->text = std::to_string(chests.size());
}

// A test chest for trying the chest screen: a day to wait, 1000 gold, 10 diamonds, power 1, car 1.
void MainMenuHandler::AddTestChest() {
  SaveStore& save = SaveStore::Of(engine());
  auto chests = save.Load(keys::ListOfChest, std::vector<ChestInfo>{});
  // Sizes 0 to 3 pass, so the chests added here are numbered 1 to 4 and a fifth is refused.
  if (chests.size() > 3) return;
  ChestInfo chest;
  chest.chestIndex = static_cast<int>(chests.size()) + 1;
  chest.achievedTime = save.Now() + TimeSpan::FromDays(1);
  chest.goldCoins = 1000;
  chest.diamondCoins = 10;
  chest.powerValue = 1;
  chest.carValue = {1};
  chests.push_back(chest);
  save.Save(keys::ListOfChest, chests);
  log().Info("Test chest " + std::to_string(chest.chestIndex) + " stored");
  RefreshChestAlarm();
}

}  // namespace game
