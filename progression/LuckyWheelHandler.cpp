/*
 * Runs a prize wheel whose whole spin is worked out before it moves. Spin draws a speed,
 * PlanWheelSpin simulates the motion into tables, and the settled angle picks the reward, which is
 * credited at once together with the spin's price. Update then plays the plan back: Turn follows
 * the tables to the rest angle, Settle eases the wheel onto its sector, and CalculateReward fills
 * in the result that ShowReward opens a second later. isSpinned is set by Spin and cleared by
 * ShowReward, and the button handlers refuse a new spin in between.
 */
#include "progression/LuckyWheelHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/BonusCard.h"
#include "progression/MenuFocus.h"
#include "progression/RewardLedger.h"
#include "progression/ShowIf.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"
#include "saves/Saturating.h"
#include "saves/SaveStore.h"
#include "saves/SavedIndex.h"

using namespace platform;

namespace game {

namespace {

constexpr double kStopSpeed = 0.05;       // degrees a frame: the wheel stands still from here
constexpr double kLinearDrop = 10.0;      // the speed's fall per second while faster than this
constexpr int kMaxFrames = 100000;        // a bound for speeds no spin draws (about 28 minutes)
constexpr float kSettleRate = 10.0f;      // per second: how fast the wheel eases onto its sector
constexpr float kSettleSnap = 0.001f;     // degrees: close enough to stand on the sector exactly
constexpr int kMaxDiamondSpins = 3;       // per free-spin period
const TimeSpan kFreeSpinWait = TimeSpan::FromHours(23);
const TimeSpan kBonusSpinRest = TimeSpan::FromHours(24);

// The reward table, by sector (settled angle / 45).
const WheelReward kRewards[8] = {
    {1, 0, "+100 Gold Coins", 100, 0, false, false},
    {2, 1, "+5 diamond", 0, 5, false, false},
    {3, 2, "+New Car Unlocked", 0, 0, true, false},
    {4, 3, "+1 Powerup", 0, 0, false, true},
    {5, 4, "+1000 Gold Coins", 1000, 0, false, false},
    {6, 5, "+10 Diamonds", 0, 10, false, false},
    {7, 6, "Better Luck Next Time!", 0, 0, false, false},
    {8, 3, "+1 Powerup", 0, 0, false, true},
};

// fmod keeps the sign, so -30 gives -30 and then 330. A tiny negative value plus 360 can round to
// 360 itself, which the last line turns into 0.
double Wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

// In [0, 360) as a float: a double just under 360 would round up to 360.
float Wrap360f(double degrees) {
  const float f = static_cast<float>(Wrap360(degrees));
  return f >= 360.0f ? 0.0f : f;
}

// The signed turn from `from` to `to`, the short way round, in (-180, 180].
float ShortTurn(float from, float to) {
  // From 350 to 0 the wrapped difference is 10, a turn of +10. From 10 to 0 it is 350, which
  // becomes -10.
  float d = static_cast<float>(Wrap360(static_cast<double>(to) - from));
  return d > 180.0f ? d - 360.0f : d;
}

// The member pointer chooses the sound. The result is null without a sound manager or when that
// sound is unset, so callers test it.
AudioSource* WheelSound(Ref<AudioSource> SoundManager::*which) {
  SoundManager* sm = SoundManager::Instance.get();
  return sm ? (sm->*which).get() : nullptr;
}

const char* KindName(LuckyWheelHandler::SpinKind kind) {
  switch (kind) {
    case LuckyWheelHandler::SpinKind::Bonus: return "bonus";
    case LuckyWheelHandler::SpinKind::Diamond: return "diamond";
    case LuckyWheelHandler::SpinKind::Free: break;
  }
  return "free";
}

}  // namespace

// ---- The table and the motion -------------------------------------------------------------

float SettleOnSector(float angle) {
  // Rounds to the nearest multiple of 45, a tie going to the even sector: 22.5 gives 0 and 67.5
  // gives 90. The result is not wrapped, so 350 gives 360.
  const double q = static_cast<double>(angle) / 45.0;
  double n = std::floor(q);
  const double part = q - n;
  if (part > 0.5 || (part == 0.5 && std::fmod(n, 2.0) != 0.0)) n += 1.0;
  return static_cast<float>(n * 45.0);
}

const WheelReward& WheelRewardAt(float angle) {
  // Folding by 8 makes 360 the same sector as 0. An angle of 100 settles on 90, sector 2, and so
  // takes the third row of the table.
  const double sector = std::fmod(static_cast<double>(SettleOnSector(angle)) / 45.0, 8.0);
  const int k = static_cast<int>(sector < 0.0 ? sector + 8.0 : sector);
  return kRewards[k >= 0 && k < 8 ? k : 0];
}

// Simulates the spin in fixed steps, so the outcome depends on the start angle and speed and not
// on how fast the game draws. The loop body runs at least once, so even a zero speed gives a plan
// with one frame. `turned` is left unwrapped, so that interpolating between two entries never
// jumps across 360.
WheelSpinPlan PlanWheelSpin(float startAngle, float startSpeed) {
  WheelSpinPlan p;
  p.startAngle = std::isfinite(startAngle) ? Wrap360f(startAngle) : 0.0f;
  p.startSpeed = std::isfinite(startSpeed) ? startSpeed : 0.0f;
  const double dt = 1.0 / WheelSpinPlan::kFrameRate;
  double s = p.startSpeed;
  double turned = 0.0;
  p.turned.push_back(0.0);
  p.speeds.push_back(static_cast<float>(s));
  // Each frame: turn by the speed, then slow down, then stop once slow enough.
  do {
    turned += s;
    // Above 10 the speed falls by 10 per second; below that it falls by its own size per second, a
    // smooth fade. From 40 it takes 3 s to reach 10, then a little over 5 s more to reach the stop
    // speed.
    s -= dt * std::min(s, kLinearDrop);
    p.turned.push_back(turned);
    p.speeds.push_back(static_cast<float>(s));
  } while (s > kStopSpeed && p.frames() < kMaxFrames);
  // The wheel turns towards smaller angles, hence the subtraction.
  p.restAngle = Wrap360f(static_cast<double>(p.startAngle) - turned);
  p.settledAngle = SettleOnSector(p.restAngle);
  return p;
}

float WheelSpinPlan::AngleAt(double t) const {
  const int n = frames();
  if (n == 0 || t <= 0.0) return startAngle;
  const double f = t * kFrameRate;
  // At or past the end the exact rest angle is returned, and below it entry i + 1 still exists. A
  // position of 2.5 frames lies halfway between entries 2 and 3.
  if (f >= n) return restAngle;
  const auto i = static_cast<std::size_t>(f);
  const double part = f - static_cast<double>(i);
  return Wrap360f(static_cast<double>(startAngle) - (turned[i] + (turned[i + 1] - turned[i]) * part));
}

float WheelSpinPlan::SpeedAt(double t) const {
  const int n = frames();
  if (n == 0 || t <= 0.0) return startSpeed;
  const double f = t * kFrameRate;
  if (f >= n) return speeds.back();
  const auto i = static_cast<std::size_t>(f);
  const double part = f - static_cast<double>(i);
  return static_cast<float>(speeds[i] + (speeds[i + 1] - speeds[i]) * part);
}

// ---- The wheel --------------------------------------------------------------------------------

std::string LuckyWheelHandler::WaitText(TimeSpan remaining) {
  const std::int64_t ticks = remaining.Ticks() < 0 ? 0 : remaining.Ticks();
  // Whole hours of the full span, not the hour of a day, so a wait of exactly one day reads
  // 24:00:00.
  const long long hours = ticks / TimeSpan::TicksPerHour;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", hours, remaining.Minutes() < 0 ? 0 : remaining.Minutes(),
                remaining.Seconds() < 0 ? 0 : remaining.Seconds());
  return LocalizationManager::LocalizeWord("Store_Menu", "wait") + " " + buf;
}

