#pragma once
// The hub scene in a headless engine, with a tiny stand-in scene under every level's scene name
// so that a level's start can be followed to its load, and the events the hub emits. The stores
// are in memory unless a profile folder is given (a second Hub on the same folder is the game
// started again); with `routeUi` the pointer, the arrows and Enter reach the menus as in a
// scripted run. Unless `dailyCalendar`, the daily reward's seven days count as taken (as for a
// player who has had them all), so that its calendar does not come over the screen under test
// two seconds after the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/HubScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/HeadlessUi.h"
#include "progression/CarSelectionHandler.h"
#include "progression/LevelInfoPanel.h"
#include "progression/LevelSelectButton.h"
#include "progression/Levels.h"
#include "progression/MainMenuHandler.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"

namespace hub_test {

// The drawn parts under `o`: how many objects of its subtree carry a mesh.
inline int DrawnParts(platform::GameObject& o) {
  int n = o.GetComponent<platform::MeshRenderer>() ? 1 : 0;
  for (platform::Transform* c : o.transform().children()) n += DrawnParts(c->gameObject());
  return n;
}

class Hub {
 public:
  explicit Hub(platform::EngineConfig config = {}, const std::string& profile = {}, bool routeUi = false,
               bool dailyCalendar = false)
      : engine(config) {
    if (!profile.empty()) game::OpenProfile(engine, profile, platform::Synchronous::Normal);
    if (!dailyCalendar) save().Save(game::keys::DailyReward, 7);
    if (routeUi) platform::HeadlessUi::Install(engine);
    content::RegisterHubScene(engine);
    for (int level = 1; level <= game::LevelCount; ++level)
      engine.RegisterScene(game::LevelNumberToNameConverter(level), [](platform::Scene& s) { s.CreateObject("Track_Stand_In"); });
    engine.events().AddListener([this](const platform::Event& e) { events.push_back(e); });
  }

  game::PrefsStore& prefs() { return game::PrefsStore::Of(engine); }
  game::SaveStore& save() { return game::SaveStore::Of(engine); }

  // Loads the hub and runs its first frames.
  void Open() {
    ASSERT_TRUE(engine.LoadScene("MainMenu"));
    engine.RunFrames(2);
    ASSERT_TRUE(handler());
  }
  platform::Scene& scene() { return *engine.activeScene(); }
  game::MainMenuHandler* handler() { return engine.activeScene()->FindObjectOfType<game::MainMenuHandler>(); }
  // The map's button of `level`; opens the map first when it is closed.
  game::LevelSelectButton* Level(int level) {
    if (!handler()->isLevelCanvasShown) {
      handler()->ShowLevelCanvas();
      engine.RunFrames(1);
    }
    for (game::LevelSelectButton* b : scene().FindObjectsOfType<game::LevelSelectButton>())
      if (b->ownLevel == level) return b;
    return nullptr;
  }
  game::LevelInfoPanel* Panel() { return handler()->levelInfoPanel.get(); }
  // The garage, open or not.
  game::CarSelectionHandler* garage() { return handler()->carSelectionHandler.get(); }
  // Opens the garage and runs a frame.
  void OpenGarage() {
    if (!handler()->isCarCanvasActive) handler()->ShowCarCanvas();
    engine.RunFrames(1);
  }
  void CloseGarage() {
    if (handler()->isCarCanvasActive) handler()->ShowCarCanvas();
    engine.RunFrames(1);
  }
  platform::GameObject* Object(const std::string& name) {
    for (const auto& o : scene().objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
  bool Shown(const std::string& name) {
    platform::GameObject* o = Object(name);
    return o && o->activeInHierarchy();
  }
  void Tap(platform::KeyCode key) {
    engine.input().SetKey(key, true);
    engine.RunFrames(1);
    engine.input().SetKey(key, false);
    engine.RunFrames(1);
  }
  // Runs until the active scene is not the hub (or `seconds` of game time pass); its name then.
  std::string SceneAfter(double seconds) {
    const std::uint64_t loads = engine.sceneLoadCount();
    for (int i = 0; i < static_cast<int>(seconds * 60.0) && engine.sceneLoadCount() == loads; ++i) engine.RunFrames(1);
    return engine.activeScene()->name();
  }
  std::vector<const platform::Event*> EventsNamed(const std::string& name) const {
    std::vector<const platform::Event*> out;
    for (const auto& e : events)
      if (e.name == name) out.push_back(&e);
    return out;
  }

  platform::Engine engine;
  std::vector<platform::Event> events;
};

}  // namespace hub_test
