#include "powers/NitrosHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RadialLayout.h"
#include "platform/ui/Text.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "saves/Accessibility.h"
#include "saves/PrefsStore.h"
#include "saves/Saturating.h"
#include "saves/SavedIndex.h"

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
  // A stock saved below zero (a damaged file) reads as none, with one log line.
  for (const PowerKind& k : kPowerKindTable)
    CountOf(k.type) = ReadClamped(prefs, k.countKey, 5, 0, std::numeric_limits<int>::max(), &log());
  nitroMaxTime = static_cast<float>(SavedPowerTime(prefs, PowerType::Nitro));
  nitroActiveTime = nitroMaxTime;
  if (Image* gauge = slider.get()) gauge->SetFillAmount(nitroMaxTime > 0.0f ? 1.0f : 0.0f);
  BindAllies();
  Invoke("DelayStart", 1.0f, [this] { DelayStart(); });
  multiplier = Vector2(2.5f, 1.0f);
  powerAdString = "x0";
  RefreshCountLabels();
  CurrentPowerDecider(PowerType::Fireball);
  powersOpenAt_ = time().time() + kPowersOpenAfter;
  Invoke("StartRace", kPowersOpenAfter, [this] { StartRace(); });
  // The race music steps back when the player finishes.
  for (LapCounter* laps : LapCounter::AllIn(scene()))
    laps->onPlayerFinished.AddListener(WhileActive(*this, [this](int) {
      if (AudioSource* music = mainBgSnd.get()) music->volume /= 1.35f;
    }));
}

Game_Manager* NitrosHandler::Manager() const {
  if (!gameManager_)
    if (GameObject* gmObj = scene().Find("Game_Manager")) gameManager_ = gmObj->GetComponent<Game_Manager>();
  return gameManager_.get();
}

bool NitrosHandler::RaceHaltedOrOver() const {
  if (const Game_Manager* gm = Manager(); gm && (gm->b_Pause || gm->isRaceFinished)) return true;
  const CarController* car = carController.get();
  return car && car->raceIsFinished;
}

