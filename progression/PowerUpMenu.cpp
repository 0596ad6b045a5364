/*
 * Runs the tabs of the power screen and a free grant limited per period. Start settles the ledger
 * before it opens the first tab, then uses the saved counter to decide whether the offer rests. A
 * grant travels from the offer pop-up through the bonus card to RewardPower, which draws a tile,
 * has it credit the unit together with the counter, and announces the result. FocusScreen is the
 * shared way back: it returns the selection to the free-power button, or to the open tab when that
 * button cannot be pressed.
 */
#include "progression/PowerUpMenu.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/BonusCard.h"
#include "progression/MenuFocus.h"
#include "progression/PowerUpPopup.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/SaveStore.h"
#include "saves/SavedIndex.h"

using namespace platform;

namespace game {

namespace {

bool Shown(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->activeInHierarchy();
}

void SetShown(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.get()) g->SetActive(shown);
}

constexpr float kPulseSeconds = 1.2f;  // s: one breath of the free-power button
constexpr float kPulseGrowth = 0.06f;  // the button grows by up to 6 % of its size

}  // namespace

int PowerUpMenu::DrawRewardIndex(Random& random) {
  // Table entries run from 1 to 7 while tiles count from 0, hence the minus one: a drawn 1 is tile
  // 0 and a drawn 7 is tile 6.
  return kRewardTable[static_cast<std::size_t>(random.Range(0, static_cast<int>(kRewardTable.size())))] - 1;
}

// ---- Start ----------------------------------------------------------------------------------

void PowerUpMenu::Start() {
  // A pay-out the last game did not finish saving is settled before any tile reads its values.
  ledger::SettlePending(engine());
  SwitchPanel(0);
  CheckFreePower();
  ShowGrantsLeft();
}

// Reads adCounter and isAdRewardAvaliable, so it has to follow any change to them: Start calls it
// after CheckFreePower, and RewardPower after counting the grant. With one grant taken, 3 - 1 puts
// a 2 in the caption.
void PowerUpMenu::ShowGrantsLeft() {
  Text* line = adInfoText.get();
  if (!line) return;
  const int left = kGrantsPerPeriod - adCounter;
  line->text = isAdRewardAvaliable && left > 0
                   ? LocalizationManager::PutNumber(LocalizationManager::LocalizeWord("Power Menu", "3 left"), '3', std::to_string(left))
                   : LocalizationManager::LocalizeWord("Power Menu", "Back later");
}

void PowerUpMenu::CheckFreePower() {
  SaveStore& save = SaveStore::Of(engine());
  const DateTime last = save.Load(keys::FreePowerReward, keys::FreePowerRewardDefault);
  // The bound is one more than the grants because 3, the used-up state, is itself a valid reading.
  adCounter = ReadIndex(save, keys::RewardPowerRandomCount, keys::RewardPowerRandomCountDefault, kGrantsPerPeriod + 1, log());
  if (adCounter < kGrantsPerPeriod) return;
  // The comparison is strict, so exactly 23 hours keeps the offer shut. A device clock set back
  // before the last grant gives a negative span, which also keeps it shut.
  if (save.Now() - last > TimeSpan::FromHours(kRestHours)) {
    save.Save(keys::RewardPowerRandomCount, 0);
    adCounter = 0;
    SetAdButton(true);
  } else {
    SetAdButton(false);
  }
}

// Keeps three things together: the flag that ShowADPopUp and RewardPower test, the pulse that
// Update draws, and the button's interactable state, by which FocusScreen picks its target.
void PowerUpMenu::SetAdButton(bool open) {
  isAdRewardAvaliable = open;
  adButtonAnimated = open;
  if (GameObject* o = adPowerBtn.get())
    if (Button* b = o->GetComponent<Button>()) b->interactable = open;
}

// ---- Tabs -----------------------------------------------------------------------------------

void PowerUpMenu::SwitchPanel(int _index) {
  if (_index < 0 || _index >= static_cast<int>(powerPanels.size())) return;
  // `focuses` may be shorter than `powerPanels`; a missing entry comes back as null and is
  // skipped.
  auto at = [](const std::vector<Ref<GameObject>>& list, int i) -> GameObject* {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
  };
  for (int i = 0; i < static_cast<int>(powerPanels.size()); ++i) {
    if (GameObject* tab = at(powerPanels, i)) tab->SetActive(i == _index);
    if (GameObject* mark = at(focuses, i)) mark->SetActive(i == _index);
  }
  activePanelIndex = _index;
}

// ---- The free power -------------------------------------------------------------------------

void PowerUpMenu::ShowADPopUp() {
  if (!isAdRewardAvaliable) return;
  GameObject* offer = adPopupCanvas.get();
  if (!offer) return;
  offer->SetActive(true);
  FocusFirstButton(scene(), offer);
}

void PowerUpMenu::CloseADPopUp() {
  if (!Shown(adPopupCanvas)) return;
  SetShown(adPopupCanvas, false);
  FocusScreen();
}

