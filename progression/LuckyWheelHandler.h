#pragma once
// LuckyWheelHandler: the hub's lucky wheel, eight sectors that a spin turns; where the wheel comes
// to rest under the pointer decides the reward.
//
// Spins. One free spin when more than 23 hours have passed since the last ("FreeSpin"), decided
// when the hub starts; one bonus spin per 24 hours ("AdSpin", the moment it is offered again),
// earned by watching the short bonus card to its end; and up to three spins at 10 diamonds each
// per free-spin period ("TotalSpins", put back to 0 by a hub start that offers the free spin).
// A fourth diamond spin, or one the diamonds do not cover, is refused and greys the diamond
// button out for the rest of the visit. A tap while a spin runs does nothing.
//
// The motion. A spin starts at `speed` degrees a frame, a whole number drawn from 35 to 64 from
// the scene's seeded random source, and the wheel's z angle falls by `speed` every frame while
// the speed drops by 1/60 x min(speed, 10) a frame: 10 a second while faster than 10, then
// exponentially, until it is 0.05 or less. That motion is defined at 60 frames a second, so a
// spin plays the 60 Hz motion back by elapsed game time, interpolated between its frames
// (PlanWheelSpin): a window at 30, 60 or 144 frames a second shows the same turn and stops on the
// same angle. The stop angle goes to the nearest sector centre, angle / 45 rounded to the
// nearest whole number with an exact half going to the even one (22.5 -> 0, 67.5 -> 90,
// 350 -> 360), and from the next frame the wheel eases onto it: 1 - e^(-10 t) of the way after
// t seconds, about frame time x 10 of what is left each frame, the same in time at any rate.
//
// How a spin pays. Where the wheel will rest follows from the start angle and the drawn speed, so
// the spin is decided when it starts: the rest is planned, its sector's reward taken (the random
// power or the lucky car drawn then, after the speed), and the spin's price and its reward are
// credited in one pay-out (RewardLedger) with the spin's own saved write in the same
// transaction: "FreeSpin" = now, "AdSpin" = now + 24 h, or "TotalSpins" + 1 with the 10
// diamonds. The wheel then turns onto the decided angle, and the announcement a second after the
// stop only shows what was credited. A game that ends while the wheel turns has the reward
// already; nothing is lost and nothing is paid twice.
//
// Tick sounds: while the wheel turns, `wheelStart` (the hub's tick) plays whenever it is not
// playing and `soundTimer` has run out, which then restarts at a spacing that grows by
// 0.25 / speed with each tick, so the ticks space out as the wheel slows; `wheelStop` plays at
// the stop.
//
// Saved values: "TotalSpins" outside 0-3 reads as 0 (one log line); an "AdSpin" more than 24 h
// ahead (a damaged save, or a clock put back) reads as now + 24 h, the longest the bonus spin
// ever rests.
//
// Events: "spin" {kind: free|bonus|diamond, angle: the settled angle 0-360, type: 1-8, text: the
// announcement, gold, diamonds: what the spin won (the price is not in them), power: the power
// index won (0 for none), car: the car won (-1 for none)}, right after the pay-out's "credit".
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progression/TreasureHandler.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

class BonusCard;

// One row of the wheel's reward table.
struct WheelReward {
  int type = 0;           // 1-8
  int sprite = 0;         // index into rewardsSprite
  std::string_view text;  // the announcement, shown as it stands
  int gold = 0;
  int diamonds = 0;
  bool car = false;       // the lucky car
  bool power = false;     // a random power
};

// The reward of the sector at `angle` after settling (0, 45, ... 360; any other angle is settled
// first).
const WheelReward& WheelRewardAt(float angle);
// `angle` to the nearest sector centre: angle / 45 to the nearest whole number, an exact half to
// the even one, times 45.
float SettleOnSector(float angle);

// A spin's motion at the reference 60 frames a second, from its start angle and speed.
struct WheelSpinPlan {
  static constexpr double kFrameRate = 60.0;  // frames a second the motion is defined at

  float startAngle = 0.0f;
  float startSpeed = 0.0f;
  std::vector<double> turned;  // degrees turned after n frames; turned[0] = 0
  std::vector<float> speeds;   // the speed after n frames; speeds[0] = startSpeed
  float restAngle = 0.0f;      // the wheel's z where it stops, in [0, 360)
  float settledAngle = 0.0f;   // restAngle on its sector's centre, 0-360

  int frames() const { return turned.empty() ? 0 : static_cast<int>(turned.size()) - 1; }
  double seconds() const { return frames() / kFrameRate; }
  // The wheel's z angle (in [0, 360)) and speed `t` seconds into the spin, between the frames;
  // the rest from seconds() on.
  float AngleAt(double t) const;
  float SpeedAt(double t) const;
};

