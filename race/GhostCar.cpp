/*
 * Records the player's laps as one pose per physics tick and replays the fastest. Start loads the
 * stored lap and subscribes to the lap counters; their signals drive LapStarted and EndLap,
 * FixedUpdate fills recording_, and Update reads best_. One crossing both ends a lap and starts
 * the next, so LapStarted must call EndLap before it clears the buffer.
 */
#include "race/GhostCar.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "race/LapCounter.h"
#include "saves/GhostStore.h"

using namespace platform;

namespace game {

void GhostCar::Start() {
  const std::string& name = scene().name();
  if (std::optional<std::string> bytes = GhostStore::Of(engine()).Load(name)) {
    std::string why;
    best_ = GhostLap::Decode(*bytes, name, why);
    if (!best_) engine().log().Warn("Ghost of \"" + name + "\" ignored: " + why);
  }
  ShowModel(false);
  for (LapCounter* laps : LapCounter::AllIn(scene())) {
    laps->onLapStarted.AddListener(WhileActive(*this, [this](CarController& car, int) { LapStarted(car); }));
    laps->onPlayerFinished.AddListener(WhileActive(*this, [this](int) {
      EndLap();
      // EndLap returns early, leaving this flag set, when there is no sample or no player car.
      recordingLap_ = false;
      playing_ = false;
      ShowModel(false);
    }));
  }
}

GhostPose GhostCar::PlayerPose() const {
  const CarController* car = player_.get();
  if (!car) return {};
  return {car->transform().position(), car->transform().rotation()};
}

void GhostCar::LapStarted(CarController& car) {
  if (car.playerNumber != 1 || car.ComputerDriver()) return;
  // The first car that qualifies is kept; a different one is ignored while that car exists.
  if (!player_) player_ = &car;
  if (player_.get() != &car) return;
  EndLap();
  // The crossing is seen inside the tick's physics step: the lap starts when that step ends, and
  // the next tick's sample (the pose after the step) is the lap's first.
  lapStart_ = time().fixedTime() + time().fixedDeltaTime();
  recording_.clear();
  recordingLap_ = true;
  tickChanged_ = false;
  tickLength_ = time().fixedDeltaTime();
  playing_ = best_.has_value();
}

void GhostCar::EndLap() {
  if (!recordingLap_ || recording_.empty() || !player_) return;
  recordingLap_ = false;
  recording_.push_back(PlayerPose());
  if (tickChanged_ || recording_.size() > GhostLap::kMaxTicks) return;
  const float lapTime = static_cast<float>(recording_.size() - 1) * tickLength_;
  if (best_ && best_->lapTime <= lapTime) return;
  GhostLap lap;
  lap.scene = scene().name();
  lap.lapTime = lapTime;
  lap.tickLength = tickLength_;
  lap.poses = std::move(recording_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  recording_.clear();
  // Encoding must come before the move below, which takes the poses out of `lap`.
  GhostStore::Of(engine()).Save(lap.scene, lap.Encode());
  best_ = std::move(lap);
}

void GhostCar::FixedUpdate() {
  if (!recordingLap_ || !player_) return;
  if (time().fixedDeltaTime() != tickLength_) tickChanged_ = true;
  // Growth stops at kMaxTicks + 1 samples: memory stays bounded, yet EndLap still sees the lap as
  // too long.
  if (recording_.size() <= GhostLap::kMaxTicks) recording_.push_back(PlayerPose());
}

void GhostCar::Update() {
  if (!playing_ || !best_) return;
  // Just after a crossing lapStart_ can lie ahead of this frame's time; PoseAt answers a negative
  // time with the first pose.
  pose_ = best_->PoseAt(time().time() - lapStart_);
  if (GameObject* m = model.get()) {
    m->transform().SetPositionAndRotation(pose_.position, pose_.rotation);
    ShowModel(true);
  }
}

void GhostCar::ShowModel(bool on) {
  if (GameObject* m = model.get())
    if (m->activeSelf() != on) m->SetActive(on);
}

}  // namespace game
