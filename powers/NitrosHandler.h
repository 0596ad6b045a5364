#pragma once
// NitrosHandler: the race's power controls, one per race scene.
//
// It owns the player's stock of the ten power kinds (loaded from the count keys when the race
// scene starts, written back at each use), shows the counts on the power wheel, keeps one power
// current on the quick power button, dispatches a tap on that button to the current power's use
// operation and opens the wheel on a long press (the race slows to 0.2 while the wheel is open),
// adds powers that are picked up or granted, and runs the nitro boost with its own button and
// gauge. It also carries the race music and the power sounds.
//
// The class is spread over three files: NitrosHandler.cpp (stock, quick button, wheel, nitro,
// keys, rewarded offer), NitrosAttacks.cpp (fire ball, freeze ball, thunder, the tank's cannon)
// and NitrosAllies.cpp (bull, horse, tank, police, the agent's car, the child).
//
// A spent power's wheel slot (none left) is drawn grey; with the colour-safe palette (the player's
// choice) it also wears its strike mark (`powerSpentMarks`), so it does not tell by tint alone.
//
// Keys on the desktop go through the same gates as the on-screen buttons: nothing before the race
// has started (6 s after the race scene loads, when StartRace runs), while the race is paused or
// after the player's car has finished. A press that a gate refuses (other than the pause's) says
// why on the HUD's power notice (PowerNotice): the seconds until the powers open, another power
// running, the car being put back on the road, none of that kind left, the race over.
//   Space (hold)   the quick power button: a tap uses the current power, a hold opens the wheel
//   U, Y           throw a fire ball, a freeze ball
//   Left Shift     the nitro button (hold); while the car is a tank, the tank's fire button
//   1 ... 9, 0     while the wheel is open: its ten buttons, in the wheel's order
//   Q, E           while the wheel is open: turn it
//   Escape         while the wheel is open: close it, nothing used (a press outside the wheel's
//                  ring does the same); while it is closed the key is left to others
#include <array>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Math.h"
#include "platform/sequence/Sequence.h"
#include "powers/PowerNotice.h"
#include "powers/PowerPickUp.h"
#include "race/CarPowerLooks.h"

namespace platform {
class Image;
class Text;
class Button;
class RadialLayout;
}  // namespace platform

namespace game {

class CarController;
class Game_Manager;
class JohnWickHandler;
class RewardAdCaller;

class NitrosHandler : public platform::Component, public CarPowerLooks {
 public:
  using PowerType = PowerPickUp::PowerType;