void PowerUpMenu::TakeFreePower() {
  // Only a visible offer can be taken, so a repeated press after it has closed does not show the
  // card again.
  if (!Shown(adPopupCanvas)) return;
  SetShown(adPopupCanvas, false);
  BonusCard* card = bonusCard.get();
  if (!card) return FocusScreen();
  // The callbacks run later, so they hold a Ref and test it instead of relying on a raw `this`.
  const Ref<PowerUpMenu> self = this;
  card->Show(
      [self] {
        if (PowerUpMenu* m = self.get()) m->RewardPower();
      },
      [self] {
        if (PowerUpMenu* m = self.get()) m->FocusScreen();
      });
}

void PowerUpMenu::RewardPower() {
  SetShown(adPopupCanvas, false);
  // The offer rests after its third grant: a call past that (a second card) grants nothing.
  if (!isAdRewardAvaliable) return FocusScreen();
  const int k = DrawRewardIndex(random());
  // `k` is 0 to 6, which fits the seven-entry picture and name arrays below; the vector of tiles
  // can be shorter and needs the check.
  PowerUpInfo* tile = k < static_cast<int>(powerInfos.size()) ? powerInfos[static_cast<std::size_t>(k)].get() : nullptr;
  if (!tile) {
    log().Warn("The power screen has no tile " + std::to_string(k) + " to grant a free power to");
    return FocusScreen();
  }
  const int counter = adCounter + 1;
  tile->AdReward([counter](SaveStore& save) {
    save.Save(keys::RewardPowerRandomCount, counter);
    save.Save(keys::FreePowerReward, save.Now());
  });
  adCounter = counter;
  // The button is shut before the caption is rewritten and the focus moves, so after the third
  // grant the caption says the offer rests and the focus goes to the tab.
  if (adCounter >= kGrantsPerPeriod) SetAdButton(false);
  ShowGrantsLeft();
  if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(sm->rewardSound);

  ShowSprite(rewardCanvasImage.get(), rewardSprites[static_cast<std::size_t>(k)]);
  if (Text* t = rewardInfoText.get()) t->text = LocalizationManager::LocalizeWord("Power Menu", rewardPowerName[static_cast<std::size_t>(k)]);
  SetShown(rewardCanvas, true);
  // A new announcement gets its full 3 seconds, even when an earlier one is still waiting to be
  // hidden.
  CancelInvoke("HideRewardCanvas");
  Invoke("HideRewardCanvas", 3.0f, [this] { HideRewardCanvas(); });
  FocusScreen();
}

void PowerUpMenu::HideRewardCanvas() { SetShown(rewardCanvas, false); }

// ---- Focus and keys -------------------------------------------------------------------------

void PowerUpMenu::FocusScreen() {
  // The free-power button had the focus before the offer; once it rests, the screen's first
  // button takes it.
  GameObject* button = adPowerBtn.get();
  if (button && button->activeInHierarchy())
    if (const Button* b = button->GetComponent<Button>(); b && b->interactable) {
      if (EventSystem* es = EventSystem::Current(scene())) es->SetSelectedGameObject(button);
      return;
    }
  // A negative index becomes a huge unsigned value, so the one comparison below rejects both ends.
  const std::size_t tab = static_cast<std::size_t>(activePanelIndex);
  if (tab < powerPanels.size()) FocusFirstButton(scene(), powerPanels[tab].get());
}

// Closes at most one thing per call: with the offer open and the information panel showing, the
// first press closes the offer and the second the panel.
bool PowerUpMenu::Back() {
  if (BonusCard* card = bonusCard.get(); card && card->showing()) {
    card->Close();
    return true;
  }
  if (Shown(adPopupCanvas)) {
    CloseADPopUp();
    return true;
  }
  if (PowerUpPopup* panel = infoPanel.get(); panel && panel->showing()) {
    panel->ClosePanel();
    return true;
  }
  return false;
}

void PowerUpMenu::Update() {
  // The free-power button breathes while the offer is open (presentation only).
  GameObject* button = adPowerBtn.get();
  if (!button || !button->activeInHierarchy()) return;
  auto* rt = button->GetComponent<RectTransform>();
  if (!rt) return;
  // The resting size is taken before the first write to sizeDelta. Scaling from the current size
  // instead would compound the growth frame after frame.
  if (baseSize_.x <= 0.0f) baseSize_ = rt->sizeDelta;
  float grow = 0.0f;
  if (adButtonAnimated) {
    // Unscaled time keeps the pulse going while the game's time scale is zero. The remainder is
    // taken in double before narrowing to float, so the motion stays smooth after a long session.
    const double phase = std::fmod(time().unscaledTime(), static_cast<double>(kPulseSeconds)) / kPulseSeconds;
    // A cosine eases both ends: phase 0 gives 0, a quarter gives 0.03, and half gives the full
    // 0.06.
    grow = kPulseGrowth * 0.5f * (1.0f - std::cos(6.2831853f * static_cast<float>(phase)));
  }
  // Written when the pulse is off as well: grow is then 0, which returns the button to its resting
  // size.
  rt->sizeDelta = baseSize_ * (1.0f + grow);
}

}  // namespace game