// Runs the motion above frame by frame at 60 frames a second until the speed is 0.05 or less. A start speed of 0.05 or less stops after one frame.
WheelSpinPlan PlanWheelSpin(float startAngle, float startSpeed);

// What a spin decided when it started, as it was credited.
struct WheelSpin {
  float angle = 0.0f;  // the settled angle, 0-360
  int type = 0;        // 1-8
  int gold = 0;        // won (the price is not in it)
  int diamonds = 0;
  int power = 0;       // power index won, 0 for none
  int car = -1;        // car won, -1 for none
};

class LuckyWheelHandler : public platform::Component {
 public:
  enum class SpinKind { Free, Bonus, Diamond };

  platform::Ref<platform::GameObject> spinWheel;    // turns about its z axis
  std::vector<RewardSprite> rewardsSprite;          // seven, by WheelReward::sprite
  platform::Ref<platform::Image> rewardImage;
  platform::Ref<platform::Text> rewardText;
  platform::Ref<platform::GameObject> rewardCanvas;  // the announcement
  platform::Ref<platform::GameObject> freeSpinButton;
  platform::Ref<platform::GameObject> otherButtons;  // the bonus and diamond spin buttons
  platform::Ref<platform::Button> adButton;
  platform::Ref<platform::Text> adButtonTimerText;
  bool isSpinned = false;  // a spin runs or its announcement is due
  int rewardType = 0;      // 1-8
  float wheelRotateTimer = 5.0f;  // counts down while the wheel turns; nothing depends on it
  bool isWheelRotated = false;
  float speed = 0.0f;      // degrees a reference frame
  float yy = 0.0f;         // not used
  bool isOffsetting = false;
  float offsetAngle = 0.0f;
  int diamondSpinCost = 10;
  bool isAdSpinAvaliable = false;
  platform::DateTime adTime;
  float soundTimer = 0.0f;
  float constantSoundTimer = 0.001f;
  platform::Ref<BonusCard> rewardAdCaller;  // the bonus card in place of the advertisement
  // The cars the wheel can grant.
  std::vector<int> carChestIndexes{8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                   24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 38, 39, 40, 44,
                                   45, 48, 52, 53, 91, 92, 93, 94, 95, 58, 59, 60, 81, 72, 67};
  std::vector<int> luckyCarIndex;  // the shortlist of the last car draw
  int totalSpins = 0;
  platform::Ref<platform::Button> diamondButton;

  // Ours: the mark drawn on rewardImage, and the announcement's button that closes it.
  platform::Ref<platform::Text> rewardMarkText;
  platform::Ref<platform::GameObject> rewardCloseButton;

  // The buttons.
  void FreeSpin();
  void DiamondSpin();
  // Shows the bonus card; AdSpin when its countdown ends.
  void CallAdSpin();
  void AdSpin();
  // A spin without conditions or price (reported as a free one).
  void RotateWheel();
  void CloseRewardCanvas();
  // Sets rewardType, the announcement's picture and text from the table, and shows the
  // announcement a second later. It grants nothing: the spin paid when it started.
  void CalculateReward(float _angle);
  // Draws a power index 1-7 (fire ball, freeze ball, nitro, slow-down, bull, horse, tank).
  int GetPowerRandom();
  // Draws a car of carChestIndexes that the player does not own (a shortlist of up to five
  // distinct candidates, one of them picked: uniform over all candidates); -1 when every one is
  // owned.
  int LuckyCarChest();

  // The free spin is on offer in this visit.
  bool freeSpinOffered() const { return freeSpinOffered_; }
  // The wheel's z angle, as the handler turns it.
  float wheelAngle() const { return angle_; }
  // The motion of the last spin and what it decided.
  const WheelSpinPlan& lastPlan() const { return plan_; }
  const WheelSpin& lastSpin() const { return last_; }

  // "wait hh:mm:ss" for `remaining` (hours counted whole, past 24 if need be).
  static std::string WaitText(platform::TimeSpan remaining);

 protected:
  void Start() override;
  void Update() override;

 private:
  // Decides the spin, credits it with its price (none unless `priced`) and starts the wheel.
  void Spin(SpinKind kind, bool priced = true);
  // A spin that takes the free spin's place: the free button gives way to the others, which
  // take the focus.
  void SpinInPlaceOfTheFreeOne(SpinKind kind);
  void Turn(float dt);
  void Settle(float dt);
  void RefreshAdButton();
  void ShowReward();
  void ApplyAngle();

  WheelSpinPlan plan_;
  WheelSpin last_;
  double elapsed_ = 0.0;  // seconds into the spin
  float angle_ = 0.0f;    // the wheel's z, degrees
  bool freeSpinOffered_ = false;
};

}  // namespace game