void LuckyWheelHandler::Start() {
  SaveStore& save = SaveStore::Of(engine());
  const DateTime now = save.Now();
  const DateTime last = save.Load(keys::FreeSpin, keys::FreeSpinDefault);
  adTime = save.Load(keys::AdSpin, keys::AdSpinDefault);
  // A bonus spin sets this time one day ahead at most, so a later one cannot be a normal wait.
  // Without the cut the button would stay off until that far time.
  if (adTime - now > kBonusSpinRest) {
    log().Warn("Saved \"AdSpin\" is more than a day ahead; the bonus spin rests a day from now");
    adTime = now + kBonusSpinRest;
  }
  // The bound is one above the maximum, so that a saved 3, all diamond spins used, still counts as
  // valid.
  totalSpins = ReadIndex(save, keys::TotalSpins, keys::TotalSpinsDefault, kMaxDiamondSpins + 1, log());
  // Decided here once, so a wheel left open does not gain the free spin as time passes. At exactly
  // 23 hours it is not yet offered.
  freeSpinOffered_ = now - last > kFreeSpinWait;
  if (freeSpinOffered_) {
    totalSpins = 0;
    save.Save(keys::TotalSpins, 0);
  }
  SetActiveIf(freeSpinButton, freeSpinOffered_);
  SetActiveIf(otherButtons, !freeSpinOffered_);
  // Must follow the switching of otherButtons, because the refresh does nothing while they are
  // hidden.
  RefreshAdButton();
}

