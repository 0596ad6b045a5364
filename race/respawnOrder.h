#pragma once
// respawnOrder: the track's respawn queue (on the scene object "RespawnOrderList").
//
// Cars taken off the road wait here for the checkpoint they will reappear at. A car may travel to
// its checkpoint unless another car already holds that checkpoint's number; when a car leaves
// the queue, the next car waiting for the same checkpoint (in the order they asked) may go. So
// two cars never reappear on one checkpoint at the same time, while cars bound for different
// checkpoints move together. The four lists are parallel, one entry per queued car.
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Layers.h"

namespace game {

class CarController;

class respawnOrder : public platform::Component {
 public:
  std::vector<platform::Ref<CarController>> carList;
  std::vector<platform::Ref<platform::GameObject>> checkPointNumber;
  std::vector<bool> canMove;
  std::vector<int> listNumber;  // checkpoint numbers held by a car that may move; each at most once
  bool isTutorialRespwaner = false;
  platform::Ref<platform::GameObject> fixedPoint;
  bool isNitroTaken = false;
  std::vector<float> _timer;
  float refTimeBetweenTwoRespawn = 1.0f;
  int _counter = 0;

  void Zev_AddCarToRespawnList(CarController& car, platform::GameObject* checkpoint);
  void returnCarCanMove(CarController& car, platform::GameObject* checkpoint, std::size_t index);
  bool carCanGoToRespawnPosition(const CarController& car) const;
  // True while another car stands in the car's respawn spot (and the car has waited under 5 s).
  bool carCanRespawn(const CarController& car);
  bool UpdateCarToRespawn(const CarController& car);

  // On the tutorial track before its nitro is taken, checkpoints numbered this or higher send the
  // car back to the fixed point instead.
  static constexpr int kTutorialFirstLockedCheckpoint = 20;
  // The checkpoint a car should reappear at, after the tutorial's rule.
  platform::GameObject* TutorialCheckpoint(platform::GameObject* checkpoint) const;
  // A checkpoint's number is its name read as a whole number (0 when it is not one).
  static int CheckpointNumber(const platform::GameObject* checkpoint);
  // Removes the entries of cars that no longer exist (a car destroyed while queued would hold its
  // checkpoint for good) and lets the cars behind them go.
  void DropGoneCars();

 protected:
  void Start() override;

 private:
  // Removes the entry at `index` (none when past the end) and lets the next car waiting for the
  // same checkpoint number go.
  void Leave(std::size_t index);
};

}  // namespace game
