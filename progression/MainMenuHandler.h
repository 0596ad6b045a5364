#pragma once
// MainMenuHandler: the main menu hub ("MainMenu"), its screens and the player's balances.
//
// Balances. While the hub is open it owns the player's two balances: they are loaded from the save
// store when the hub starts, other screens read them to test whether the player can afford
// something, and every change goes through UpdateGoldCoins or UpdateDiamondCoins, which save the
// new total at once.
//
// Start. The hub reads the tutorial step and whether it was entered from a race; back from a race
// (at any step but 4, where the menu walkthrough leads) it clears the flag and opens the level
// map. It fills the skill display (points / threshold of the level) and, a second later, the chest
// badge with the number of stored chests.
//
// Screens. Each Show...Canvas operation toggles one screen against the main screen and keeps its
// open flag; opening hides the main screen, closing shows it again, and both lay the one-second
// cover (`faderImage`) over the change. The level map opens scrolled to the level the hub offers
// (one sixteenth of the scroll per level). Play fades to the scene of that level.
//
// Keys. Escape (or a pad's B) goes back: it closes the open screen (in the garage, its pop-up
// first), and on the main screen shows the quit confirmation (its yes quits the game, its no
// closes it). With the developer keys on, G stores a test chest while there are 3 or fewer. Each
// screen that opens selects its first button, so the arrows, Enter and a pad work at once.
//
// Events: "screen" {screen: name, open: bool} as a screen opens or closes (the names are
// "levels", "spin_wheel", "powers", "shop", "cars", "chests", "settings", "exit").
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class CarSelectionHandler;
class LevelInfoPanel;
class PowerUpMenu;

class MainMenuHandler : public platform::Component {
 public:
  // The hub of the open menu scene; empty in a race scene.
  static platform::Ref<MainMenuHandler> Instance;

  platform::Ref<platform::GameObject> animator;  // the hub's title animation (no operation uses it)
  platform::Ref<platform::GameObject> mainCamera;
  platform::Ref<platform::GameObject> carSelectionCamera;
  bool isCarMenuShown = false;  // reserved for a garage transition
  platform::Ref<LevelInfoPanel> levelInfoPanel;

  platform::Ref<platform::GameObject> mainCanvas;
  platform::Ref<platform::GameObject> spinWheelCanvas;
  platform::Ref<platform::GameObject> levelSelectCanvas;
  platform::Ref<platform::GameObject> powerCanvas;
  // The power screen's menu: Escape closes its pop-ups before the screen itself.
  platform::Ref<PowerUpMenu> powerUpMenu;
  platform::Ref<platform::GameObject> carCanvas;
  // The garage on `carCanvas`: Escape closes its pop-ups before the garage itself.
  platform::Ref<CarSelectionHandler> carSelectionHandler;
  platform::Ref<platform::GameObject> shopCanvas;
  platform::Ref<platform::GameObject> chestCanvas;

  int totalGoldCoins = 0;
  int totalDiamondCoins = 0;
  int currentPlayerSkillValue = 0;
  int currentPlayerSkillLevel = 0;
  int skillIncrementValue = 50;

  platform::Ref<platform::Text> skillLevelText;
  platform::Ref<platform::Text> skillValueText;
  platform::Ref<platform::Text> goldCountText;
  platform::Ref<platform::Text> diamondCountText;
  platform::Ref<platform::Slider> skillSlider;

  bool isSpinWheelActive = false;
  bool isLevelCanvasShown = false;
  bool isPowerCanvasActive = false;
  bool isCarCanvasActive = false;
  bool isShopCanvasActive = false;
  bool isChestCanvasActive = false;

  platform::Ref<platform::GameObject> faderImage;
  platform::Ref<platform::GameObject> rateUsCanvas;
  platform::Ref<platform::GameObject> settingsCanvas;
  platform::Ref<platform::GameObject> chestAlarm;
  platform::Ref<platform::Text> chestalarmText;
  bool isReturnedFromLevel = false;
  platform::Ref<platform::ScrollRect> levelPanelSlider;
  float exitTimer = 0.0f;  // not used
  platform::Ref<platform::GameObject> exitPanel;
  int tutorialIndexOther = 1;

  // Seconds the cover stays over a screen change.
  float faderTime = 1.0f;
  // Scroll of the level map per level (the map shows 16 scroll steps over its 24 levels).
  float levelScrollStep = 0.0625f;

  // Adds `_coins` (negative to spend) and saves the new total as "GoldCoins". Callers that spend
  // test the balance first; the total stops at the int range rather than wrapping.
  void UpdateGoldCoins(int _coins);
  // The same for diamonds and "DiamondCoins".
  void UpdateDiamondCoins(int _coins);

  void ShowLevelCanvas();
  void ShowLevelInfoPanel();
  void ShowSpinWheelCanvas();
  void ShowPowerCanvas();
  void ShowShopCanvas();
  void ShowChestCanvas();
  void ShowCarCanvas();
  void ShowSettings();
  // Fades to the scene of "CurrentLevel" (black, speed 1.5).
  void PlayGameButton();
  void HideImage();
  void QuitGame();
  std::string LevelNumberToNameConverter(int _no) const;

  // The quit confirmation: shown by Escape on the main screen, closed by its no.
  void ShowExitPanel();
  void CloseExitPanel();
  // Escape's way back from whatever shows now.
  void Back();
  // Pop-ups that other parts of the hub lay over all of its screens (the passes' calendars):
  // Back asks them before the hub's own screens, the last added first, and stops at the first
  // that says it closed something.
  std::vector<std::function<bool()>> onBackFirst;
  // Counts the stored chests and shows the badge when there are any.
  void RefreshChestAlarm();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Opens or closes `screen` against the main screen.
  void Toggle(platform::GameObject* screen, bool& flag, const char* name, bool cover, bool hideMain);
  void Cover();
  void SelectFirstButton(platform::GameObject* screen);
  void AddTestChest();
};

}  // namespace game
