#pragma once
// A small scene holding only what a race ends with: the result board, the reward screen and the
// bonus card as every track builds them, the scene's event system with its input module switched
// off (as the race leaves it), and a UI driver that routes keys and the pointer to them. "MainMenu"
// is an empty scene, so the way back to the hub can be taken.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ResultScreen.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "progression/MainMenuController.h"
#include "progression/TreasureHandler.h"
#include "progression/WinningRewardHandler.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/support/UiFixture.h"

namespace testing_results {

struct Board {
  platform::Engine engine{platform::EngineConfig{1, true}};
  std::shared_ptr<platform::FixedLocalClock> clock = std::make_shared<platform::FixedLocalClock>();
  std::vector<platform::Event> events;

  // `profile`: a folder for the stores (empty: in memory); `prepare` writes saved values first.
  explicit Board(int level, const std::string& profile = {}, const std::function<void(platform::Engine&)>& prepare = {}) {
    engine.log().SetQuiet(true);
    platform::LocalClock::Register(engine, clock);
    if (!profile.empty()) game::OpenProfile(engine, profile, platform::Synchronous::Normal);
    if (prepare) prepare(engine);
    engine.events().AddListener([this](const platform::Event& e) { events.push_back(e); });
    engine.RegisterScene("MainMenu", [](platform::Scene&) {});
    engine.RegisterScene("Board", [level](platform::Scene& s) {
      platform::GameObject* ui = s.CreateObject("EventSystem");
      ui->AddComponent<platform::EventSystem>();
      ui->AddComponent<platform::StandaloneInputModule>()->SetEnabled(false);
      ui->AddComponent<testing_support::UiDriver>();
      content::TrackData t;
      t.scene = "Board";
      t.levelIndex = level;
      content::BuildResultScreen(s, t);
    });
    engine.LoadScene("Board");
    engine.RunFrame(1.0 / 60.0);
  }

  platform::Scene& scene() { return *engine.activeScene(); }
  bool onBoard() { return engine.activeScene() && scene().name() == "Board"; }
  platform::GameObject* Find(const std::string& name) {
    for (const auto& o : scene().objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
  bool Shown(const std::string& name) {
    platform::GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  platform::Button* ButtonNamed(const std::string& name) {
    platform::GameObject* o = Find(name);
    return o ? o->GetComponent<platform::Button>() : nullptr;
  }
  game::WinningRewardHandler* results() { return Find("Canvas_Result")->GetComponent<game::WinningRewardHandler>(); }
  game::TreasureHandler* treasure() { return Find("Canvas_Reward")->GetComponent<game::TreasureHandler>(); }
  game::MainMenuController* controller() { return scene().FindObjectOfType<game::MainMenuController>(); }
  game::PrefsStore& prefs() { return game::PrefsStore::Of(engine); }
  game::SaveStore& save() { return game::SaveStore::Of(engine); }

  double now() { return engine.time().timeSinceLevelLoad(); }
  // Runs `seconds` of frames (or until `stop`).
  void Run(double seconds, const std::function<bool()>& stop = {}) { engine.RunUntil(now() + seconds, 1.0 / 60.0, stop); }
  // The player finished in `position`: the board shows 2 s later and its sequence runs to its
  // buttons.
  void Finish(int position) {
    game::WinningRewardHandler::playerRank = position;
    controller()->ShowResultCanvas();
    Run(12.0, [&] { return Shown("Result_VictoryButtons") || Shown("Result_FailedButtons"); });
  }
  // A key pressed for one frame and let go.
  void Key(platform::KeyCode key) {
    engine.input().SetKey(key, true);
    engine.RunFrame(1.0 / 60.0);
    engine.input().SetKey(key, false);
    engine.RunFrame(1.0 / 60.0);
  }
  void Click(const std::string& button) {
    platform::Button* b = ButtonNamed(button);
    if (b) b->Press();
    engine.RunFrame(1.0 / 60.0);
  }
  // Taps Continue until the reward screen shows `step` (or the scene changes).
  void TapUntilStep(int step) {
    for (int i = 0; i < 20 && onBoard() && treasure()->rewardCount < step; ++i) {
      Click("Reward_Continue");
      Run(0.2);
    }
  }
  std::vector<platform::Event> Named(const std::string& name) const {
    std::vector<platform::Event> out;
    for (const auto& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }
  platform::GameObject* selected() {
    platform::EventSystem* es = platform::EventSystem::Current(scene());
    return es ? es->currentSelectedGameObject().get() : nullptr;
  }
};

}  // namespace testing_results