void LuckyWheelHandler::FreeSpin() {
  if (isSpinned || !freeSpinOffered_) return;
  SpinInPlaceOfTheFreeOne(SpinKind::Free);
}

// The order matters: the other buttons are shown before RefreshAdButton, which skips hidden ones,
// and Spin runs before it too, so that a bonus spin's new rest time shows at once.
void LuckyWheelHandler::SpinInPlaceOfTheFreeOne(SpinKind kind) {
  freeSpinOffered_ = false;
  SetActiveIf(freeSpinButton, false);
  SetActiveIf(otherButtons, true);
  Spin(kind);
  RefreshAdButton();
  FocusFirstButton(scene(), otherButtons.get());
}

void LuckyWheelHandler::DiamondSpin() {
  if (isSpinned) return;
  // Spin takes the price without looking at the balance or the count, so both are tested here. A
  // refused press also greys the button out.
  if (ledger::DiamondBalance(engine()) < diamondSpinCost || totalSpins >= kMaxDiamondSpins) {
    if (Button* b = diamondButton.get()) b->interactable = false;
    return;
  }
  Spin(SpinKind::Diamond);
}

void LuckyWheelHandler::CallAdSpin() {
  if (isSpinned || !isAdSpinAvaliable) return;
  BonusCard* card = rewardAdCaller.get();
  if (!card) return;
  // The card calls back later, perhaps after the wheel is gone, so both callbacks go through a
  // Ref. The first spins; the second just returns the selection to the buttons.
  const Ref<LuckyWheelHandler> self = this;
  card->Show(
      [self] {
        if (LuckyWheelHandler* w = self.get()) w->AdSpin();
      },
      [self] {
        if (LuckyWheelHandler* w = self.get()) FocusFirstButton(w->scene(), w->otherButtons.get());
      });
}

void LuckyWheelHandler::AdSpin() {
  // Tested again, because time has passed between the card's opening and this call.
  if (isSpinned || !isAdSpinAvaliable) return;
  SpinInPlaceOfTheFreeOne(SpinKind::Bonus);
}

void LuckyWheelHandler::RotateWheel() {
  Spin(SpinKind::Free, false);
}

// With `priced` false the reward is still credited, but no diamonds are taken and neither a time
// nor the spin count is saved.
void LuckyWheelHandler::Spin(SpinKind kind, bool priced) {
  SaveStore& save = SaveStore::Of(engine());
  const DateTime now = save.Now();
  // Stops an easing still under way from an earlier spin, which would pull against the new turn.
  isOffsetting = false;
  isWheelRotated = true;
  speed = static_cast<float>(random().Range(35, 65));
  isSpinned = true;
  // A result still waiting from an earlier spin would otherwise open during this one and clear
  // isSpinned.
  CancelInvoke("ShowReward");
  // The spin starts where the wheel stands.
  if (const GameObject* wheel = spinWheel.get()) angle_ = Wrap360f(wheel->transform().localEulerAngles().z);
  plan_ = PlanWheelSpin(angle_, speed);
  elapsed_ = 0.0;

  // Where it will rest decides the reward; the power or the car is drawn now too.
  const WheelReward& reward = WheelRewardAt(plan_.settledAngle);
  Payout p;
  p.gold = reward.gold;
  p.diamonds = reward.diamonds;
  p.power = reward.power ? GetPowerRandom() : 0;
  // -1 means no car, either because the sector gives none or because LuckyCarChest found no
  // candidate.
  const int car = reward.car ? LuckyCarChest() : -1;
  if (car >= 0) p.cars.push_back(car);
  std::function<void(SaveStore&)> alsoInSave;
  if (priced) {
    switch (kind) {
      case SpinKind::Free: alsoInSave = [now](SaveStore& s) { s.Save(keys::FreeSpin, now); }; break;
      case SpinKind::Bonus:
        adTime = now + kBonusSpinRest;
        // The time is captured by value, so the callback does not depend on the handler; the
        // diamond count below is captured the same way.
        alsoInSave = [when = adTime](SaveStore& s) { s.Save(keys::AdSpin, when); };
        break;
      case SpinKind::Diamond:
        // Price and prize become one amount: with a cost of 8, the +5 sector pays -3. last_ and
        // the event keep the prize itself, 5.
        p.diamonds = SaturatingAdd(p.diamonds, -diamondSpinCost);
        totalSpins = SaturatingAdd(totalSpins, 1);
        alsoInSave = [n = totalSpins](SaveStore& s) { s.Save(keys::TotalSpins, n); };
        break;
    }
  }
  ledger::Credit(engine(), p, alsoInSave);
  last_ = WheelSpin{plan_.settledAngle, reward.type, reward.gold, reward.diamonds, p.power, car};
  events().Emit("spin", {{"kind", std::string(KindName(kind))},
                         {"angle", static_cast<std::int64_t>(std::lround(last_.angle))},
                         {"type", std::int64_t{last_.type}},
                         {"text", std::string(reward.text)},
                         {"gold", std::int64_t{last_.gold}},
                         {"diamonds", std::int64_t{last_.diamonds}},
                         {"power", std::int64_t{last_.power}},
                         {"car", std::int64_t{last_.car}}});
}

