#pragma once
// LevelSelectButton: one level on the hub's level map.
//
// When the map is first shown the button works out its state from the saved progress: locked
// until its dependent level is won (a dependent level of 0 never locks), won, and for a special
// level whether its lock mark shows (the dependent level won with fewer than 3 stars). It then
// draws itself: the locked or unlocked background, its number or boss badge, the stars of a won
// level with the raised number or badge, the special level's lock mark, and the focus ring on
// the level the hub offers next ("CurrentLevel").
//
// Pressing it (SelectStage) clicks and opens the map's information panel on this level; the
// panel's Play calls StartGame, which starts the race unless the level is locked or, on a
// special level, the player's car is not one of the allowed cars.
//
// With the colour-safe palette (the player's choice, read when it starts and heard when it
// changes) a locked level does not tell by its colour alone: its background takes `safeBgColors`
// (a dark grey against the palette's blue) and it wears `lockMark`, a padlock, while locked.
//
// A saved star count outside 0-3 reads as the nearer end, with one log line. The events
// "level_start" {level, scene} and "level_refused" {level, reason: "locked" or "car"} report
// each start asked for.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class LevelInfoPanel;

class LevelSelectButton : public platform::Component {
 public:
  platform::Ref<LevelInfoPanel> levelInfoPanel;
  int ownLevel = 1;
  int dependentLevel = 0;  // 0: never locked
  std::array<std::string, 2> bgSprites;           // locked, unlocked
  std::array<platform::Vector4, 2> textColors;    // locked, unlocked
  std::array<std::string, 2> bossSprites;         // locked, unlocked
  // The background's and the badge's colours, locked and unlocked, with which the pictures are
  // tinted (and drawn plain when a picture is missing).
  std::array<platform::Vector4, 2> bgColors;
  std::array<platform::Vector4, 2> bossColors;
  std::array<platform::Vector4, 2> safeBgColors;  // the same with the colour-safe palette
  platform::Ref<platform::GameObject> lockMark;    // shown on a locked level with the colour-safe palette
  platform::Ref<platform::Image> bgImage;
  platform::Ref<platform::Text> levelNumberText;
  platform::Ref<platform::Text> raisedNumberText;
  platform::Ref<platform::GameObject> focusEffect;
  std::vector<platform::Ref<platform::GameObject>> starsGroup;  // items 0 to 3
  platform::Ref<platform::Image> bossImage;
  platform::Ref<platform::Image> raisedBossImage;
  bool isBossLevel = false;
  bool isSpecialLevel = false;
  platform::Ref<platform::GameObject> lockObject;
  bool isLocked = true;
  bool isWon = false;
  bool isSpecialLocked = true;
  std::string levelName;  // key in "Power Menu"
  std::string levelInfo;  // key in "Long Sentence"
  std::array<std::string, 3> rewardInfo = {"Win a New Car", "Win Diamonds & Coins", "Win Special Chest"};
  std::string lockInfo;   // the level number written into the lock text
  bool isSpecialStage = false;
  std::vector<int> allowedSpecialCars;
  std::string specialLevelError;
  std::string levelRealName;

  LevelSelectButton();

  // Clicks and shows the information panel filled with this level.
  void SelectStage();
  // Starts this level's race (fade to its scene, speed 1), unless it is locked or the selected
  // car is not allowed on this special level (the panel's error pop-up then says so).
  void StartGame();
  // The scene of level `_no` (level 1's for a number outside 1-24).
  std::string LevelNumberToNameConverter(int _no) const;

  // Reads the saved state and draws the button again (also done once when it starts).
  void Refresh();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Draw();
  bool colourSafe_ = false;
  std::uint64_t accessibilityListener_ = 0;
};

}  // namespace game