  platform::Ref<CarController> carController;
  bool isNitroActive = false;
  float nitroActiveTime = 0.0f;
  float nitroExtraSpeed = 0.0f;
  platform::Ref<platform::Image> slider;
  float normalSpeed = 0.0f;
  float acceleratedSpeed = 0.0f;
  platform::TemplateRef grenadeFreeze;
  platform::TemplateRef grenadeFire;
  platform::Vector2 multiplier{2.5f, 1.0f};
  platform::Vector2 maxMultiplier{10.0f, 4.0f};
  bool isIceBallThrown = false;
  std::array<platform::Ref<platform::GameObject>, 4> wheelsModel;
  platform::Ref<platform::GameObject> bodyParent;
  platform::Ref<platform::GameObject> carBody;
  platform::Ref<platform::GameObject> spwanedAnimal;
  bool isAnimalSpiritActive = false;
  float nitroTimer = 0.0f;
  // Count labels of the wheel, in the wheel's order.
  platform::Ref<platform::Text> fireballCountText;
  platform::Ref<platform::Text> freezeBallCountText;
  platform::Ref<platform::Text> nitroCountText;
  platform::Ref<platform::Text> tornedoCountText;
  platform::Ref<platform::Text> callJWCountText;
  platform::Ref<platform::Text> callPoliceCountText;
  platform::Ref<platform::Text> callKidCountText;
  platform::Ref<platform::Text> bullSummonCountText;
  platform::Ref<platform::Text> horseSummonCountText;
  platform::Ref<platform::Text> tankSummonCountText;
  // Counts, same order.
  int fireballCount = 0;
  int freezeBallCount = 0;
  int nitroCount = 0;
  int tornedoCount = 0;
  int callJWCount = 0;
  int callPoliceCount = 0;
  int callKidCount = 0;
  int bullSummonCount = 0;
  int horseSummonCount = 0;
  int tankSummonCount = 0;
  bool isFireballPressed = false;
  platform::Ref<JohnWickHandler> johnWickHandler;
  platform::TemplateRef invisibleSphere;
  platform::TemplateRef bullTemplate;
  platform::TemplateRef horseTemplate;
  platform::TemplateRef thorEffect;
  platform::TemplateRef tankModel;
  platform::Ref<platform::GameObject> powerUpScroller;
  platform::Ref<platform::GameObject> powerUpButton;
  std::array<platform::Ref<platform::Image>, 10> powerUIImages;
  std::array<platform::Ref<platform::GameObject>, 10> powerSpentMarks;  // by wheel image, like the icons
  float powerUpCanvasDisplayTimer = 0.0f;
  bool isScrollerOn = false;
  bool isAnyPowerActive = false;
  bool isKidActive = false;
  float buttonPressedTimer = 0.0f;
  bool isButtonPressed = false;
  PowerType currentPowerType = PowerType::Fireball;
  platform::Ref<platform::Image> powerClickImage;
  bool isTankActive = false;
  platform::Ref<platform::GameObject> tankFireButton;
  platform::Ref<platform::GameObject> nitroButton;
  std::string rewardPowerString;
  platform::Ref<RewardAdCaller> rewardAdCaller;
  platform::Ref<platform::GameObject> rewardIcon;
  bool isInTutorial = false;
  bool isQuickOpenClosed = false;
  std::string powerAdString = "x0";
  platform::Ref<platform::GameObject> wrapEffect;
  platform::Ref<platform::AudioSource> mainBgSnd;
  platform::Ref<platform::AudioSource> nitrosStartSnd;
  platform::Ref<platform::AudioSource> nitrosLoopSnd;
  platform::Ref<platform::AudioSource> horseStartSnd;
  platform::Ref<platform::AudioSource> horseLoopSnd;
  platform::Ref<platform::AudioSource> bullStartSnd;
  platform::Ref<platform::AudioSource> bullLoopSnd;
  platform::Ref<platform::AudioSource> johnwickSnd;
  float nitroMaxTime = 0.0f;
  bool isRaceStarted = false;
  platform::Ref<platform::Button> nitroBtn;
  platform::Ref<platform::Button> powerWheel;
  bool isNitrosAccelerated = false;
  bool isNoPowerAvaliable = false;
  platform::Ref<platform::GameObject> watchAdPopup;

  // The wheel (a radial layout of the power buttons) and its two added fields.
  platform::Ref<platform::RadialLayout> wheelLayout;
  bool isStopped = false;
  // What lies around the open wheel and takes the presses outside its ring (shown only while
  // the wheel is open): a press on it closes the wheel, nothing used.
  platform::Ref<platform::GameObject> wheelBackdrop;
  // The line over the quick button that says why a press did nothing.
  platform::Ref<PowerNotice> powerNotice;

  // --- Set-up and stock (NitrosHandler.cpp) ------------------------------------------------
  void StartRace();
  void ResetAllPowerToZero();
  void CurrentPowerDecider(PowerType _power);
  void AddPower(PowerType _power, int _count);
  // The count of a kind, and its label on the wheel (null when the wheel has none).
  int& CountOf(PowerType _power);
  int CountOf(PowerType _power) const;
  platform::Text* LabelOf(PowerType _power) const;
  // The field that holds a kind's count label.
  platform::Ref<platform::Text>& CountTextOf(PowerType _power);
  void RefreshCountLabels();
  // The common ending of every use: the count goes down by one (never below 0) and is written to
  // its key, the labels refresh, the wheel closes and the quick button keeps this kind while any
  // is left. The race's event stream gets a "power" event.
  void UseEnding(PowerType _power);
  // Whether the player's car is being put back on the road (powers wait for it).
  bool PlayerRespawning() const;
  // What stands in the way of any press of the power controls now, in this order: the race
  // paused or held (Silent), the powers not open yet, the race over for the player.
  PowerBlock InputBlock() const;
  // What stands in the way of a use of `kind`: InputBlock, then the player's car being put back
  // on the road (in the tutorial, with `tutorialIgnoresRespawn`, not), then none of it left.
  PowerBlock UseBlock(PowerType _power, bool tutorialIgnoresRespawn = false) const;
  // Whether a use of `kind` may go ahead (UseBlock finds nothing in the way).
  bool MayUse(PowerType _power, bool tutorialIgnoresRespawn = false) const;
  // Whether `why` lets a press go ahead (it is None); when it does not, the power notice says why.
  bool Cleared(PowerBlock why);
  // Seconds after the race scene loads that the powers open (StartRace runs then).
  static constexpr float kPowersOpenAfter = 6.0f;
  // The seconds a power lasts, from its duration key.
  int PowerTime(PowerType _power) const;

