#pragma once
// LapCounter: sits on the start/finish line ("StartLine_lapCounter", whose trigger spans the road).
//
// Per grid slot it keeps the car's route follower and controller, its finishing time, whether it
// has finished and its race position. Every physics tick it ranks all cars by distance covered,
// shows the player's position and the race clock; when a car crosses the line it updates the lap
// display or records the car's finish; when the player finishes it tells the race manager that
// the race is over. What lies above the race hears it through two announcements: a car starts a
// lap (the power items of the next lap appear for the player's), and the player finished (the
// race music quietens, the result screen comes with its jingle and takes the player's rank).
// Laps themselves come from each car's route follower (CarPathFollow::iLapCounter), which rises
// as the car passes the route's zero point, just before the line.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace platform {
class Text;
class RouteCircuit;
}  // namespace platform

namespace game {

class Game_Manager;
class CarPathFollow;
class CarController;

struct progressionCompare {
  CarPathFollow* car = nullptr;
  int total = 0;
  int slot = 0;
  // total - other.total; a missing other compares as 1.
  int CompareTo(const progressionCompare* other) const { return other ? total - other->total : 1; }
};

class LapCounter : public platform::Component {
 public:
  platform::Ref<Game_Manager> gameManager;
  bool b_Pause = false;
  bool b_ActivateLapCounter = true;
  int lapNumber = 3;
  std::vector<platform::Ref<CarPathFollow>> car;
  std::vector<platform::Ref<CarController>> carController;
  std::vector<float> carProgressDistance;  // sized with the others, never read
  std::vector<int> carLap;                 // sized with the others, never read
  std::vector<float> carTime;
  std::vector<bool> raceFinished;
  std::vector<int> carPosition;
  float Timer = 0.0f;
  bool startTimer = false;
  platform::Ref<platform::RouteCircuit> Track;
  float trackLengthReference = 0.0f;
  platform::Ref<platform::Text> Txt_P1;
  platform::Ref<platform::Text> Txt_Timer;
  platform::Ref<platform::Text> Txt_P1_Lap;
  float RefreshPosTime_ = 0.2f;
  float RefreshPositionTimer = 0.0f;
  bool player2IsManageByCPU = true;
  bool initDone = false;
  std::vector<platform::Ref<platform::GameObject>> confettis;
  std::string minutes, seconds, milliseconds;
  float _minValue = 0.0f;
  std::vector<progressionCompare> playersPositions;

  // A car crossed the line with laps to go, starting lap `lap` (the first crossing after the start
  // starts lap 1).
  platform::Signal<CarController&, int> onLapStarted;
  // A car without a computer driver crossed the line after its last lap; the player's position.
  platform::Signal<int> onPlayerFinished;

  // Every lap counter of the scene, active or not (the parts above the race listen to them).
  static std::vector<LapCounter*> AllIn(const platform::Scene& scene);

  void InitCar();
  void positionOnRace();
  void F_Timer();
  void Pause() { b_Pause = !b_Pause; }

  // The clock text for a race time in seconds: "ss:mmm", with "mm:" in front from the first minute.
  static std::string FormatClock(float timer);

 protected:
  void Start() override;
  void FixedUpdate() override;

 public:
  void OnTriggerEnter(platform::GameObject& other) override;

 private:
  platform::Sequence I_Init();
  int SlotOf(const CarPathFollow* follower) const;
  std::vector<int> lastReportedPosition_;
  // The lap each car last started at the line. A lap is counted at the line once: a car put back
  // on the road just behind the line, or one that backs over it and drives on, crosses it again
  // without its route progress having come round, and that crossing counts for nothing.
  std::unordered_map<const CarPathFollow*, int> lapStarted_;
};

}  // namespace game