void NitrosHandler::DelayStart() {
  Game_Manager* gm = Manager();
  if (!gm || gm->list_Cars.empty()) return;
  CarController* car = gm->list_Cars[0].get();
  if (!car) return;
  carController = car;
  normalSpeed = car->MaxSpeed;
  // A car built with a nitro of its own boosts by that; one without uses the race's.
  acceleratedSpeed = car->MaxSpeed + (car->nitroBoost > 0.0f ? car->nitroBoost : nitroExtraSpeed);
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
  if (PowerNotice* notice = powerNotice.get(); notice && notice->why() == PowerBlock::NotOpenYet) notice->Hide();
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

Ref<Text>& NitrosHandler::CountTextOf(PowerType p) {
  switch (p) {
    case PowerType::Nitro: return nitroCountText;
    case PowerType::Fireball: return fireballCountText;
    case PowerType::FreezeBall: return freezeBallCountText;
    case PowerType::SlowDown: return tornedoCountText;
    case PowerType::HorsePower: return horseSummonCountText;
    case PowerType::TankPower: return tankSummonCountText;
    case PowerType::BullPower: return bullSummonCountText;
    case PowerType::CallBaby: return callKidCountText;
    case PowerType::CallPolice: return callPoliceCountText;
    case PowerType::CallJW: return callJWCountText;
  }
  return fireballCountText;
}

Text* NitrosHandler::LabelOf(PowerType p) const { return const_cast<NitrosHandler*>(this)->CountTextOf(p).get(); }

void NitrosHandler::RefreshCountLabels() {
  const bool colourSafe = ReadAccessibility(engine()).colourSafe;
  for (const PowerKind& k : kPowerKindTable) {
    const int n = CountOf(k.type);
    if (Text* label = LabelOf(k.type)) label->text = n <= 0 ? powerAdString : "x" + std::to_string(n);
    if (Image* icon = powerUIImages[static_cast<std::size_t>(k.wheelImage)].get()) icon->color = n <= 0 ? kGrey : kWhite;
    if (GameObject* mark = powerSpentMarks[static_cast<std::size_t>(k.wheelImage)].get()) mark->SetActive(colourSafe && n <= 0);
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
  CountOf(p) = SaturatingAdd(CountOf(p), n);  // a stock at the int's end stays there
  if (Text* label = LabelOf(p)) label->text = "x" + std::to_string(CountOf(p));
  if (Image* icon = powerUIImages[static_cast<std::size_t>(KindOf(p).wheelImage)].get()) icon->color = kWhite;
  if (GameObject* mark = powerSpentMarks[static_cast<std::size_t>(KindOf(p).wheelImage)].get(); mark && CountOf(p) > 0)
    mark->SetActive(false);
  CurrentPowerDecider(p);
}

void NitrosHandler::SpendOne(PowerType p) {
  int& n = CountOf(p);
  n = std::max(n - 1, 0);
  PrefsStore::Of(engine()).SetInt(KindOf(p).countKey, n);
  events().Emit("power", {{"car", std::int64_t{1}}, {"power", std::string(KindOf(p).name)}, {"left", std::int64_t{n}}});
}

void NitrosHandler::UseEnding(PowerType p) {
  SpendOne(p);
  RefreshCountLabels();
  StartSequence("CloseScroller", CloseScroller());
  CurrentPowerDecider(p);
}

bool NitrosHandler::PlayerRespawning() const {
  const CarController* car = carController.get();
  return car && car->b_CarIsRespawning;
}

int NitrosHandler::PowerTime(PowerType p) const {
  return SavedPowerTime(PrefsStore::Of(engine()), p);
}

PowerBlock NitrosHandler::InputBlock() const {
  const Game_Manager* gm = Manager();
  if ((gm && gm->b_Pause) || time().timeScale() <= 0.0f) return PowerBlock::Silent;
  if (!isRaceStarted && !isInTutorial) return PowerBlock::NotOpenYet;
  const CarController* car = carController.get();
  if ((gm && gm->isRaceFinished) || (car && car->raceIsFinished)) return PowerBlock::Finished;
  return PowerBlock::None;
}

bool NitrosHandler::PowerInputOpen() const { return InputBlock() == PowerBlock::None; }

PowerBlock NitrosHandler::UseBlock(PowerType p, bool tutorialIgnoresRespawn) const {
  if (const PowerBlock why = InputBlock(); why != PowerBlock::None) return why;
  if (PlayerRespawning() && !(tutorialIgnoresRespawn && isInTutorial)) return PowerBlock::Respawning;
  if (CountOf(p) <= 0) return PowerBlock::NoneLeft;
  return PowerBlock::None;
}

bool NitrosHandler::MayUse(PowerType p, bool tutorialIgnoresRespawn) const {
  return UseBlock(p, tutorialIgnoresRespawn) == PowerBlock::None;
}

bool NitrosHandler::Cleared(PowerBlock why) {
  if (why == PowerBlock::None) return true;
  if (PowerNotice* notice = powerNotice.get()) notice->Show(why, powersOpenAt_);
  return false;
}

void NitrosHandler::DeactivatePower() { isAnyPowerActive = false; }

void NitrosHandler::UseCurrentPower() {
  if (PlayerRespawning()) {
    Cleared(PowerBlock::Respawning);
    return;
  }
  if (CountOf(currentPowerType) <= 0) {
    Cleared(PowerBlock::NoneLeft);
    return;
  }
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

// --- Quick power button and wheel --------------------------------------------------------------

namespace {
// A press held longer than this opens the wheel; a shorter one (or one of exactly this long) uses
// the current power. The hold is summed from frame times in float, so a hair of slack keeps a
// press of exactly 0.2 s a tap.
constexpr float kHoldToOpen = 0.2f;
constexpr float kHoldSlack = 1e-4f;
// The open wheel slows the race to a fifth, with the physics step shrunk alike so the cars still
// move smoothly; the music drops in pitch with it.
constexpr float kWheelTimeScale = 0.2f;
constexpr double kNormalStep = 0.02;
constexpr float kWheelMusicPitch = 0.7f;
// Seconds (real time) the wheel stays open without a drag, and seconds (game time) the panel
// takes to fold away once closed.
constexpr float kWheelOpenTime = 10.0f;
constexpr double kWheelFoldTime = 0.35;
// Degrees the wheel turns per drag step.
constexpr float kWheelStep = 8.0f;
constexpr KeyCode kWheelKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5,
                                  KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9, KeyCode::Alpha0};

void SetActiveIf(GameObject* o, bool active) {
  if (o && o->activeSelf() != active) o->SetActive(active);
}

// The share of a full charge left, for the gauge. A charge time of 0 (or less) holds no nitro.
float GaugeFraction(const NitrosHandler& h) {
  if (!(h.nitroMaxTime > 0.0f)) return 0.0f;
  return math::Clamp01(h.nitroActiveTime / h.nitroMaxTime);
}
}  // namespace

void NitrosHandler::Update() {
  PowerKeys();

  // The quick button's hold, in real time so the slowed wheel does not stretch it.
  if (isButtonPressed) {
    if (!PowerInputOpen()) {
      // Held into a pause or past the finish: the press is dropped, so its release uses nothing.
      isButtonPressed = false;
      buttonPressedTimer = 0.0f;
    } else {
      buttonPressedTimer += time().unscaledDeltaTime();
      if (buttonPressedTimer > kHoldToOpen + kHoldSlack) {
        OnButtonPressed();
        isButtonPressed = false;
        buttonPressedTimer = 0.0f;
      }
    }
  }

  // The open wheel closes by itself after a while, and at once when the race is paused or over.
  if (powerUpCanvasDisplayTimer > 0.0f) powerUpCanvasDisplayTimer -= time().unscaledDeltaTime();
  if (isScrollerOn && !isInTutorial && (powerUpCanvasDisplayTimer <= 0.0f || RaceHaltedOrOver()))
    StartSequence("CloseScroller", CloseScroller());

  if (!isInTutorial) {
    SetActiveIf(tankFireButton.get(), isTankActive);
    SetActiveIf(nitroButton.get(), !isTankActive);
  }

  if (carController) NitroTick(time().deltaTime());
}

void NitrosHandler::FixedUpdate() {
  if (Image* quick = powerClickImage.get()) quick->color = isAnyPowerActive || isNoPowerAvaliable ? kGrey : kWhite;
}

void NitrosHandler::PowerKeys() {
  Input& in = input();
  const bool open = PowerInputOpen();

  if (isScrollerOn && in.GetKeyDown(KeyCode::Escape)) PauseCloseScroller();

  if (in.GetKeyDown(KeyCode::Space)) PowerButtonDown();  // it keeps the gates and says why it waits
  if (in.GetKeyUp(KeyCode::Space)) {
    if (open) {
      PowerButtonUp();
    } else {
      isButtonPressed = false;
      buttonPressedTimer = 0.0f;
    }
  }
  // The throws keep their own gates (the same as the buttons').
  if (in.GetKeyDown(KeyCode::U)) ThrowFireBall();
  if (in.GetKeyDown(KeyCode::Y)) ThrowFreezeBall();

  // Left Shift is the nitro button, or the tank's fire button while the car is a tank (each
  // keeps the gates). Letting go always lets go, so a boost never sticks.
  if (in.GetKeyDown(KeyCode::LeftShift)) {
    if (isTankActive)
      TankThrowFireBall();
    else
      UseNitroPowerPressed();
  }
  if (in.GetKeyUp(KeyCode::LeftShift)) UseNitroPowerRelease();

  // The wheel's buttons and turning, while it is open.
  for (std::size_t i = 0; i < std::size(kWheelKeys); ++i) {
    const PowerType kind = kWheelOrder[i];
    if (kind == PowerType::Nitro) {
      if (in.GetKeyDown(kWheelKeys[i]) && open && isScrollerOn) UseNitroPowerPressed();
      if (in.GetKeyUp(kWheelKeys[i])) WheelNitroRelease();
    } else if (in.GetKeyDown(kWheelKeys[i]) && open && isScrollerOn) {
      UseFromWheel(kind);
    }
  }
  if (open && isScrollerOn) {
    if (in.GetKeyDown(KeyCode::Q)) DragMeDown(-1);
    if (in.GetKeyDown(KeyCode::E)) DragMeDown(1);
  }
}

void NitrosHandler::PowerButtonDown() {
  PowerBlock why = InputBlock();
  if (why == PowerBlock::None && !isInTutorial && PlayerRespawning()) why = PowerBlock::Respawning;
  if (!Cleared(why)) return;
  // A timed power holds the button: the press goes on, but its tap uses nothing and its hold
  // opens nothing while the power runs.
  if (isAnyPowerActive) Cleared(PowerBlock::Running);
  // No tutorial handler locks the button in this race.
  isButtonPressed = true;
}

void NitrosHandler::PowerButtonUp() {
  if (!isRaceStarted || !isButtonPressed) return;
  if (buttonPressedTimer <= kHoldToOpen + kHoldSlack && !isAnyPowerActive) UseCurrentPower();
  isButtonPressed = false;
  buttonPressedTimer = 0.0f;
}

void NitrosHandler::PowerButtonUpTutorial() {
  if (!isButtonPressed) return;
  isButtonPressed = false;
  buttonPressedTimer = 0.0f;
  // Without a tutorial handler no freeze lesson is ready, so the release uses nothing.
}

void NitrosHandler::OnButtonPressed() {
  if (isAnyPowerActive) return;
  // Opening the wheel slows the race: never while it is paused or over.
  if (RaceHaltedOrOver() || time().timeScale() <= 0.0f) return;
  StopSequence("CloseScroller");
  SetActiveIf(powerUpScroller.get(), true);
  SetActiveIf(powerUpButton.get(), false);
  SetActiveIf(wheelBackdrop.get(), true);
  powerUpCanvasDisplayTimer = kWheelOpenTime;
  isScrollerOn = true;
  if (!isInTutorial) {
    time().SetTimeScale(kWheelTimeScale);
    time().SetFixedDeltaTime(kWheelTimeScale * kNormalStep);
    wheelSlowedTime_ = true;
  }
  if (AudioSource* music = mainBgSnd.get()) music->pitch = kWheelMusicPitch;
}

void NitrosHandler::OnButtonReleased() {}

void NitrosHandler::PauseCloseScroller() {
  if (isScrollerOn) StartSequence("CloseScroller", CloseScroller());
}

Sequence NitrosHandler::CloseScroller() {
  powerUpCanvasDisplayTimer = 0.0f;
  isScrollerOn = false;
  SetActiveIf(wheelBackdrop.get(), false);  // a press while the panel folds away reaches what is under it
  // The pace comes back only if the wheel set it, and only to undo the wheel's own slow-down: a
  // game paused (time scale 0) since stays paused.
  if (wheelSlowedTime_) {
    wheelSlowedTime_ = false;
    if (time().timeScale() == kWheelTimeScale) time().SetTimeScale(1.0f);
    time().SetFixedDeltaTime(kNormalStep);
  }
  if (AudioSource* music = mainBgSnd.get()) music->pitch = 1.0f;
  co_await WaitForSeconds(kWheelFoldTime);
  SetActiveIf(powerUpScroller.get(), false);
  SetActiveIf(powerUpButton.get(), true);
}

void NitrosHandler::DragMeDown(int _direction) {
  if (isStopped) return;
  if (RadialLayout* wheel = wheelLayout.get()) {
    const float before = wheel->startAngle;
    if (wheel->startAngle >= 360.0f)
      wheel->startAngle = 0.0f;
    else
      wheel->startAngle += kWheelStep * static_cast<float>(_direction);
    if (wheel->startAngle != before) wheel->Arrange();
  }
  powerUpCanvasDisplayTimer = kWheelOpenTime;
}

// --- Rewarded offer ----------------------------------------------------------------------------

void NitrosHandler::ShowADforPower(const std::string&) {}

void NitrosHandler::UserSelectsWatchAd() {
  time().SetTimeScale(1.0f);
  SetActiveIf(watchAdPopup.get(), false);
  PauseCloseScroller();
  // The offer itself is shown by the store's rewarded-offer caller once the race scene has one.
}

void NitrosHandler::CloseAdPopUp() {
  time().SetTimeScale(1.0f);
  SetActiveIf(watchAdPopup.get(), false);
  PauseCloseScroller();
}

void NitrosHandler::RewardUserPower() {
  const PowerKind* granted = nullptr;
  for (const PowerKind& k : kPowerKindTable)
    if (!rewardPowerString.empty() && rewardPowerString == k.rewardString) granted = &k;
  if (!granted) return;
  int& n = CountOf(granted->type);
  n += 1;
  if (granted->type == PowerType::Fireball) log().Debug("FIRE BALL : " + std::to_string(n));
  rewardPowerString.clear();
  SetActiveIf(rewardIcon.get(), true);
  RefreshCountLabels();
  Invoke("HideRewardIcon", 3.0f, [this] { HideRewardIcon(); });
  CurrentPowerDecider(granted->type);
}

void NitrosHandler::HideRewardIcon() { SetActiveIf(rewardIcon.get(), false); }

// --- Nitro -------------------------------------------------------------------------------------

void NitrosHandler::UseNitroPowerPressed() {
  if (!Cleared(UseBlock(PowerType::Nitro, true))) return;
  // A charge of no seconds gives no boost.
  if (!(nitroMaxTime > 0.0f)) return;
  isNitroActive = true;
}

void NitrosHandler::WheelNitroRelease() {
  UseNitroPowerRelease();
  PauseCloseScroller();
}

void NitrosHandler::UseNitroPowerRelease() {
  if (isRaceStarted || isInTutorial) isNitroActive = false;
}

void NitrosHandler::NitroTick(float dt) {
  CarController* car = carController.get();
  if (!car) return;
  // The nitro ramps the car's top speed between normalSpeed and acceleratedSpeed through a
  // modifier of its own. normalSpeed is the car's top speed without the ramp: a power state on
  // the car (a charge, the tank) changes it while it lasts, and the ramp carries on from the
  // state's speed, so a boost is never taken for the car's own speed. Back at normalSpeed the
  // ramp goes.
  if (nitroRamp_ != 0 && !car->HasModifier(nitroRamp_)) nitroRamp_ = 0;
  normalSpeed = car->ValueWithout(CarValue::TopSpeed, nitroRamp_);
  float top = car->MaxSpeed;
  auto setTop = [&](float v) {
    top = v;
    if (v == normalSpeed) {
      if (nitroRamp_ != 0) car->RemoveModifier(nitroRamp_);
      nitroRamp_ = 0;
    } else if (nitroRamp_ != 0) {
      car->SetModifierAmount(nitroRamp_, v);
    } else {
      nitroRamp_ = car->AddModifier(CarValue::TopSpeed, ModifierRule::Override, v, "nitro");
    }
  };
  auto boostEnded = [&] {
    if (!nitroBoosting_) return;
    nitroBoosting_ = false;
    events().Emit("state_end", {{"car", std::int64_t{1}}, {"state", std::string("nitro")}});
  };

  if (isNitroActive) {
    if (nitroActiveTime > 0.0f) {
      if (!nitroBoosting_) {
        nitroBoosting_ = true;
        events().Emit("state_start", {{"car", std::int64_t{1}}, {"state", std::string("nitro")}});
      }
      setTop(math::Lerp(top, acceleratedSpeed, 2.0f * dt));
      nitroActiveTime -= dt;
      car->Btn_AccelerationActivate();
      isNitrosAccelerated = true;
      SetActiveIf(wrapEffect.get(), true);
      if (!NitroSoundPlaying() && !IsSequenceRunning("StartNitrosSound")) StartSequence("StartNitrosSound", StartNitrosSound());
    } else {
      // Spent while still held: the top speed falls back, the accelerator stays down.
      boostEnded();
      if (std::abs(top - normalSpeed) > 0.1f) setTop(math::Lerp(top, normalSpeed, 20.0f * dt));
      car->Btn_AccelerationActivate();
      SetActiveIf(wrapEffect.get(), false);
      if (NitroSoundPlaying()) StopNitrosSound();
    }
    if (Image* gauge = slider.get()) gauge->SetFillAmount(GaugeFraction(*this));
    return;
  }

  // Not held. A spent charge is settled even when the boost never moved the top speed (a nitro
  // adding nothing), and the accelerator the boost held is always let go.
  const bool spent = nitroMaxTime > 0.0f && nitroActiveTime <= 0.0f;
  if (top == normalSpeed && nitroRamp_ != 0) setTop(normalSpeed);  // a state put the ramp at rest
  if (top == normalSpeed && !isNitrosAccelerated && !spent && !nitroBoosting_) return;
  boostEnded();
  if (isNitrosAccelerated) {
    car->Btn_AccelerationDeactivate();
    isNitrosAccelerated = false;
  }
  if (top != normalSpeed) setTop(std::abs(top - normalSpeed) > 0.1f ? math::Lerp(top, normalSpeed, 20.0f * dt) : normalSpeed);
  if (spent) {
    nitroActiveTime = nitroMaxTime;
    if (nitroCount > 0) SpendOne(PowerType::Nitro);
    RefreshCountLabels();
  }
  if (NitroSoundPlaying()) StopNitrosSound();
  SetActiveIf(wrapEffect.get(), false);
  if (Image* gauge = slider.get()) gauge->SetFillAmount(GaugeFraction(*this));
}

Sequence NitrosHandler::StartNitrosSound() {
  AudioSource* start = nitrosStartSnd.get();
  if (start && !start->isPlaying()) start->Play();
  const double wait = start && start->clip ? std::max(0.0, static_cast<double>(start->clip->length) - 0.3) : 0.0;
  co_await WaitForSeconds(wait);
  AudioSource* loop = nitrosLoopSnd.get();
  if (loop && !loop->isPlaying() && isNitroActive) loop->Play();
}

bool NitrosHandler::NitroSoundPlaying() const {
  return (nitrosStartSnd && nitrosStartSnd->isPlaying()) || (nitrosLoopSnd && nitrosLoopSnd->isPlaying());
}

void NitrosHandler::StopNitrosSound() {
  StopSequence("StartNitrosSound");
  for (AudioSource* s : {nitrosStartSnd.get(), nitrosLoopSnd.get()})
    if (s) {
      s->Stop();
      s->volume = 0.5f;
    }
}

}  // namespace game
