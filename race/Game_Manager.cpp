/*
 * Takes a track scene from loading to the result page. Awake claims the shared instance, stores
 * default bindings if they are missing and finds its helpers; Start then builds the grid through
 * I_InitGame or lists cars already placed in the scene. CreateCarList fills list_Cars by player
 * number, and RaceStart, InitCameras and StopAllSound work from that list, so it has to be built
 * first. RaceStart is called by the countdown, or directly when I_InitGame finds none in use.
 * RaceIsFinished hands over to ResultSequence, which waits and then picks a page by game mode.
 */
#include "race/Game_Manager.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "race/Cam_Follow.h"
#include "race/CarController.h"
#include "race/CarDriver.h"
#include "race/Countdown.h"
#include "race/LapCounter.h"
#include "race/Menu_Manager.h"
#include "saves/CarsList.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

Ref<Game_Manager> Game_Manager::instance;

namespace {

const char* const kModeArcade = "Arcade";
const char* const kModeChampionship = "Championship";

// The text shown by a HUD block: on the block itself or its first child carrying one.
Text* TextOf(GameObject* block) {
  if (!block) return nullptr;
  return block->GetComponentInChildren<Text>(true);
}

void SetActiveIf(const Ref<GameObject>& obj, bool active) {
  if (GameObject* o = obj.get()) o->SetActive(active);
}

}  // namespace

bool Game_Manager::TestMode() const {
  // Only the first entry is consulted, and a missing or empty list counts as no test mode. Awake
  // relies on this: once the result is true, it indexes entry 0 without checking again.
  return inventoryItemList && !inventoryItemList->inventoryItem.empty() && inventoryItemList->inventoryItem[0].b_TestMode;
}

void Game_Manager::Awake() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  prefs.SetInt(keys::WeAreOnTrack, 1);
  if (canvas_MainMenu && !TestMode() && !b_TuningZone) canvas_MainMenu->GoToPage(7);

  if (!instance) {
    instance = this;
    claimedInstance_ = true;
  } else if (instance.get() != this) {
    // A second manager in the scene leaves the first one in charge.
    scene().Destroy(&gameObject());
    return;
  }

  // This one key stands for the whole set. If it exists, no default is written, so bindings
  // already stored are kept.
  if (!prefs.HasKey(keys::Binding(1, "Desktop", "Left"))) DefaultInputsParameters();
  if (!countdown)
    if (Countdown* cd = GetComponent<Countdown>()) countdown = cd;
  if (!lapcounter)
    if (GameObject* line = scene().Find("StartLine_lapCounter")) lapcounter = line->GetComponent<LapCounter>();
  if (TestMode() && inventoryItemList->inventoryItem[0].Canvas_TestMode) {
    if (GameObject* overlay = scene().Instantiate(*inventoryItemList->inventoryItem[0].Canvas_TestMode, Vector3(0.0f),
                                                  math::Identity()))
      overlay->SetName("Canvas_TestMode");
  }
}

void Game_Manager::Start() {
  // Awake leaves the flag false in a manager that gave way to another one. Without this check,
  // such a duplicate would set up a second race if its Start still ran.
  if (!claimedInstance_) return;
  if (LapCounter* lc = lapcounter.get()) {
    // With lapNumber 3 both lap displays begin at "1/3".
    const std::string text = "1/" + std::to_string(lc->lapNumber);
    if (Text* t = TextOf(Player1LapCounter.get())) t->text = text;
    if (Text* t = TextOf(Player2LapCounter.get())) t->text = text;
  }
  // The inventory asset, when present, overrides the component's own setting. This has to happen
  // before InitGame, which reads the flag to choose between countdown and immediate start.
  if (inventoryItemCar) b_UseCountdown = inventoryItemCar->b_Countdown;
  if (PrefsStore::Of(engine()).GetString(keys::Which_GameMode) == keys::GameModeOnline) return;
  if (!TestMode() && !b_TuningZone) {
    InitGame();
    return;
  }
  // Test mode or tuning zone: the cars are already placed in the scene.
  CreateCarList();
  if (countdown && b_UseCountdown) {
    countdown->b_ActivateCountdown = true;
  } else {
    for (auto& c : list_Cars)
      if (CarController* cc = c.get()) cc->SetCountdownActive(false);
  }
  if (b_TuningZone && !list_Cars.empty())
    if (CarController* c0 = list_Cars[0].get()) {
      c0->b_InitInputWhenGameStart = false;
      // The first car is released here even if the countdown was activated just above.
      c0->SetCountdownActive(false);
    }
  InitCameras();
}