void LuckyWheelHandler::Update() {
  const float dt = time().deltaTime();
  // The easing onto the sector starts the frame after the stop, which shows where it stopped.
  if (isOffsetting) Settle(dt);
  if (isWheelRotated) Turn(dt);
  RefreshAdButton();
}

void LuckyWheelHandler::Turn(float dt) {
  AudioSource* tick = WheelSound(&SoundManager::wheelStart);
  // The gap between ticks grows by 0.25 / speed with each tick: 0.005 s at speed 50, 0.5 s at
  // speed 0.5. The lower limit on the speed keeps the division from blowing up near the stop.
  if (soundTimer <= 0.0f && !(tick && tick->isPlaying())) {
    if (tick) tick->Play();
    constantSoundTimer += 0.25f / std::max(speed, static_cast<float>(kStopSpeed));
    soundTimer = constantSoundTimer;
  }
  wheelRotateTimer -= dt;
  elapsed_ += dt;
  // The angle is read from the plan by elapsed time and not summed per frame, so uneven frames
  // cannot change where the wheel stops.
  angle_ = plan_.AngleAt(elapsed_);
  speed = plan_.SpeedAt(elapsed_);
  ApplyAngle();
  if (soundTimer > 0.0f) soundTimer -= dt;
  if (elapsed_ < plan_.seconds()) return;
  if (tick && tick->isPlaying()) tick->Stop();
  if (AudioSource* stop = WheelSound(&SoundManager::wheelStop)) stop->Play();
  isWheelRotated = false;
  // The same angle chose the reward in Spin, so the result shown matches what was credited.
  offsetAngle = plan_.settledAngle;
  isOffsetting = true;
  CalculateReward(offsetAngle);
}

// Nothing here ends the easing: once on the sector the wheel is held there until the next Spin
// clears isOffsetting.
void LuckyWheelHandler::Settle(float dt) {
  const float turn = ShortTurn(angle_, offsetAngle);
  // The exponential makes the easing independent of the frame rate: one step of 0.1 s leaves 37%
  // of the turn, and so do two steps of 0.05 s.
  const float k = 1.0f - std::exp(-kSettleRate * dt);
  angle_ = std::fabs(turn) * (1.0f - k) < kSettleSnap ? Wrap360f(offsetAngle) : Wrap360f(angle_ + turn * k);
  ApplyAngle();
}

void LuckyWheelHandler::ApplyAngle() {
  GameObject* wheel = spinWheel.get();
  if (!wheel) return;
  const Vector3 e = wheel->transform().localEulerAngles();
  // While easing, the x and y tilt is set to zero; during the turn both are kept as they are.
  wheel->transform().SetLocalEulerAngles(Vector3(isOffsetting ? 0.0f : e.x, isOffsetting ? 0.0f : e.y, angle_));
}

