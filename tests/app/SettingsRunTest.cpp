// The settings screen played headless by a script with a player's keys: from the hub's main
// screen up to Settings, down to the music slider, two steps left, Escape back; the profile
// keeps the lower music level and nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/app/GameRun.h"

namespace {

using nlohmann::json;

TEST(SettingsRun, TheKeysOpenTheSettingsAndLowerTheMusic) {
  const std::string dir = testing_app::GameFolder("settings-run");
  const std::string profile = dir + "/profile";
  // Play is selected on the main screen; Settings sits above it. The screen opens on the
  // language button; the music slider is the row below it.
  const std::string script =
      "scene MainMenu\n1 tap UpArrow\n1.3 tap Return\n2.5 tap DownArrow\n2.8 tap LeftArrow\n3.1 tap LeftArrow\n3.5 tap Escape\n";
  std::ofstream(dir + "/keys.txt") << script;
  const testing_app::GameResult r = testing_app::RunGame("--input " + dir + "/keys.txt --json --profile " + profile + " --seconds 5", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> screens;
  for (const json& e : testing_app::JsonLines(r.out))
    if (e["event"] == "screen") screens.push_back(e);
  ASSERT_EQ(screens.size(), 2u) << r.out;
  EXPECT_EQ(screens[0]["screen"], "settings");
  EXPECT_EQ(screens[0]["open"], true);
  EXPECT_EQ(screens[1]["screen"], "settings");
  EXPECT_EQ(screens[1]["open"], false);

  platform::Engine engine(platform::EngineConfig{1, true});
  ASSERT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
  const game::SaveStore& save = game::SaveStore::Of(engine);
  const float music = save.Load(game::keys::MusicValue, 99.0f);
  EXPECT_LT(music, 0.0f) << "two steps down from 0 dB";
  EXPECT_GT(music, -80.0f) << "two steps are not silence";
  EXPECT_FLOAT_EQ(save.Load(game::keys::SFXValue, 99.0f), 0.0f) << "the sound level is not touched";
  EXPECT_EQ(save.Load(game::keys::Locale, -1), game::keys::LocaleDefault) << "the language is not touched";
}

// The window's choices on the second page, by the keys: written into the settings file the
// command line names, its own lines kept, and read at the next start.
TEST(SettingsRun, TheWindowChoicesGoIntoTheSettingsFileAndAreReadAtTheNextStart) {
  const std::string dir = testing_app::GameFolder("settings-window");
  const std::string settings = dir + "/settings.ini";
  std::ofstream(settings) << "# my window\nrate_url = https://mine.example/rate\nwindow_width = 1280\nwindow_height = 720\n";
  // Settings (above Play); six rows down to Back at the panel's foot, left to More Settings,
  // Enter; four rows down that page to Window Size, Enter; the first time also Full Screen below.
  std::string open = "scene MainMenu\n1 tap UpArrow\n1.3 tap Return\n";
  double t = 1.5;
  for (int i = 0; i < 6; ++i) open += std::to_string(t += 0.2) + " tap DownArrow\n";
  open += std::to_string(t += 0.2) + " tap LeftArrow\n";
  open += std::to_string(t += 0.2) + " tap Return\n";
  for (int i = 0; i < 4; ++i) open += std::to_string(t += 0.2) + " tap DownArrow\n";
  open += std::to_string(t += 0.3) + " tap Return\n";
  const std::string fullscreen = std::to_string(t + 0.3) + " tap DownArrow\n" + std::to_string(t + 0.6) + " tap Return\n";
  std::ofstream(dir + "/first.txt") << open + fullscreen;
  std::ofstream(dir + "/second.txt") << open;
  const std::string common = " --json --profile " + dir + "/profile --settings " + settings + " --seconds 7";

  const testing_app::GameResult first = testing_app::RunGame("--input " + dir + "/first.txt" + common, dir);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(testing_app::ReadFile(settings),
            "# my window\nrate_url = https://mine.example/rate\nwindow_width = 1600\nwindow_height = 900\nfullscreen = true\n");
  // The next start reads 1600 x 900 and full screen: one more press goes on to 1920 x 1080.
  const testing_app::GameResult second = testing_app::RunGame("--input " + dir + "/second.txt" + common, dir);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(testing_app::ReadFile(settings),
            "# my window\nrate_url = https://mine.example/rate\nwindow_width = 1920\nwindow_height = 1080\nfullscreen = true\n");
  EXPECT_EQ(second.err.find("Window settings not saved"), std::string::npos) << second.err;
}

// The controls page by the keys: Enter on a row waits for the next key (not the Enter itself),
// which becomes the binding; the arrows can be bound too.
TEST(SettingsRun, TheKeysRebindTheDrivingKeys) {
  const std::string dir = testing_app::GameFolder("settings-keys");
  const std::string profile = dir + "/profile";
  // Settings; six rows down to Back, two left to Controls, Enter; Enter on Left, A; down to
  // Right, Enter, LeftArrow (free now).
  std::string script = "scene MainMenu\n1 tap UpArrow\n1.3 tap Return\n";
  double t = 1.5;
  for (int i = 0; i < 6; ++i) script += std::to_string(t += 0.2) + " tap DownArrow\n";
  script += "2.9 tap LeftArrow\n3.1 tap LeftArrow\n3.3 tap Return\n3.6 tap Return\n3.9 tap A\n4.2 tap DownArrow\n4.5 tap Return\n"
            "4.8 tap LeftArrow\n";
  std::ofstream(dir + "/keys.txt") << script;
  std::ofstream(dir + "/settings.ini") << "";
  const testing_app::GameResult r = testing_app::RunGame(
      "--input " + dir + "/keys.txt --profile " + profile + " --settings " + dir + "/settings.ini --seconds 7", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  platform::Engine engine(platform::EngineConfig{1, true});
  ASSERT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
  const game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  EXPECT_EQ(prefs.GetString(game::keys::Binding(1, "Desktop", "Left")), "A");
  EXPECT_EQ(prefs.GetString(game::keys::Binding(1, "Desktop", "Right")), "LeftArrow");
  EXPECT_EQ(prefs.GetString(game::keys::Binding(1, "Desktop", "Acceleration")), "UpArrow") << "the others keep the race's keys";
}

}  // namespace