// Has to run after CreateCarList, since it reads slot 0. Without a car there or without a camera
// it returns early and leaves the dividers as they are.
void Game_Manager::InitCameras() {
  // Full screen on the player's car; the split-screen dividers are hidden.
  if (list_Cars.empty() || !list_Cars[0] || !cam_P1) return;
  cam_P1->InitCamera(list_Cars[0].get(), 0);
  SetActiveIf(obj_LineSplitScreen_Part_01, false);
  SetActiveIf(obj_LineSplitScreen_Part_02, false);
}

void Game_Manager::InitGame() { StartSequence("I_InitGame", I_InitGame()); }

// Slot 0 gets the player's chosen car from the catalogue, while opponents are drawn at random from
// the level's cars. The pool holds indexes into that level's Cars list and loses one with each
// draw; the caller passes the same pool for every slot, which is what prevents repeats. The result
// can be null, so the caller has to check it.
TemplateRef Game_Manager::ChooseTemplate(int slot, std::vector<int>& pool) {
  const std::size_t pools = inventoryItemCar ? inventoryItemCar->inventoryItem.size() : 0;
  // Fallback: the first non-null template found in pool order, or null if there is none.
  auto firstTemplate = [&]() -> TemplateRef {
    for (const auto& p : inventoryItemCar ? inventoryItemCar->inventoryItem : std::vector<ItemCar>{})
      for (const auto& t : p.Cars)
        if (t) return t;
    return nullptr;
  };
  if (static_cast<std::size_t>(slot) >= pools) return firstTemplate();
  if (slot == 0) {
    const int count = playerCarsList ? static_cast<int>(playerCarsList->Cars.size()) : 0;
    if (count == 0) {
      log().Warn("Race set-up: no player car catalogue; the first opponent template stands in");
      return firstTemplate();
    }
    const int index = SelectedCarIndex(PrefsStore::Of(engine()), count, log());
    return playerCarsList->Cars[static_cast<std::size_t>(index)].carTemplate;
  }
  const ItemCar* level = nullptr;
  // levelIndex counts from 1, so level 1 reads entry 0. An index of 0 or beyond the last entry
  // leaves the level null and leads to the fallback below.
  if (levelIndex >= 1 && static_cast<std::size_t>(levelIndex) <= pools)
    level = &inventoryItemCar->inventoryItem[static_cast<std::size_t>(levelIndex - 1)];
  if (!level || level->Cars.empty()) {
    log().Warn("Race set-up: level " + std::to_string(levelIndex) + " has no opponent pool; using the first pool");
    return firstTemplate();
  }
  if (pool.empty()) {
    // A pool shorter than the grid: start drawing from the whole pool again.
    log().Warn("Race set-up: the opponent pool of level " + std::to_string(levelIndex) + " holds " +
               std::to_string(level->Cars.size()) + " cars for " + std::to_string(howManyCarsInRace - 1) +
               " opponents; some are used twice");
    // The refill lists every index again, including the player's own car if LeaveOutOfPool had
    // removed it.
    for (int k = 0; k < static_cast<int>(level->Cars.size()); ++k) pool.push_back(k);
  }
  // The pick is a position in the pool, not a car index, so the upper bound has to be exclusive.
  // With a pool of {0, 2, 3}, pick 1 yields car 2 and leaves {0, 3}.
  const int pick = random().Range(0, static_cast<int>(pool.size()));
  const int index = pool[static_cast<std::size_t>(pick)];
  pool.erase(pool.begin() + pick);
  return level->Cars[static_cast<std::size_t>(index)];
}

void Game_Manager::LeaveOutOfPool(const TemplateRef& player, std::vector<int>& pool) const {
  // The player's own car is not raced against them while the pool has cars enough without it:
  // two cars of one name on the grid would be two of a kind in the results too.
  if (pool.empty()) return;  // no level pool: nothing drawn from it
  // No checks are needed on the asset or the level here: I_InitGame fills the pool only after
  // checking both, so a pool that is not empty implies that they are valid.
  const auto& cars = inventoryItemCar->inventoryItem[static_cast<std::size_t>(levelIndex - 1)].Cars;
  std::vector<int> others;
  for (int k : pool)
    if (cars[static_cast<std::size_t>(k)] != player) others.push_back(k);
  // A grid of 4 needs 3 opponents. A pool of 4 that includes the player's car shrinks to 3 and is
  // accepted; a pool of 3 would shrink to 2, so it is kept whole. Equal sizes mean the player's
  // car was not in it.
  if (others.size() < pool.size() && static_cast<int>(others.size()) >= howManyCarsInRace - 1) pool = std::move(others);
}

