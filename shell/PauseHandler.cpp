/*
 * Turns key presses, menu calls and the loss of the foreground into one toggle, PauseGame, which
 * runs Pause or Resume according to isGamePaused. Update reads the input, and LateUpdate then
 * holds the clock at 0 and keeps the value that resume will give back. Leaving goes through
 * LeaveTo, which sets leaving_; from then on input, toggling and the hold on the clock are all
 * off, so the fade can run.
 */
#include "shell/PauseHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SceneFader.h"
#include "platform/ui/StandaloneInputModule.h"
#include "powers/NitrosHandler.h"
#include "race/Game_Manager.h"
#include "race/PauseManager.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "shell/KeyRebinding.h"

using namespace platform;

namespace game {

void PauseHandler::Awake() {
  // The callback captures this object, so the id is kept for OnDestroy to remove the listener.
  backgroundListener_ = engine().onApplicationPause.AddListener(WhileActive(*this, [this](bool paused) {
    OnApplicationPause(paused);
  }));
}

void PauseHandler::OnDestroy() { engine().onApplicationPause.RemoveListener(backgroundListener_); }

void PauseHandler::Start() {
  // Read once the race manager has written the default bindings (it wakes first).
  const PrefsStore& prefs = PrefsStore::Of(engine());
  // Players 1 and 2 land in slots 0 and 1. The names are copied here, so a pad button bound later
  // is not seen until another Start.
  for (int p = 1; p <= 2; ++p) {
    padPause_[p - 1] = prefs.GetString(keys::Binding(p, "Pad", "Pause"));
    padBack_[p - 1] = prefs.GetString(keys::Binding(p, "Pad", "Back"));
  }
}

Game_Manager* PauseHandler::Manager() const { return Game_Manager::instance.get(); }

bool PauseHandler::RaceFinished() const {
  const Game_Manager* gm = Manager();
  return gm && gm->isRaceFinished;
}

bool PauseHandler::WheelOpen() const {
  const NitrosHandler* n = nitrosHandler.get();
  return n && n->isScrollerOn;
}

namespace {
// True when one of both players' buttons went down this frame. An empty name means no binding and
// is skipped rather than asked of the input.
bool AnyDown(const Input& in, const std::string (&names)[2]) {
  for (const std::string& name : names)
    if (!name.empty() && in.GetButtonDown(name)) return true;
  return false;
}
}  // namespace

bool PauseHandler::PauseKeyPressed() const {
  // The key test comes first, so the scene search and the preference lookup run only in a frame
  // with a press.
  if (!input().GetKeyDown(KeyCode::P) && !AnyDown(input(), padPause_)) return false;
  if (scene().Find("Canvas_MainMenu")) return false;
  return PrefsStore::Of(engine()).GetString(keys::Which_GameMode) != keys::GameModeOnline;
}

// The rebinding counts only while the settings screen is really visible, that is, active along
// with its parents.
bool PauseHandler::RebindingHoldsKeys() const {
  const GameObject* settings = settingCanvas.get();
  if (!settings || !settings->activeInHierarchy()) return false;
  const KeyRebinding* rebinding = settings->GetComponentInChildren<KeyRebinding>();
  return rebinding && rebinding->HoldsKeys();
}

void PauseHandler::Update() {
  if (leaving_) return;
  const Input& in = input();
  const bool pauseKey = PauseKeyPressed();
  if (isGamePaused) {
    // Escape and a pad's back button (B) go back to the race, as P and Start do, unless the
    // settings screen is rebinding a key: then the press is the rebinding's.
    if (RebindingHoldsKeys()) return;
    if (pauseKey || in.GetKeyDown(KeyCode::Escape) || AnyDown(in, padBack_)) PauseGame();
    // Without this return the press that has just resumed the race would reach the test below and
    // pause it again in the same frame.
    return;
  }
  const bool escape = in.GetKeyDown(KeyCode::Escape) && !wheelWasOpen_ && !WheelOpen();
  if (pauseKey || escape) PauseGame();
}

// Runs after Update so that the wheel's state is remembered for the next frame. As an example of
// the clock rule, a dialogue that sets the scale to 1 during a pause leaves foundTimeScale_ at 1
// and the clock back at 0. A part that sets 0 changes nothing here, since that equals the paused
// value.
void PauseHandler::LateUpdate() {
  wheelWasOpen_ = WheelOpen();
  // Whatever set the clock while the race is paused sets what resume gives back.
  if (isGamePaused && !leaving_ && time().timeScale() != 0.0f) {
    foundTimeScale_ = time().timeScale();
    time().SetTimeScale(0.0f);
  }
}

void PauseHandler::PauseGame() {
  if (leaving_) return;
  // Only pausing is refused after the finish; a race that is already paused can still be resumed.
  if (!isGamePaused && RaceFinished()) return;
  // The wheel closes first, giving back the pace it had taken (see the header).
  if (NitrosHandler* n = nitrosHandler.get()) n->PauseCloseScroller();
  if (isGamePaused)
    Resume();
  else
    Pause();
}

void PauseHandler::Pause() {
  // The scale must be read before it is set to 0, or resume would give back a stopped clock.
  foundTimeScale_ = time().timeScale();
  time().SetTimeScale(0.0f);
  isGamePaused = true;
  Broadcast();
  ShowMenu(true);
  engine().log().Debug("race paused (time scale " + std::to_string(foundTimeScale_) + " kept for the resume)");
  events().Emit("pause", {{"paused", true}});
}

void PauseHandler::Resume() {
  // With the flag off, LateUpdate leaves the restored clock alone.
  isGamePaused = false;
  time().SetTimeScale(foundTimeScale_);
  Broadcast();
  ShowMenu(false);
  engine().log().Debug("race resumed at time scale " + std::to_string(foundTimeScale_));
  events().Emit("pause", {{"paused", false}});
}

// The call carries no direction, so Pause and Resume must each make it exactly once to keep the
// race's flags in step with isGamePaused.
void PauseHandler::Broadcast() {
  if (GameObject* obj = scene().Find("PauseManager"))
    if (PauseManager* pm = obj->GetComponent<PauseManager>()) pm->PauseGame();
}

void PauseHandler::ShowMenu(bool show) {
  if (GameObject* menu = pauseMenu.get()) menu->SetActive(show);
  if (!show) {
    // Cleared together with the canvas, so that the first ShowSettings of the next pause opens the
    // screen instead of closing it.
    isSettingActive = false;
    if (GameObject* settings = settingCanvas.get()) settings->SetActive(false);
  }
  Game_Manager* gm = Manager();
  StandaloneInputModule* module = gm ? gm->inputModule.get() : nullptr;
  if (module && (show || !RaceFinished())) module->SetEnabled(show);
  EventSystem* es = gm && gm->eventSystem ? gm->eventSystem.get() : EventSystem::Current(scene());
  if (!es) return;
  if (show) {
    es->SetSelectedGameObject(resumeButton.get());
  } else if (GameObject* selected = es->currentSelectedGameObject().get();
             selected && selected == resumeButton.get()) {
    // Only a selection still on Resume is dropped; one that has moved to another widget is left as
    // it is.
    es->SetSelectedGameObject(nullptr);
  }
}

void PauseHandler::LeaveTo(const std::string& sceneName) {
  if (leaving_) return;
  // A fade stands still at time scale 0: the clock runs again before the change is asked for.
  const float before = time().timeScale();
  time().SetTimeScale(1.0f);
  SceneFader& fader = SceneFader::Of(engine());
  // A fader that is already busy also counts as leaving, since a scene change is then under way.
  if (fader.FadeToScene(sceneName, Vector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f) || fader.busy()) {
    // isGamePaused stays true here, so without this flag LateUpdate would set the clock back to 0
    // and the fade would stand still.
    leaving_ = true;
    return;
  }
  // The scene cannot be loaded: the race stays as it was.
  engine().log().Warn("The pause menu cannot load the scene " + sceneName);
  // Put back within the same call; otherwise LateUpdate would take the 1 set above for the scale
  // that resume should give back.
  time().SetTimeScale(before);
}

void PauseHandler::RestartLevel() { LeaveTo(scene().name()); }

void PauseHandler::EndGame() { LeaveTo(kHubScene); }

void PauseHandler::ShowSettings() {
  GameObject* settings = settingCanvas.get();
  if (!settings) return;
  isSettingActive = !isSettingActive;
  settings->SetActive(isSettingActive);
}

void PauseHandler::OnApplicationPause(bool paused) {
  // The isGamePaused test matters because PauseGame toggles: losing the focus during a pause would
  // otherwise resume the race.
  if (!paused || isGamePaused || leaving_ || RaceFinished()) return;
  PauseGame();
}

}  // namespace game
