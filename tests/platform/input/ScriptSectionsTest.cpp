// Scripts that drive several scenes: `scene <Name>` sections, each played from the next load of
// its scene, in file order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

using namespace platform;

namespace {

// Notes "<scene>@<frame>" for every frame H goes down, counting frames from the scene's load.
class TapLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  int frame = 0;

 protected:
  void Update() override {
    ++frame;
    if (input().GetKeyDown(KeyCode::H)) log->push_back(scene().name() + "@" + std::to_string(frame));
  }
};

ScriptedInput MustParse(const std::string& text) {
  std::string error;
  auto script = ScriptedInput::Parse(text, error);
  EXPECT_TRUE(script) << error;
  return script ? *script : ScriptedInput{};
}

}  // namespace

TEST(ScriptSections, ParseNamesTheScenesAndSortsInsideEachSectionOnly) {
  const ScriptedInput s = MustParse(
      "seed 42\n"
      "0.3 tap H\n"
      "0.1 tap J\n"
      "scene   RaceTrack1_Tutorial 1 \t# the first race\r\n"
      "0.2 tap K\n"
      "saved \"Level\" 3\n"
      "0.05 tap L\n"
      "scene Hub\n"
      "scene Hub\n"
      "0.01 tap M\n");
  ASSERT_EQ(s.sections().size(), 4u);
  const std::vector<ScriptSection>& sec = s.sections();
  EXPECT_FALSE(sec[0].named) << "the events before the first scene line";
  EXPECT_EQ(sec[1].scene, "RaceTrack1_Tutorial 1");
  EXPECT_EQ(sec[1].line, 4);
  EXPECT_EQ(sec[2].scene, "Hub");
  EXPECT_EQ(sec[2].begin, sec[2].end) << "a section with no events";
  EXPECT_EQ(sec[3].scene, "Hub");
  std::vector<std::string> keys;
  for (const ScriptEvent& e : s.events()) keys.emplace_back(KeyCodeName(e.key));
  EXPECT_EQ(keys, (std::vector<std::string>{"J", "H", "L", "K", "M"})) << "sorted by time inside each section only";
  EXPECT_EQ(sec[1].begin, 2u);
  EXPECT_EQ(sec[1].end, 4u);
  EXPECT_EQ(s.seed(), std::optional<std::uint64_t>(42));
  EXPECT_EQ(s.savedValues().size(), 1u);

  EXPECT_TRUE(MustParse("seed 1\n0.5 tap H\n").sections().empty()) << "no scene line, no sections";

  // Added events go to the last section.
  ScriptedInput added = MustParse("scene A\n0.5 tap H\nscene B\n0.5 tap J\n");
  ScriptEvent e;
  e.time = 0.1;
  e.key = KeyCode::K;
  e.kind = ScriptEvent::Kind::KeyTap;
  added.Add(e);
  ASSERT_EQ(added.events().size(), 3u);
  EXPECT_EQ(added.events()[2].key, KeyCode::J);
  EXPECT_EQ(added.events()[1].key, KeyCode::K);
  EXPECT_EQ(added.sections()[1].end, 3u);

  for (const char* bad : {"0.1 tap H\nscene\n", "0.1 tap H\nscene   # no name\n"}) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse(bad, error));
    EXPECT_EQ(error, "line 2: scene needs the name of a scene");
  }
}

TEST(ScriptSections, EachSectionPlaysAtTheNextLoadOfItsScene) {
  Engine e;
  std::vector<std::string> log;
  for (const char* name : {"Boot", "Menu", "Other", "RaceTrack1_Tutorial 1"})
    e.RegisterScene(name, [&log](Scene& s) { s.CreateObject("Log")->AddComponent<TapLog>()->log = &log; });
  // Frames are 1/60 s: an event at t plays on the frame that sees t since the load.
  e.input().SetScript(MustParse(
      "0.05 tap H\n"           // the first scene, whatever it is: frame 3
      "scene Menu\n"
      "0.1 tap H\n"            // frame 6
      "0.5 tap H\n"            // frame 30: the menu is left before it
      "scene RaceTrack1_Tutorial 1\n"
      "0.05 tap H\n"
      "scene Menu\n"
      "0.3 tap H\n"));
  const auto visit = [&](const char* scene, int frames) {
    e.LoadScene(scene);
    e.RunFrames(frames);
  };
  visit("Boot", 10);
  visit("Menu", 20);
  visit("Other", 40);  // another scene: nothing plays, the race's section waits
  visit("RaceTrack1_Tutorial 1", 10);
  EXPECT_FALSE(e.input().scriptFinished());
  visit("Other", 40);
  visit("Menu", 40);
  EXPECT_TRUE(e.input().scriptFinished());
  visit("Menu", 40);  // every section played: nothing more
  EXPECT_EQ(log, (std::vector<std::string>{"Boot@3", "Menu@6", "RaceTrack1_Tutorial 1@3", "Menu@18"}));
}

TEST(ScriptSections, AScriptWithoutScenesStillRestartsAtEveryLoad) {
  Engine e;
  std::vector<std::string> log;
  for (const char* name : {"Menu", "Race"})
    e.RegisterScene(name, [&log](Scene& s) { s.CreateObject("Log")->AddComponent<TapLog>()->log = &log; });
  e.input().SetScript(MustParse("seed 3\nsaved \"Level\" 2\n0.1 tap H\n"));
  for (const char* name : {"Menu", "Race", "Race"}) {
    e.LoadScene(name);
    e.RunFrames(10);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"Menu@6", "Race@6", "Race@6"}));
}