Sequence Game_Manager::I_InitGame() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  {
    // Start returns before reaching this sequence in online mode, so writing the arcade mode here
    // does not replace that choice.
    auto tx = prefs.Begin();
    prefs.SetString(keys::Which_GameMode, kModeArcade);
    prefs.SetInt(keys::HowManyPlayers, 1);
    prefs.SetInt(keys::DifficultyChoise, 3);
    for (int p = 0; p < 4; ++p) prefs.SetInt(keys::CarLastSelection(p), p + 1);
    tx.Commit();
  }

  // Cars left in the scene carry the same tag that CreateCarList searches for, so they are taken
  // out before the new grid is built.
  for (GameObject* obj : scene().FindGameObjectsWithTag("Car"))
    if (obj->GetComponent<CarController>()) {
      obj->SetActive(false);
      scene().Destroy(obj);
    }

  // Starts as every car index of the level. Level 0 leaves it empty without a warning; other
  // levels that have no entry are logged.
  std::vector<int> pool;
  if (inventoryItemCar && levelIndex >= 1 && static_cast<std::size_t>(levelIndex) <= inventoryItemCar->inventoryItem.size()) {
    const auto& cars = inventoryItemCar->inventoryItem[static_cast<std::size_t>(levelIndex - 1)].Cars;
    for (int k = 0; k < static_cast<int>(cars.size()); ++k) pool.push_back(k);
  } else if (levelIndex != 0) {
    log().Warn("Race set-up: levelIndex " + std::to_string(levelIndex) + " has no opponent pool");
  }

  const int players = prefs.GetInt(keys::HowManyPlayers, 1);
  for (int i = 0; i < howManyCarsInRace; ++i) {
    TemplateRef tmpl = ChooseTemplate(i, pool);
    // This has to happen between the player's pick and the first opponent's draw, or the player's
    // car could already have been drawn.
    if (i == 0 && tmpl) LeaveOutOfPool(tmpl, pool);
    if (!tmpl) {
      log().Error("Race set-up: no car template for grid slot " + std::to_string(i + 1));
      // The slot is skipped and the race goes on with fewer cars; its entry in list_Cars stays
      // empty.
      continue;
    }
    // The car is numbered, given its driver and placed before it wakes, so that its components
    // find their own route marker and difficulty row when they start.
    scene().BeginBuild();
    GameObject* carObj = scene().Instantiate(*tmpl, Vector3(0.0f), math::Identity());
    if (!carObj) {
      // The early exit also has to close the build begun above, so that every BeginBuild has its
      // EndBuild.
      scene().EndBuild();
      continue;
    }
    std::string name = carObj->name();
    // Removes the 7 characters of the suffix, so "Truck(Clone)" becomes "Truck".
    if (auto pos = name.find("(Clone)"); pos != std::string::npos) name.erase(pos, 7);
    carObj->SetName(name);
    CarController* cc = carObj->GetComponent<CarController>();
    CarDriver* ai = carObj->GetComponent<CarDriver>();
    // Marker names count from 1: slot 0 looks for Start_Position_01.
    GameObject* start = scene().Find("Start_Position_0" + std::to_string(i + 1));
    if (!start) log().Warn("Race set-up: no Start_Position_0" + std::to_string(i + 1) + "; the car stays where its template puts it");
    // CreateCarList subtracts 1 from this number to find the slot again, so the two must change
    // together.
    if (cc) cc->SetPlayerNumber(i + 1);
    if (i == 0) {
      // The player's template may carry a computer driver as well; it is switched off so that it
      // does not drive this car.
      if (ai) ai->SetEnabled(false);
    } else if (i == 1) {
      const bool second = players == 2;
      if (ai) ai->SetEnabled(!second);
      SetActiveIf(Player2Position, second);
      SetActiveIf(Player2PositionPart2, second);
      SetActiveIf(Player2LapCounter, second);
    } else if (ai) {
      ai->SetEnabled(true);
    }
    if (start) carObj->transform().SetPositionAndRotation(start->transform().position() + Vector3(0.0f, 0.15f, 0.0f),
                                                          start->transform().rotation());
    scene().EndBuild();
  }

  // The list has to be ready before RaceStart, which releases only the cars in it and does nothing
  // on a second call. A car listed later would stay held.
  CreateCarList();
  if (countdown && b_UseCountdown)
    countdown->b_ActivateCountdown = true;
  else
    RaceStart();  // a scene without a countdown starts at once
  InitCameras();
  if (canvas_MainMenu && !TestMode() && !b_TuningZone) canvas_MainMenu->GoToPage(5);
  b_initDone = true;
  // The sequence never waits, so the whole set-up runs in one go; this statement is what makes the
  // function a coroutine.
  co_return;
}

