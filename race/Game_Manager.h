#pragma once
// Game_Manager: owns a track scene's race from the load to the results board.
//
// It writes the race keys, builds the grid (the player's car in slot 0, opponents drawn without
// repetition from the level's pool, each put on its "Start_Position_0<n>"), publishes the car
// list that every race component indexes by player number - 1, starts the countdown, releases
// the cars and the race clock at the countdown's last step, and runs the finish sequence. It also
// writes the default key and pad bindings the first time the game runs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "race/InventoryCar.h"

namespace platform {
class EventSystem;
class StandaloneInputModule;
}  // namespace platform

namespace game {

class CarController;
class Countdown;
class LapCounter;
class Cam_Follow;
class Menu_Manager;
struct CarsList;

class Game_Manager : public platform::Component {
 public:
  static platform::Ref<Game_Manager> instance;

  bool b_Pause = false;
  bool b_UseCountdown = true;
  platform::Ref<Countdown> countdown;
  platform::Ref<LapCounter> lapcounter;
  std::vector<platform::Ref<CarController>> list_Cars;
  platform::Ref<Cam_Follow> cam_P1;
  platform::Ref<Cam_Follow> cam_P2;
  platform::Ref<platform::GameObject> obj_LineSplitScreen_Part_01;
  platform::Ref<platform::GameObject> obj_LineSplitScreen_Part_02;
  bool splitScreenVertical = true;
  std::shared_ptr<const InventoryGlobalPrefs> inventoryItemList;
  std::shared_ptr<const InventoryCar> inventoryItemCar;
  platform::Ref<Menu_Manager> canvas_MainMenu;
  platform::Ref<platform::EventSystem> eventSystem;
  platform::Ref<platform::StandaloneInputModule> inputModule;
  platform::Ref<platform::GameObject> restartButton;
  platform::Ref<platform::GameObject> nextPageButton;
  platform::Ref<platform::GameObject> letterValidationButton;
  platform::Ref<platform::GameObject> Player1Position;
  platform::Ref<platform::GameObject> Player1PositionPart2;
  platform::Ref<platform::GameObject> Player2Position;
  platform::Ref<platform::GameObject> Player2PositionPart2;
  platform::Ref<platform::GameObject> Player1LapCounter;
  platform::Ref<platform::GameObject> Player2LapCounter;
  float TimeBetweenCongratulationAndResultBoard = 2.0f;
  platform::Ref<platform::GameObject> leaderboard;
  platform::Ref<platform::GameObject> canvasMobileInputs;
  std::shared_ptr<const DefaultInputsValues> defaultInputsValues;
  bool b_TuningZone = false;
  bool b_initDone = false;
  int howManyCarsInRace = 4;
  std::shared_ptr<const CarsList> playerCarsList;
  int levelIndex = 1;
  bool isRaceFinished = false;

  void InitGame();
  void CreateCarList();
  void RaceStart();
  void RaceIsFinished();
  void Pause();
  void StopAllSound();
  void DefaultInputsParameters();
  // The built-in binding of `player`'s `action` on `device` ("Pad" or "Desktop"), the one the
  // race manager writes when there is none; empty for an action without one.
  static std::string DefaultBinding(int player, std::string_view device, std::string_view action);

  // Announced once the car list is built (b_initDone): the opponents' trigger volumes learn the
  // cars then. A listener that comes later reads list_Cars at once when b_initDone is set.
  platform::Signal<> onCarsListed;

  // Whether the countdown has released the cars (RaceStart has run).
  bool raceStarted() const { return raceStarted_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool TestMode() const;
  void InitCameras();
  void InputsData();
  void InputsNoData();
  platform::Sequence I_InitGame();
  // The arcade win sequence (arcade and championship) or the time-trial result sequence.
  platform::Sequence ResultSequence(bool arcade);
  // Picks the template for slot `slot`; validates pools and indexes and logs one line when it falls back.
  platform::TemplateRef ChooseTemplate(int slot, std::vector<int>& pool);
  // Takes the player's car out of the level's opponent pool, when the pool still fills the grid.
  void LeaveOutOfPool(const platform::TemplateRef& player, std::vector<int>& pool) const;
  void SelectButton(const platform::Ref<platform::GameObject>& button);
  bool raceStarted_ = false;
  bool claimedInstance_ = false;
};

}  // namespace game
