#pragma once
// GhostCar: the ghost of the player's best lap on a time-trial track, recorded and played back.
//
// How it works. It listens to the lap counter of the scene: each time the player's car starts a
// lap it ends the lap being recorded and begins a new recording; the finish ends the last one.
// While recording, every physics tick adds the player's car's pose (sample 0 is the pose at the
// crossing). A lap that ends faster than the best one kept (or with none kept) becomes the best
// and is saved in the profile's GhostStore under the scene's name; a lap whose tick length
// changed on the way (slow motion) is not comparable and is dropped. The best lap saved at the
// start of the scene is read once; a damaged or foreign one is ignored with one log line.
//
// Playback: from each lap start of the player the best lap runs again from its first pose; every
// frame the ghost's pose is the best lap's pose at the race time since that start, blended
// between ticks, and is put on `model`, a drawn car with no collider, body or trigger. The pose is
// computed in headless runs too (`ghostPose`), with or without a model; nothing of the race reads
// it, so a race runs the same with a ghost as without.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "race/GhostLap.h"

namespace game {

class CarController;
class LapCounter;

class GhostCar : public platform::Component {
 public:
  // The drawn ghost (the player's car's look, pale): shown only while a ghost lap plays.
  platform::Ref<platform::GameObject> model;

  // The best lap kept (saved now or read at the start), if any.
  const std::optional<GhostLap>& bestLap() const { return best_; }
  // True while a ghost lap plays; then `ghostPose` is its pose this frame.
  bool playing() const { return playing_; }
  const GhostPose& ghostPose() const { return pose_; }
  // The race time (s) at which the player's current lap started.
  double lapStartTime() const { return lapStart_; }

 protected:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void LapStarted(CarController& car);
  void EndLap();
  void ShowModel(bool on);
  GhostPose PlayerPose() const;

  platform::Ref<CarController> player_;
  std::optional<GhostLap> best_;
  std::vector<GhostPose> recording_;
  bool recordingLap_ = false;
  bool tickChanged_ = false;
  float tickLength_ = 0.0f;
  bool playing_ = false;
  double lapStart_ = 0.0;
  GhostPose pose_;
};

}  // namespace game