void Game_Manager::CreateCarList() {
  // Clears old entries and leaves an empty reference wherever no car is found, so users of the
  // list must test each entry. A count of zero or less gives an empty list.
  list_Cars.assign(static_cast<std::size_t>(howManyCarsInRace > 0 ? howManyCarsInRace : 0), {});
  for (GameObject* obj : scene().FindGameObjectsWithTag("Car")) {
    CarController* cc = obj->GetComponent<CarController>();
    if (!cc) continue;
    // Applied before the slot check, so tagged cars outside the grid receive the offsets too.
    if (inventoryItemCar && inventoryItemCar->b_mobile)
      cc->SetMobileOffsets(inventoryItemCar->mobileMaxSpeedOffset, inventoryItemCar->mobileWheelStearingOffsetReactivity);
    // Player number 1 maps to slot 0, while number 0 gives -1 and is left out. If two cars share a
    // number, the one found later takes the slot.
    const int slot = cc->playerNumber - 1;
    // Cars outside the grid (allies, ambient cars) are not race participants.
    if (slot >= 0 && slot < howManyCarsInRace) list_Cars[static_cast<std::size_t>(slot)] = cc;
  }
  // Set before the signal fires, so a listener that tests the flag finds it true and the list
  // already filled.
  b_initDone = true;
  onCarsListed.Invoke();
}

void Game_Manager::RaceStart() {
  // Both the countdown and I_InitGame can call this; the guard keeps the release and the event to
  // one occurrence.
  if (raceStarted_) return;
  raceStarted_ = true;
  for (auto& c : list_Cars)
    if (CarController* cc = c.get()) cc->SetCountdownActive(false);
  // The clock starts in the same call that releases the cars, so waiting time on the grid is not
  // counted.
  if (LapCounter* lc = lapcounter.get()) lc->startTimer = true;
  events().Emit("race_start");
}

void Game_Manager::SelectButton(const Ref<GameObject>& button) {
  if (EventSystem* system = eventSystem.get()) system->SetSelectedGameObject(button.get());
}

void Game_Manager::RaceIsFinished() {
  if (StandaloneInputModule* module = inputModule.get()) module->submitButton = "Submit";
  SetActiveIf(canvasMobileInputs, false);
  isRaceFinished = true;
  const std::string mode = PrefsStore::Of(engine()).GetString(keys::Which_GameMode);
  // Championship shares the arcade ending up to the wait; ResultSequence reads the mode again
  // afterwards to tell the two apart.
  const bool arcade = mode == kModeArcade || mode == kModeChampionship;
  StartSequence(arcade ? "ArcadeWin" : "TimeTrialResult", ResultSequence(arcade));
}

Sequence Game_Manager::ResultSequence(bool arcade) {
  // The congratulation page, then the results after the wait (only unpaused time counts).
  if (canvas_MainMenu) canvas_MainMenu->GoToPage(10);
  float t = 0.0f;
  // The exact float comparison works because MoveTowards never overshoots and returns the target
  // itself on the last step. A wait of 0 skips the loop.
  while (t != TimeBetweenCongratulationAndResultBoard) {
    if (!b_Pause) t = math::MoveTowards(t, TimeBetweenCongratulationAndResultBoard, time().deltaTime());
    co_await NextFrame();
  }
  const std::string mode = PrefsStore::Of(engine()).GetString(keys::Which_GameMode);
  if (!arcade) {
    // The time-trial board: the player enters a name for the finishing time.
    if (canvas_MainMenu) canvas_MainMenu->GoToPage(9);
    SelectButton(letterValidationButton);
  } else if (mode == keys::GameModeOnline) {
    co_return;
  } else if (mode == kModeArcade) {
    if (canvas_MainMenu) canvas_MainMenu->GoToPage(6);
    SelectButton(restartButton);
  } else if (mode == kModeChampionship) {
    if (canvas_MainMenu) canvas_MainMenu->GoToPage(12);
    SelectButton(nextPageButton);
  }
  events().Emit("result_canvas");
}

void Game_Manager::Pause() { b_Pause = !b_Pause; }

void Game_Manager::StopAllSound() {
  // Empty grid slots and cars without an audio source are passed over.
  for (auto& c : list_Cars)
    if (CarController* cc = c.get())
      if (AudioSource* a = cc->audio_.get()) a->Stop();
}