void LuckyWheelHandler::RefreshAdButton() {
  const GameObject* others = otherButtons.get();
  // While the other buttons are hidden, isAdSpinAvaliable keeps its last value.
  if (!others || !others->activeSelf()) return;
  const TimeSpan remaining = adTime - SaveStore::Of(engine()).Now();
  isAdSpinAvaliable = remaining <= TimeSpan(0);
  if (Button* b = adButton.get()) b->interactable = isAdSpinAvaliable;
  if (Text* t = adButtonTimerText.get()) t->text = isAdSpinAvaliable ? std::string() : WaitText(remaining);
}

void LuckyWheelHandler::CalculateReward(float _angle) {
  const WheelReward& r = WheelRewardAt(_angle);
  rewardType = r.type;
  // A sprite number outside the list, negative ones included, gives no picture: the image stays as
  // it was and the mark is emptied.
  const RewardSprite* picture =
      static_cast<std::size_t>(r.sprite) < rewardsSprite.size() ? &rewardsSprite[static_cast<std::size_t>(r.sprite)] : nullptr;
  if (Image* image = rewardImage.get(); image && picture) {
    image->sprite = picture->sprite;
    image->color = picture->color;
  }
  if (Text* mark = rewardMarkText.get()) mark->text = picture ? picture->mark : std::string();
  if (Text* text = rewardText.get()) text->text = std::string(r.text);
  const Ref<LuckyWheelHandler> self = this;
  // The name must match the one Spin cancels.
  Invoke("ShowReward", 1.0f, [self] {
    if (LuckyWheelHandler* w = self.get()) w->ShowReward();
  });
}

void LuckyWheelHandler::ShowReward() {
  SetActiveIf(rewardCanvas, true);
  // The canvas can be switched on under a hidden parent; the selection moves only when it is
  // really in view.
  if (GameObject* canvas = rewardCanvas.get(); canvas && canvas->activeInHierarchy())
    FocusFirstButton(scene(), rewardCloseButton ? rewardCloseButton.get() : canvas);
  // The reward itself was credited when the spin started.
  isSpinned = false;
  // Resets the tick timers, so the next spin ticks on its first frame and starts again with short
  // gaps.
  wheelRotateTimer = 5.0f;
  soundTimer = 0.0f;
  constantSoundTimer = 0.001f;
  if (AudioSource* tick = WheelSound(&SoundManager::wheelStart); tick && tick->isPlaying()) tick->Stop();
}

void LuckyWheelHandler::CloseRewardCanvas() {
  GameObject* canvas = rewardCanvas.get();
  if (!canvas || !canvas->activeSelf()) return;
  // Read before the canvas is switched off, since afterwards it would always be false.
  const bool inView = canvas->activeInHierarchy();
  canvas->SetActive(false);
  if (inView) FocusFirstButton(scene(), freeSpinOffered_ ? freeSpinButton.get() : otherButtons.get());
}

// Gives 1 to 7, as Range leaves out its upper end; the index draws in LuckyCarChest rely on the
// same rule.
int LuckyWheelHandler::GetPowerRandom() { return random().Range(1, 8); }

int LuckyWheelHandler::LuckyCarChest() {
  luckyCarIndex.clear();
  const PrefsStore& prefs = PrefsStore::Of(engine());
  std::vector<int> candidates;
  // Keeps the listed cars whose saved CarLocked value is 0, and passes over negative entries.
  for (int car : carChestIndexes)
    if (car >= 0 && prefs.GetInt(keys::CarLocked(car), keys::CarLockedDefault) == 0) candidates.push_back(car);
  // Leaves before the draws below, which need at least one candidate.
  if (candidates.empty()) return -1;
  // The first places of a shuffle: a shortlist drawn uniformly, and one of it picked.
  const int n = static_cast<int>(candidates.size());
  const int shortlist = std::min(n, 5);
  // Place i swaps with a random place from i onwards, so no place is drawn twice. With 8
  // candidates each has a 5 in 8 chance of the shortlist and then 1 in 5 of the pick, 1 in 8 in
  // all. luckyCarIndex keeps the shortlist afterwards.
  for (int i = 0; i < shortlist; ++i) {
    std::swap(candidates[static_cast<std::size_t>(i)], candidates[static_cast<std::size_t>(random().Range(i, n))]);
    luckyCarIndex.push_back(candidates[static_cast<std::size_t>(i)]);
  }
  return luckyCarIndex[static_cast<std::size_t>(random().Range(0, shortlist))];
}

}  // namespace game
