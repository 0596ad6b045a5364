#pragma once
// Time: the clocks of the frame loop.
//
// Each frame the loop hands Time the real time that passed (measured in a window, a fixed 1/60 s
// headless). From it Time derives:
//   unscaledDeltaTime  the real frame time, uncapped; realtimeSinceStartup sums it
//   deltaTime          min(real frame time, maximumDeltaTime) * timeScale: game time
//   time, timeSinceLevelLoad   sums of deltaTime (the latter restarts at each scene load)
//   fixedDeltaTime     the physics step (0.02 s of game time by default, settable)
// The physics tick runs once per fixedDeltaTime of game time, so at time scale 0 there are no
// ticks and at 0.2 with a 0.004 s step there are still 50 a real second. Inside a physics tick
// deltaTime() reads as fixedDeltaTime, so code shared by both ticks uses the right step.
// Sums are kept in double so that long runs do not drift.
// fixedStepFraction is how far game time has run past the last physics tick, in steps (0..1):
// the display draws moving bodies that far between their last two ticks, so motion looks smooth
// at any display rate while the simulation keeps its fixed step.
#include <cstdint>

namespace platform {

class Time {
 public:
  float deltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
  void SetFixedDeltaTime(double s) { fixedDeltaTime_ = s > 1e-5 ? s : 1e-5; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
  float maximumDeltaTime() const { return static_cast<float>(maximumDeltaTime_); }
  void SetMaximumDeltaTime(double s) { maximumDeltaTime_ = s; }

  double time() const { return time_; }
  double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  double unscaledTimeSinceLevelLoad() const { return unscaledTime_ - levelLoadUnscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  std::uint64_t frameCount() const { return frameCount_; }
  std::uint64_t fixedTickCount() const { return fixedTickCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  float fixedStepFraction() const;

  // Frame loop side.
  void BeginFrame(double realDelta);
  // Number of physics ticks owed now; consumes them from the accumulator.
  int TakeFixedTicks();
  void BeginFixedStep() { inFixedStep_ = true; }
  void EndFixedStep();
  void MarkLevelLoad();

 private:
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double levelLoadTime_ = 0.0;
  double levelLoadUnscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  double fixedDeltaTime_ = 0.02;
  float timeScale_ = 1.0f;
  double maximumDeltaTime_ = 0.1;
  std::uint64_t frameCount_ = 0;
  std::uint64_t fixedTickCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace platform