void Game_Manager::DefaultInputsParameters() {
  // Either path writes the complete set for both players over whatever is stored, which is why
  // Awake tests for an existing binding before calling this.
  if (defaultInputsValues)
    InputsData();
  else
    InputsNoData();
}

namespace {
// One action on one device, with a value for each player. DefaultBinding, InputsNoData and
// InputsData all read these rows, so an edit changes the lookup and the stored defaults together.
// Item numbers are positions in the asset's lists, so reordering the rows is harmless but
// renumbering them is not.
struct BindingRow {
  const char* device;
  const char* action;
  int item;          // position in the asset's list; -1: always ""
  const char* p1;    // built-in value for player 1
  const char* p2;    // built-in value for player 2
};
// The default bindings, in the order they are written.
const BindingRow kBindings[] = {
    {"Pad", "Left", 0, "Joystick1Axis1", "Joystick2Axis1"},
    {"Pad", "Right", 1, "Joystick1Axis1", "Joystick2Axis1"},
    {"Pad", "Acceleration", 2, "Joystick1Axis6", "Joystick2Axis6"},
    {"Pad", "Break", 3, "Joystick1Axis5", "Joystick2Axis5"},
    {"Pad", "Other", -1, "", ""},
    {"Pad", "Respawn", 5, "Joystick1Button19", "Joystick2Button19"},
    {"Pad", "Validate", 6, "Joystick1Button16", "Joystick2Button16"},
    {"Pad", "Back", 7, "Joystick1Button17", "Joystick2Button17"},
    {"Pad", "Pause", 8, "Joystick1Button9", "Joystick2Button9"},
    {"Desktop", "Left", 0, "LeftArrow", "S"},
    {"Desktop", "Right", 1, "RightArrow", "F"},
    {"Desktop", "Acceleration", 2, "UpArrow", "E"},
    {"Desktop", "Break", 3, "DownArrow", "D"},
    {"Desktop", "Other", -1, "", ""},
    {"Desktop", "Respawn", 5, "H", "C"},
    {"Desktop", "Validate", -1, "", ""},
    {"Desktop", "Back", -1, "", ""},
    {"Desktop", "Pause", -1, "", ""},
};
}  // namespace

std::string Game_Manager::DefaultBinding(int player, std::string_view device, std::string_view action) {
  // Player 1 with "Desktop" and "Left" gets "LeftArrow"; any number other than 1 reads the second
  // player's column. An unknown pair gives an empty string, just like a row left blank, so a
  // caller cannot tell the two apart.
  for (const BindingRow& row : kBindings)
    if (device == row.device && action == row.action) return player == 1 ? row.p1 : row.p2;
  return {};
}

void Game_Manager::InputsNoData() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  // Two players times 18 rows makes 36 keys, all written between one Begin and one Commit. Blank
  // rows are stored too, so their keys exist.
  auto tx = prefs.Begin();
  for (int player = 1; player <= 2; ++player)
    for (const BindingRow& row : kBindings)
      prefs.SetString(keys::Binding(player, row.device, row.action), player == 1 ? row.p1 : row.p2);
  tx.Commit();
}

void Game_Manager::InputsData() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  auto tx = prefs.Begin();
  for (int player = 1; player <= 2; ++player) {
    const auto& list = defaultInputsValues->ListOfInputs;
    // An asset that lists only one player leaves this null for player 2, who then gets the
    // built-in values.
    const DefaultInputsValues::Player* entry =
        static_cast<std::size_t>(player - 1) < list.size() ? &list[static_cast<std::size_t>(player - 1)] : nullptr;
    for (const BindingRow& row : kBindings) {
      // Stays empty for rows with item -1, and that empty value is still written.
      std::string value;
      if (row.item >= 0) {
        // The device is wrapped in a string_view so that its text is compared; two bare char
        // pointers would compare addresses. If the Desktop list has 4 names, Respawn with item 5
        // lies beyond it and player 1 gets the built-in "H".
        const std::vector<std::string>* names =
            entry ? (std::string_view(row.device) == "Pad" ? &entry->Gamepad : &entry->Desktop) : nullptr;
        // A short list keeps the built-in binding for the names it lacks.
        if (names && static_cast<std::size_t>(row.item) < names->size())
          value = (*names)[static_cast<std::size_t>(row.item)];
        else
          value = player == 1 ? row.p1 : row.p2;
      }
      prefs.SetString(keys::Binding(player, row.device, row.action), value);
    }
  }
  tx.Commit();
}

}  // namespace game
