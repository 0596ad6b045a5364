/*
 * Shows one level's details over the level map and passes a press of Play on to that level's
 * button. ShowLevelPanel fills the panel and remembers the button in currentLevelButton, which
 * PressPlayButton and OnDisable use later. Enabling the panel switches off the other buttons in
 * the scene and disabling it restores them, so showing and hiding should go through the object's
 * active state.
 */
#include "progression/LevelInfoPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "progression/LevelSelectButton.h"
#include "progression/MainMenuHandler.h"
#include "progression/SoundManager.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace game {

namespace {

// Does nothing for a button that is hidden or takes no presses, so the selection stays where it
// was.
void Select(Scene& scene, const Ref<Button>& b) {
  EventSystem* es = EventSystem::Current(scene);
  Button* button = b.get();
  if (es && button && button->interactable && button->gameObject().activeInHierarchy())
    es->SetSelectedGameObject(&button->gameObject());
}

}  // namespace

LevelInfoPanel::LevelInfoPanel() { playButtonColors.fill(Vector4(1.0f)); }

std::string LevelInfoPanel::LockText(bool isSpecialStage, const std::string& lockInfo) {
  // The digit in the key marks the place of lockInfo: with "5" the text reads "Complete Level 5
  // With 3 Stars". The marker is '2' here because the 3 counts stars, and '3' in the other text.
  if (isSpecialStage)
    return LocalizationManager::PutNumber(LocalizationManager::LocalizeWord("Power Menu", "Complete Level 2 With 3 Stars"), '2', lockInfo);
  return LocalizationManager::PutNumber(LocalizationManager::LocalizeWord("Power Menu", "Beat Level 3 To Unlock"), '3', lockInfo);
}

void LevelInfoPanel::ShowLevelPanel(const std::string& _levelName, const std::string& _basicInfo,
                                    const std::vector<std::string>& /*_rewardInfo*/, bool _islocked,
                                    const std::string& _lockInfo, bool isSpecialStage,
                                    LevelSelectButton* _levelSelectButton) {
  if (Text* t = titleText.get()) t->text = LocalizationManager::LocalizeWord("Power Menu", _levelName);
  if (Text* t = infoText.get()) t->text = LocalizationManager::LocalizeWord("Long Sentence", _basicInfo);
  for (const auto& o : lockObjects)
    if (GameObject* g = o.get()) g->SetActive(_islocked);
  // Both look arrays hold the locked look at 0 and the open one at 1.
  const std::size_t look = _islocked ? 0 : 1;
  if (Button* play = playButton.get()) {
    play->interactable = !_islocked;
    if (Image* image = play->GetComponent<Image>()) {
      image->sprite = playButtonSprite[look];
      image->color = playButtonColors[look];
    }
  }
  if (Text* t = lockTextInfo.get()) t->text = _islocked ? LockText(isSpecialStage, _lockInfo) : std::string();
  if (GameObject* g = specialReward.get()) g->SetActive(isSpecialStage);
  currentLevelButton = _levelSelectButton;
  if (GameObject* g = errorPopup.get()) g->SetActive(false);
  // A locked level's Play takes no presses, so the close button gets the selection instead. A
  // panel still hidden leaves the selection untouched.
  if (gameObject().activeInHierarchy()) Select(scene(), _islocked ? closeBtn : playButton);
}

void LevelInfoPanel::PressPlayButton() {
  SoundManager::Click();
  if (LevelSelectButton* b = currentLevelButton.get()) b->StartGame();
}

void LevelInfoPanel::ShowErrorPopup(const std::string& _errorText) {
  if (Text* t = errorPopupText.get()) t->text = LocalizationManager::LocalizeWord("Long Sentence", _errorText);
  if (GameObject* g = errorPopup.get()) g->SetActive(true);
  Select(scene(), errorCloseBtn);
}

void LevelInfoPanel::CloseErrorPopup() {
  SoundManager::Click();
  if (GameObject* g = errorPopup.get()) g->SetActive(false);
  Select(scene(), playButton);
}

void LevelInfoPanel::CloseLevelPanel() { gameObject().SetActive(false); }

void LevelInfoPanel::OnEnable() {
  SetMapAside(true);
  Invoke("LockCloseForTutorial", closeLockDelay, [this] { LockCloseForTutorial(); });
}

void LevelInfoPanel::OnDisable() {
  // Has to come before the selection below, since the level's button may be among those switched
  // off and should take presses again when it is selected.
  SetMapAside(false);
  if (LevelSelectButton* b = currentLevelButton.get()) {
    if (EventSystem* es = EventSystem::Current(scene()); es && b->gameObject().activeInHierarchy())
      es->SetSelectedGameObject(&b->gameObject());
  }
}

void LevelInfoPanel::LockCloseForTutorial() {
  // The panel may have been closed during closeLockDelay.
  if (!gameObject().activeInHierarchy()) return;
  const MainMenuHandler* hub = menuHandler.get();
  if (!hub) return;
  // Only while there is a walkthrough to lead the player on: a game without its tutorial race
  // never moves past step 1, and a panel that cannot be closed would keep every new player on a
  // locked level's panel, whose Play does nothing, for good.
  if (!engine().HasScene(std::string(kTutorialScene))) return;
  if (hub->tutorialIndexOther == 1 || hub->tutorialIndexOther == 2)
    if (Button* close = closeBtn.get()) close->interactable = false;
}

// The buttons behind the panel (the level map, its back button) take no presses and no focus
// while it shows: the arrows and the pad move only between the panel's own buttons.
void LevelInfoPanel::SetMapAside(bool aside) {
  if (!aside) {
    // Restores just the buttons this panel switched off. One that was already off before, such as
    // a locked level's, was never recorded and stays off.
    for (const auto& b : setAside_)
      if (Button* button = b.get()) button->interactable = true;
    setAside_.clear();
    return;
  }
  // Skips the panel's own buttons and those already off. A second call adds no duplicates, since
  // the buttons recorded by the first are off by then.
  for (Button* button : scene().FindObjectsOfType<Button>())
    if (button->interactable && !button->transform().IsChildOf(transform())) {
      button->interactable = false;
      setAside_.emplace_back(button);
    }
}

}  // namespace game
