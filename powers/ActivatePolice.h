#pragma once
// ActivatePolice: the track's police squad, one per track scene.
//
// The police cars wait hidden behind the grid. They come out when the player calls them (the
// police power) or, unasked, at most once in each cycle of six races: when the scene starts, a
// draw decides whether the squad arrives 30 to 59 s into this race, and the sixth race of a cycle
// that has not seen them brings them for sure. The cycle lives in two preferences keys:
// "PoliceCount" (races of the cycle so far) and "PoliceCalled" (1 once the squad has come).
// Once out, every police car races and catches the first car it touches (PoliceCar); the squad
// leaves 30 s after it came, with the banner that announced it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

class ActivatePolice : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> policeCars;
  std::vector<platform::Vector3> initialPosition;  // each police car's position when the scene starts
  bool isPoliceCalled = false;
  bool isManuallyCalled = false;  // the player has called the police in this race
  platform::Ref<platform::GameObject> policeCanvas;

  // Seconds the squad stays on the track.
  static constexpr float kSquadTime = 30.0f;
  // Races in a cycle of the unasked police before the last one, and the odds of each (1 in 5).
  static constexpr int kCycleRaces = 5;
  static constexpr int kDrawRange = 5;

  void ManuallyCallPolice();
  void CallThePolice();
  void ActivatePoliceCars();
  void DeactivePoliceCars();

 protected:
  void Start() override;

 private:
  void ScheduleRandomPolice();
};

}  // namespace game
