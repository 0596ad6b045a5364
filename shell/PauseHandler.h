#pragma once
// PauseHandler: the race's pause, one per race scene.
//
// Pausing stops the game clock (time scale 0) and shows the pause menu; resuming hides it and
// gives back the time scale the pause found. Every way in goes through PauseGame:
//   Escape         pauses, and resumes while paused; while the power wheel is open it is the
//                  wheel's (it closes the wheel, nothing used) and pauses nothing
//   P, pad Start   pause and resume (the pad's button is the one bound under "PP_1_Pad_Pause"
//                  or "PP_2_Pad_Pause"); not while the scene holds the racing core's own menu
//                  canvas ("Canvas_MainMenu", which takes these keys) nor in an online race
//   pad B          resumes while paused (the button bound under "PP_1_Pad_Back" or
//                  "PP_2_Pad_Back")
//   the menu       Resume, Restart (the same track again) and Home (the hub), by pointer,
//                  keyboard or pad
//   the background the application losing the focus or minimised (Engine::onApplicationPause)
//                  pauses; coming back does not resume
// Nothing pauses once the race is over for the player (Game_Manager::isRaceFinished).
//
// The time scale found. Pausing first closes the power wheel (NitrosHandler::PauseCloseScroller),
// whose close gives back the pace the wheel had taken (0.2 back to 1, the physics step back to
// 0.02 s), and only then reads the time scale: that is the race's own pace without the wheel,
// and the one resume gives back. So a pause taken with the wheel open resumes at 1 with the
// wheel closed (the wheel's slow-down belongs to the open wheel, never to a closed one), a pause
// taken during another slow motion resumes at that slow motion, and a pause taken while
// something else had stopped the clock (a dialogue at time scale 0) resumes with it still
// stopped. A part that sets the time scale while the race is paused (a dialogue ending) changes
// what resume gives back, never the paused race: the clock stays at 0 until the resume.
//
// The race's own pause flags follow the pause: pausing and resuming each run the race's pause
// broadcast (PauseManager) once, so the countdown, the race manager, the cars (and their
// sounds), their drivers, the cameras, the particles and the lap counter say they are paused
// exactly while the race is. Leaving through Restart or Home sets the time scale to 1 first (a
// fade stands still at 0) and keeps those flags on, so the race stays still under the fade.
//
// While the menu shows, the scene's StandaloneInputModule is on (the arrows and the pad move the
// selection, which starts on Resume) and the power keys do nothing (the powers' own gates see
// the stopped clock); on resume the module goes off again unless the race has finished (its
// result board takes the keys then).
//
// Each pause and resume is a "pause" event with the field `paused` (true or false).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace game {

class Game_Manager;
class NitrosHandler;

class PauseHandler : public platform::Component {
 public:
  platform::Ref<platform::GameObject> pauseMenu;
  platform::Ref<platform::GameObject> settingCanvas;
  platform::Ref<NitrosHandler> nitrosHandler;
  // The menu's Resume button: the keyboard's and the pad's selection when the menu shows.
  platform::Ref<platform::GameObject> resumeButton;

  // Pauses, or resumes when paused; refuses to pause once the race is over for the player.
  void PauseGame();
  // Leave the paused race: the same track again, or the hub ("MainMenu").
  void RestartLevel();
  void EndGame();
  void ShowSettings();
  // The application went to the background (true) or came back (false).
  void OnApplicationPause(bool paused);

  bool isPaused() const { return isGamePaused; }
  // The time scale that resume gives back.
  float foundTimeScale() const { return foundTimeScale_; }
  // Whether Restart or Home has started the scene change.
  bool leaving() const { return leaving_; }

  static constexpr const char* kHubScene = "MainMenu";

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Game_Manager* Manager() const;
  bool RaceFinished() const;
  bool WheelOpen() const;
  // Whether a P or pad-pause press of this frame counts.
  bool PauseKeyPressed() const;
  bool RebindingHoldsKeys() const;
  void Pause();
  void Resume();
  void Broadcast();
  void ShowMenu(bool show);
  void LeaveTo(const std::string& sceneName);

  bool isGamePaused = false;
  bool isSettingActive = false;
  float foundTimeScale_ = 1.0f;
  bool leaving_ = false;
  // The wheel was open at the end of the previous frame: an Escape this frame is the wheel's,
  // even when the wheel has already closed on it.
  bool wheelWasOpen_ = false;
  std::string padPause_[2];
  std::string padBack_[2];
  platform::Signal<bool>::ListenerId backgroundListener_ = 0;
};

}  // namespace game
