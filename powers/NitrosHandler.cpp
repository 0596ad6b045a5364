#include "powers/NitrosHandler.h"

#include <algorithm>
#include <string>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/PrefsStore.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"

using namespace platform;

namespace game {

namespace {
// The order the quick button falls back through when the asked kind has none left.
constexpr NitrosHandler::PowerType kFallbackOrder[] = {
    NitrosHandler::PowerType::Fireball,  NitrosHandler::PowerType::FreezeBall, NitrosHandler::PowerType::SlowDown,
    NitrosHandler::PowerType::BullPower, NitrosHandler::PowerType::HorsePower, NitrosHandler::PowerType::TankPower,
    NitrosHandler::PowerType::CallPolice, NitrosHandler::PowerType::CallBaby,  NitrosHandler::PowerType::CallJW,
};
const Vector4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void NitrosHandler::Start() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  for (const PowerKind& k : kPowerKindTable) CountOf(k.type) = prefs.GetInt(k.countKey, 5);
  nitroMaxTime = static_cast<float>(prefs.GetInt("NitrosTime", 3));
  nitroActiveTime = nitroMaxTime;
  if (Image* gauge = slider.get()) gauge->SetFillAmount(1.0f);
  BindAllies();
  Invoke("DelayStart", 1.0f, [this] { DelayStart(); });
  multiplier = Vector2(2.5f, 1.0f);
  powerAdString = "x0";
  RefreshCountLabels();
  CurrentPowerDecider(PowerType::Fireball);
  Invoke("StartRace", 6.0f, [this] { StartRace(); });
}

void NitrosHandler::DelayStart() {
  GameObject* gmObj = scene().Find("Game_Manager");
  Game_Manager* gm = gmObj ? gmObj->GetComponent<Game_Manager>() : nullptr;
  if (!gm || gm->list_Cars.empty()) return;
  CarController* car = gm->list_Cars[0].get();
  if (!car) return;
  carController = car;
  normalSpeed = car->MaxSpeed;
  acceleratedSpeed = car->MaxSpeed + nitroExtraSpeed;
  for (std::size_t i = 0; i < wheelsModel.size() && i < car->RayCastWheels.size(); ++i)
    if (GameObject* ray = car->RayCastWheels[i].get())
      if (ray->transform().childCount() > 0) wheelsModel[i] = &ray->transform().GetChild(0)->gameObject();
  if (GameObject* body = car->Grp_BodyPlusBlobShadow.get()) {
    bodyParent = body;
    if (body->transform().childCount() > 0) carBody = &body->transform().GetChild(0)->gameObject();
  }
  isNitroActive = false;
}

void NitrosHandler::StartRace() {
  isRaceStarted = true;
  if (Button* b = nitroBtn.get()) b->interactable = true;
  if (Button* b = powerWheel.get()) b->interactable = true;
}

void NitrosHandler::ResetAllPowerToZero() {
  for (const PowerKind& k : kPowerKindTable) CountOf(k.type) = 0;
}

int& NitrosHandler::CountOf(PowerType p) {
  switch (p) {
    case PowerType::Nitro: return nitroCount;
    case PowerType::Fireball: return fireballCount;
    case PowerType::FreezeBall: return freezeBallCount;
    case PowerType::SlowDown: return tornedoCount;
    case PowerType::HorsePower: return horseSummonCount;
    case PowerType::TankPower: return tankSummonCount;
    case PowerType::BullPower: return bullSummonCount;
    case PowerType::CallBaby: return callKidCount;
    case PowerType::CallPolice: return callPoliceCount;
    case PowerType::CallJW: return callJWCount;
  }
  return fireballCount;
}

int NitrosHandler::CountOf(PowerType p) const { return const_cast<NitrosHandler*>(this)->CountOf(p); }

Text* NitrosHandler::LabelOf(PowerType p) const {
  switch (p) {
    case PowerType::Nitro: return nitroCountText.get();
    case PowerType::Fireball: return fireballCountText.get();
    case PowerType::FreezeBall: return freezeBallCountText.get();
    case PowerType::SlowDown: return tornedoCountText.get();
    case PowerType::HorsePower: return horseSummonCountText.get();
    case PowerType::TankPower: return tankSummonCountText.get();
    case PowerType::BullPower: return bullSummonCountText.get();
    case PowerType::CallBaby: return callKidCountText.get();
    case PowerType::CallPolice: return callPoliceCountText.get();
    case PowerType::CallJW: return callJWCountText.get();
  }
  return nullptr;
}

void NitrosHandler::RefreshCountLabels() {
  for (const PowerKind& k : kPowerKindTable) {
    const int n = CountOf(k.type);
    if (Text* label = LabelOf(k.type)) label->text = n <= 0 ? powerAdString : "x" + std::to_string(n);
    if (Image* icon = powerUIImages[static_cast<std::size_t>(k.wheelImage)].get()) icon->color = n <= 0 ? kGrey : kWhite;
  }
}

void NitrosHandler::CurrentPowerDecider(PowerType p) {
  isNoPowerAvaliable = false;
  auto show = [this](PowerType kind) {
    currentPowerType = kind;
    if (Image* quick = powerClickImage.get()) {
      quick->color = kWhite;
      if (Image* icon = powerUIImages[static_cast<std::size_t>(KindOf(kind).wheelImage)].get()) quick->sprite = icon->sprite;
    }
  };
  if (p != PowerType::Nitro && CountOf(p) > 0) {
    show(p);
    return;
  }
  for (PowerType kind : kFallbackOrder)
    if (CountOf(kind) > 0) {
      show(kind);
      return;
    }
  show(PowerType::Fireball);
  isNoPowerAvaliable = true;
}

void NitrosHandler::AddPower(PowerType p, int n) {
  if (!IsPowerType(static_cast<int>(p))) return;
  CountOf(p) += n;
  if (Text* label = LabelOf(p)) label->text = "x" + std::to_string(CountOf(p));
  if (Image* icon = powerUIImages[static_cast<std::size_t>(KindOf(p).wheelImage)].get()) icon->color = kWhite;
  CurrentPowerDecider(p);
}

void NitrosHandler::UseEnding(PowerType p) {
  int& n = CountOf(p);
  n = std::max(n - 1, 0);
  PrefsStore::Of(engine()).SetInt(KindOf(p).countKey, n);
  events().Emit("power", {{"car", std::int64_t{1}}, {"power", std::string(KindOf(p).name)}, {"left", std::int64_t{n}}});
  RefreshCountLabels();
  StartSequence("CloseScroller", CloseScroller());
  CurrentPowerDecider(p);
}

bool NitrosHandler::PlayerRespawning() const {
  const CarController* car = carController.get();
  return car && car->b_CarIsRespawning;
}

int NitrosHandler::PowerTime(PowerType p) const {
  return PrefsStore::Of(engine()).GetInt(KindOf(p).timeKey, KindOf(p).timeDefault);
}

bool NitrosHandler::PowerInputOpen() const {
  if (!isRaceStarted && !isInTutorial) return false;
  if (const GameObject* gmObj = scene().Find("Game_Manager"))
    if (const Game_Manager* gm = gmObj->GetComponent<Game_Manager>(); gm && gm->b_Pause) return false;
  if (time().timeScale() <= 0.0f) return false;
  const CarController* car = carController.get();
  return !(car && car->raceIsFinished);
}

void NitrosHandler::DeactivatePower() { isAnyPowerActive = false; }

void NitrosHandler::UseCurrentPower() {
  if (PlayerRespawning()) return;
  if (CountOf(currentPowerType) <= 0) return;
  UseFromWheel(currentPowerType);
}

void NitrosHandler::UseFromWheel(PowerType p) {
  switch (p) {
    case PowerType::Nitro: return;  // the nitro has its own button
    case PowerType::Fireball: ThrowFireBall(); return;
    case PowerType::FreezeBall: ThrowFreezeBall(); return;
    case PowerType::SlowDown: ThorsAttack(); return;
    case PowerType::HorsePower: ActivateHorsePower(); return;
    case PowerType::TankPower: ActivateTank(); return;
    case PowerType::BullPower: ActivateBullPower(); return;
    case PowerType::CallBaby: ActivateCallTheKid(); return;
    case PowerType::CallPolice: CallPolice(); return;
    case PowerType::CallJW: CallJohnWick(); return;
  }
}

// --- Still to come: the quick button's timing, the wheel, the nitro and the keys. -------------

void NitrosHandler::Update() {}
void NitrosHandler::FixedUpdate() {}
void NitrosHandler::PowerButtonDown() {}
void NitrosHandler::PowerButtonUp() {}
void NitrosHandler::PowerButtonUpTutorial() {}
void NitrosHandler::OnButtonPressed() {}
void NitrosHandler::OnButtonReleased() {}
void NitrosHandler::PauseCloseScroller() {}
void NitrosHandler::DragMeDown(int) {}
void NitrosHandler::RewardUserPower() {}
void NitrosHandler::ShowADforPower(const std::string&) {}
void NitrosHandler::UserSelectsWatchAd() {}
void NitrosHandler::CloseAdPopUp() {}
void NitrosHandler::HideRewardIcon() {}
void NitrosHandler::UseNitroPowerPressed() {}
void NitrosHandler::UseNitroPowerRelease() {}
void NitrosHandler::StopNitrosSound() {}
void NitrosHandler::NitroTick(float) {}
void NitrosHandler::PowerKeys() {}
Sequence NitrosHandler::CloseScroller() { co_return; }
Sequence NitrosHandler::StartNitrosSound() { co_return; }

}  // namespace game
