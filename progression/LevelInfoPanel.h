#pragma once
// LevelInfoPanel: the level map's information panel. A level button fills it with the level's
// title and description, its lock state and lock text ("Beat Level 3 To Unlock", "Complete Level
// 2 With 3 Stars", the number replaced by the button's), and remembers the button, whose race
// Play starts. An error pop-up says why a special level refused the player's car.
//
// Each time the panel is shown, 0.2 s later, the close button stops taking presses while the
// hub's tutorial step is 1 or 2 (the menu walkthrough keeps the player on the panel), in a game
// that has its tutorial race (kTutorialScene): without one nothing ever moves the step on.
//
// While shown, the panel takes the keyboard's and the pad's selection: its Play button (or Close
// when the level is locked) is selected, and the level buttons behind it are set aside until it
// closes, when the level button it showed is selected again.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The tutorial race, whose walkthrough the close lock serves.
inline constexpr const char* kTutorialScene = "RaceTrack1_Tutorial 1";

class LevelSelectButton;
class MainMenuHandler;

class LevelInfoPanel : public platform::Component {
 public:
  platform::Ref<platform::Button> playButton;
  std::array<std::string, 2> playButtonSprite;         // locked, unlocked
  std::array<platform::Vector4, 2> playButtonColors;   // the play button's colour, locked and unlocked
  std::vector<platform::Ref<platform::GameObject>> lockObjects;
  platform::Ref<platform::Text> titleText;
  platform::Ref<platform::Text> infoText;
  std::vector<platform::Ref<platform::Text>> rewardTexts;  // not filled by the panel
  platform::Ref<platform::Text> lockTextInfo;
  platform::Ref<platform::GameObject> specialReward;
  platform::Ref<LevelSelectButton> currentLevelButton;
  platform::Ref<platform::GameObject> errorPopup;
  platform::Ref<platform::Text> errorPopupText;
  platform::Ref<MainMenuHandler> menuHandler;
  platform::Ref<platform::Button> closeBtn;
  // The button that closes the error pop-up (selected while the pop-up shows).
  platform::Ref<platform::Button> errorCloseBtn;
  float closeLockDelay = 0.2f;  // seconds after showing before the tutorial's close lock

  LevelInfoPanel();

  void ShowLevelPanel(const std::string& _levelName, const std::string& _basicInfo,
                      const std::vector<std::string>& _rewardInfo, bool _islocked, const std::string& _lockInfo,
                      bool isSpecialStage, LevelSelectButton* _levelSelectButton);
  // Starts the shown level's race, when a level is shown.
  void PressPlayButton();
  void ShowErrorPopup(const std::string& _errorText);
  void CloseErrorPopup();
  // Hides the panel.
  void CloseLevelPanel();

  // The lock text of a level: the "Power Menu" text of the special or the plain lock line with
  // every "2" (special) or "3" (plain) replaced by `lockInfo`.
  static std::string LockText(bool isSpecialStage, const std::string& lockInfo);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void LockCloseForTutorial();
  void SetMapAside(bool aside);
  std::vector<platform::Ref<platform::Button>> setAside_;
};

}  // namespace game