  // --- Quick power button and wheel (NitrosHandler.cpp) ------------------------------------
  void PowerButtonDown();
  void PowerButtonUp();
  void PowerButtonUpTutorial();
  void UseCurrentPower();
  void OnButtonPressed();
  void OnButtonReleased();
  // Closes the open wheel without using anything: the race's pace and the music come back, the
  // quick button keeps its power (the pause, Escape, a press outside the wheel).
  void PauseCloseScroller();
  void DeactivatePower();
  // The wheel's own buttons (and the keys 1 ... 0 while it is open) use a kind directly.
  void UseFromWheel(PowerType _power);
  void DragMeDown(int _direction);
  void RewardUserPower();
  void ShowADforPower(const std::string& _powerName);
  void UserSelectsWatchAd();
  void CloseAdPopUp();
  void HideRewardIcon();
  void JWVideoBtnHide() {}
  void SkipVideo() {}
  void ShowVideoBtn() {}
  // Whether the player's power keys and buttons may act now: the race has started, it is not
  // paused and the player's car has not finished.
  bool PowerInputOpen() const;

  // --- Nitro (NitrosHandler.cpp) ------------------------------------------------------------
  void UseNitroPowerPressed();
  void UseNitroPowerRelease();
  // The wheel's nitro button let go: the boost stops and the wheel closes, as after any use.
  void WheelNitroRelease();
  void StopNitrosSound();

  // --- Attacks (NitrosAttacks.cpp) ----------------------------------------------------------
  void ThrowFireBall();
  void ThrowFreezeBall();
  void ThorsAttack();
  void TankThrowFireBall();
  void StartThrowFireBall();

  // --- Transforms and allies (NitrosAllies.cpp) ---------------------------------------------
  void ActivateBullPower();
  void ActivateHorsePower();
  void ActivateTank();
  void CallPolice();
  void CallJohnWick();
  void ActivateCallTheKid();
  void DeactivateKid();

  // --- What the car's power states borrow (CarPowerLooks) -------------------------------------
  const platform::TemplateRef& ChargeModel(bool bull) const override { return bull ? bullTemplate : horseTemplate; }
  const platform::TemplateRef& BurstEffect() const override { return thorEffect; }
  const platform::TemplateRef& ChargeHitSphere() const override { return invisibleSphere; }
  platform::AudioSource* RaceMusic() const override { return mainBgSnd.get(); }
  platform::AudioSource* ChargeSound(bool bull, bool loop) const override {
    return (bull ? (loop ? bullLoopSnd : bullStartSnd) : (loop ? horseLoopSnd : horseStartSnd)).get();
  }
  void OnTankEnded() override { isTankActive = false; }

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void DelayStart();
  // The race manager of the scene (found once), and whether it holds the race or the player's car
  // has finished: the controls close then, and nothing may keep the race slowed.
  Game_Manager* Manager() const;
  bool RaceHaltedOrOver() const;
  // One of a kind spent: the count down by one (never below 0), written to its key, and a
  // "power" event.
  void SpendOne(PowerType _power);
  bool NitroSoundPlaying() const;
  mutable platform::Ref<Game_Manager> gameManager_;
  // Finds the scene's allies (the agent's car handler) when the race scene starts.
  void BindAllies();
  platform::Sequence CloseScroller();
  platform::Sequence StartNitrosSound();
  void NitroTick(float dt);
  void PowerKeys();
  // The game time the powers open at (for the notice's countdown).
  double powersOpenAt_ = 0.0;
  // Whether the open wheel slowed the race (and so "CloseScroller" must set the pace back).
  bool wheelSlowedTime_ = false;
  // Whether the nitro is boosting now (for the "nitro" state in the race's event stream).
  bool nitroBoosting_ = false;
  // The nitro's ramp of the player's top speed (a modifier of the car), 0 while there is none.
  int nitroRamp_ = 0;
};

}  // namespace game
