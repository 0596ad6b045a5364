// toyrace: the game's executable.
//
//   toyrace [options]            play: the race in a window (or headless, printing its events)
//   toyrace --help | --version
// Subcommands come before the options (toyrace <command> ...):
//   toyrace sim [options]        race many headless races and print their results (app/Sim.h)
//   toyrace cars [--json]        list the car catalogue (app/Cars.h)
//
// Exit status: 0 when the run ends as asked, 1 on a failure while running, 2 on bad usage.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/Cars.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/DesktopSettings.h"
#include "app/RunningLocalClock.h"
#include "app/Sim.h"
#include "app/Windowed.h"
#include "content/Scenes.h"
#include "content/HubScene.h"
#include "content/IntroScene.h"
#include "content/StartScene.h"
#include "platform/clock/DateTime.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/DisplayMode.h"
#include "platform/core/Engine.h"
#include "platform/core/QualityLevel.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/files/Quote.h"
#include "platform/files/TextFile.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/HttpsGet.h"
#include "platform/storage/UserFolders.h"
#include "platform/system/LinkOpener.h"
#include "race/Autopilot.h"
#include "race/Game_Manager.h"
#include "saves/Accessibility.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"
#include "saves/RaceValues.h"
#include "progression/AnalyticsRecorder.h"
#include "progression/AnalyticsSender.h"
#include "shell/RemoteConfigClient.h"
#include "shell/Languages.h"
#include "shell/WorldTimeClient.h"

namespace {

const char* const kUsage = R"(toyrace - toy cars racing laps around a house

Usage: toyrace [options]
       toyrace <subcommand> [options]

Subcommands:
  sim                 race many headless races and print their results ('toyrace sim --help')
  cars                list the car catalogue: prices, stat bars, stars ('toyrace cars --help')

Plays the race in a window. A scripted run (--seconds, --input, --autopilot, --json,
--record-input) runs headless, as fast as the machine allows, unless --windowed is given.

Options:
  --windowed          play in a window (the default)
  --fullscreen        play full screen (F11 or Alt+Enter switches while playing)
  --size WxH          window size in window units (default: 1280x720)
  --no-sound          play silently
  --screenshot FILE   render the frames asked by --frames at a fixed 1/60 s each, save the
                      last one as a PNG to FILE and quit
  --frames N          with --screenshot: which frame to save (default: 1); alone: quit after N
                      frames
  --draw-from N       with --screenshot: draw from frame N on; the frames before it run the game
                      without drawing it, so a picture of a late moment comes sooner
  --headless          run without a window and without sound, printing the race's events
  --scene NAME        the scene to start in (default: the start-up, then the hub); a level's
                      scene, e.g. RaceTrack1_1, races it at once
  --seed N            seed of the race's random draws (default: 1, or the seed of the
                      recording --input plays); same seed, same race
  --seconds S         stop after S seconds of game time (headless default: 30)
  --input FILE        play a scripted input file (see the README for its format)
  --autopilot         a built-in driver presses the player's keys to follow the route
  --autopilot-after S the autopilot, from S seconds after the load (the pack goes ahead)
  --record-input FILE with --autopilot: write its key presses as a scripted input file, with
                      the seed and the saved values the race read, so that --input replays it
  --json              print race events as one JSON object per line
  --profile DIR       keep the saved progress in DIR (default: $XDG_DATA_HOME/toyrace), and
                      the game's log and analytics file too (default: $XDG_STATE_HOME/toyrace)
  --sync MODE         store durability: "normal" (default; survives a crash of the game) or
                      "full" (also survives a power cut, slower writes)
  --verbose           also show the game's debug lines on standard error (what a driver or a
                      power decided)
  --dev               turn the developer keys on (test chests, unlocking cars ...)
  --clock DATETIME    the game's local clock starts at DATETIME, e.g. 2026-12-24T09:30:00,
                      and runs on with the game (a headless run reads the same times each run)
  --world-time URL    ask the world time of the https:// service at URL (its /api/ip); overrides
                      world_time_url of the settings file. Without an address the game asks
                      nobody and has no world time
  --ca-bundle FILE    trust the certificates of this PEM file for the world-time service instead
                      of the system's; overrides ca_bundle of the settings file
  --language CODE     show the game in this language and keep it as the player's choice: ar zh
                      nl en fr de hi id it ja ko pt ru es tr (default: the saved choice, else
                      the machine's language)
  --settings FILE     read the settings from FILE instead of
                      $XDG_CONFIG_HOME/toyrace/settings.ini (~/.config/toyrace/settings.ini)
  --help              show this text
  --version           show the version

Keys: arrows drive, H puts the car back on the road, P pauses, F12 saves a screenshot,
F11 or Alt+Enter toggles full screen; closing the window quits.
A pad drives with the left stick, the right trigger (accelerate) and the left trigger
(brake); Y puts the car back, Start pauses.
)";

enum class Mode { Default, Headless, Windowed };

struct Options {
  Mode mode = Mode::Default;
  bool headless = false;  // what the run does, decided from `mode` and the scripted options
  bool scripted = false;  // --seconds, --input, --autopilot, --json or --record-input given
  bool secondsGiven = false;
  std::string scene = content::kStartScene;
  std::uint64_t seed = 1;
  bool seedGiven = false;  // else a recording's own seed, when it has one
  double seconds = 30.0;
  std::string inputFile;
  bool autopilot = false;
  bool verbose = false;
  bool dev = false;
  double autopilotAfter = 0.0;  // seconds since the load before the autopilot takes the wheel
  std::string recordFile;
  bool json = false;
  std::string profile;
  bool fullSync = false;
  std::optional<platform::DateTime> clock;  // --clock: the local clock's start
  std::string worldTime;                    // --world-time
  std::string caBundle;                     // --ca-bundle
  std::string settingsFile;                 // --settings
  int language = -1;                        // --language: its locale index; -1 when not given
  app::WindowedRun window;
  bool sizeGiven = false;                   // --size: wins over the settings file for this run
  bool fullscreenGiven = false;             // --fullscreen: likewise
};

[[noreturn]] void BadUsage(const std::string& message) {
  std::fprintf(stderr, "toyrace: %s\nTry 'toyrace --help'.\n", message.c_str());
  std::exit(2);
}

// "1280x720" as (1280, 720); each side 320 to 16384.
std::optional<std::pair<int, int>> ParseSize(const std::string& s) {
  const std::size_t x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return std::nullopt;
  auto side = [](const std::string& part) -> std::optional<int> {
    if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int v = std::stoi(part);
    if (v < 320 || v > 16384) return std::nullopt;
    return v;
  };
  auto w = side(s.substr(0, x)), h = side(s.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

Options Parse(int argc, char** argv) {
  Options o;
  if (const char* sync = std::getenv("TOYRACE_SYNC"); sync && std::string(sync) == "full") o.fullSync = true;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') BadUsage("unknown command " + platform::QuoteValue(args[0]));
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= args.size()) BadUsage(a + " needs " + what);
      if (args[i + 1].empty()) BadUsage(a + " needs " + what + ", not an empty value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--version") {
      std::printf("toyrace %s\n", TOYRACE_VERSION);
      std::exit(0);
    } else if (a == "--headless" || a == "--windowed" || a == "--fullscreen") {
      const Mode m = a == "--headless" ? Mode::Headless : Mode::Windowed;
      if (o.mode != Mode::Default && o.mode != m) BadUsage("--headless cannot be used with --windowed or --fullscreen");
      o.mode = m;
      if (a == "--fullscreen") o.window.fullscreen = o.fullscreenGiven = true;
    } else if (a == "--size") {
      const std::string v = value("a size like 1280x720");
      auto size = ParseSize(v);
      if (!size) BadUsage("--size needs a window size like 1280x720 (each side 320 to 16384), not " + platform::QuoteValue(v));
      o.window.width = size->first;
      o.window.height = size->second;
      o.sizeGiven = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--no-sound") {
      o.window.sound = false;
    } else if (a == "--screenshot") {
      o.window.screenshotPath = value("a PNG file");
      if (o.window.screenshotPath.empty()) BadUsage("--screenshot needs a PNG file");
    } else if (a == "--frames") {
      const std::string v = value("a number of frames");
      const auto n = toyrace::ParseWhole(v, 1, 10000000);
      if (!n) BadUsage("--frames needs a whole number of frames from 1, not " + platform::QuoteValue(v));
      o.window.frames = static_cast<int>(*n);
    } else if (a == "--draw-from") {
      const std::string v = value("a frame number");
      const auto n = toyrace::ParseWhole(v, 1, 10000000);
      if (!n) BadUsage("--draw-from needs a whole number of frames from 1, not " + platform::QuoteValue(v));
      o.window.drawFrom = static_cast<int>(*n);
    } else if (a == "--scene") {
      o.scene = value("a scene name");
    } else if (a == "--seed") {
      const std::string v = value("a number");
      const auto n = toyrace::ParseSeed(v);
      if (!n) BadUsage("--seed needs a whole number, not " + platform::QuoteValue(v));
      o.seed = *n;
      o.seedGiven = true;
    } else if (a == "--seconds") {
      const std::string v = value("a number of seconds");
      auto n = toyrace::ParseNumber(v);
      if (!n || !(*n > 0.0) || *n > 1e6) BadUsage("--seconds needs a positive number of seconds, not " + platform::QuoteValue(v));
      o.seconds = *n;
      o.scripted = o.secondsGiven = true;
    } else if (a == "--input") {
      o.inputFile = value("a file");
      o.scripted = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
      o.scripted = true;
    } else if (a == "--autopilot-after") {
      const std::string v = value("a number of seconds");
      auto n = toyrace::ParseNumber(v);
      if (!n || !(*n >= 0.0) || *n > 1e6) BadUsage("--autopilot-after needs a number of seconds from 0, not " + platform::QuoteValue(v));
      o.autopilotAfter = *n;
      o.autopilot = o.scripted = true;
    } else if (a == "--record-input") {
      o.recordFile = value("a file");
      o.scripted = true;
    } else if (a == "--json") {
      o.json = true;
      o.scripted = true;
    } else if (a == "--profile") {
      o.profile = value("a folder");
      if (o.profile.empty()) BadUsage("--profile needs a folder");
    } else if (a == "--clock") {
      const std::string v = value("a date and time");
      o.clock = platform::DateTime::ParseIso(v);
      if (!o.clock) BadUsage("--clock needs a date and time like 2026-12-24T09:30:00, not " + platform::QuoteValue(v));
    } else if (a == "--world-time") {
      o.worldTime = value("an https:// address");
      if (!platform::IsHttpsAddress(o.worldTime))
        BadUsage("--world-time needs an https:// address, not " + platform::QuoteValue(o.worldTime));
    } else if (a == "--ca-bundle") {
      o.caBundle = value("a certificate file");
      std::error_code ec;
      if (!std::filesystem::is_regular_file(o.caBundle, ec))
        BadUsage("--ca-bundle needs a certificate file (PEM); " + platform::QuoteValue(o.caBundle) + " is not one");
    } else if (a == "--language") {
      const std::string v = value("a language code");
      o.language = game::LocalizationManager::LocaleIndexOf(v);
      if (o.language < 0) BadUsage("--language needs one of ar zh nl en fr de hi id it ja ko pt ru es tr, not " + platform::QuoteValue(v));
    } else if (a == "--settings") {
      o.settingsFile = value("a settings file");
    } else if (a == "--sync") {
      const std::string v = value("normal or full");
      if (v == "normal")
        o.fullSync = false;
      else if (v == "full")
        o.fullSync = true;
      else
        BadUsage("--sync takes 'normal' or 'full', not " + platform::QuoteValue(v));
    } else {
      BadUsage("unknown option " + platform::QuoteValue(a));
    }
  }
  const bool windowOnly = !o.window.screenshotPath.empty() || o.window.frames > 0 || !o.window.sound ||
                          o.window.width != app::WindowedRun{}.width || o.window.height != app::WindowedRun{}.height;
  if (o.mode == Mode::Headless && windowOnly)
    BadUsage("--size, --no-sound, --screenshot and --frames need the window; they cannot be used with --headless");
  if (o.window.drawFrom > 1 && o.window.screenshotPath.empty())
    BadUsage("--draw-from is for a screenshot: it needs --screenshot");
  if (o.window.drawFrom > std::max(1, o.window.frames))
    BadUsage("--draw-from must not be later than the frame --frames saves");
  if (!o.recordFile.empty() && !o.autopilot)
    BadUsage("--record-input records the autopilot's key presses: it needs --autopilot (or --autopilot-after)");
  if (!o.recordFile.empty() && !o.inputFile.empty() && platform::SameFile(o.inputFile, o.recordFile))
    BadUsage("--record-input cannot write " + platform::QuoteValue(o.recordFile) + ", the file --input reads");
  if (o.mode == Mode::Default) o.mode = o.scripted && !windowOnly ? Mode::Headless : Mode::Windowed;
  o.headless = o.mode == Mode::Headless;
  if (!o.headless && o.secondsGiven) o.window.seconds = o.seconds;
  return o;
}

// The pages the settings screen links to, from the settings file (or its defaults). A headless
// run has no one at a browser: a scripted press of a link is logged and opens nothing.
void SetUpLinks(platform::Engine& engine, const app::DesktopSettings& settings, const Options& o) {
  platform::LinkOpener& links = platform::LinkOpener::Of(engine);
  links.rateUrl = settings.rateUrl;
  links.privacyUrl = settings.privacyUrl;
  links.supportUrl = settings.supportUrl;
  if (o.headless) links.launch = nullptr;
}

// The window the settings file chose, under what the command line asks for this run; a change
// the settings screen makes is written back to the file for the next start.
void SetUpDisplay(platform::Engine& engine, const app::DesktopSettings& settings, const std::string& path, const Options& o) {
  platform::DisplayMode& mode = platform::DisplayMode::Of(engine);
  const bool savedSize = settings.windowWidth > 0 && settings.windowHeight > 0;
  mode.SetQuietly(o.sizeGiven || !savedSize ? o.window.width : settings.windowWidth,
                  o.sizeGiven || !savedSize ? o.window.height : settings.windowHeight,
                  o.fullscreenGiven || !settings.fullscreen ? o.window.fullscreen : *settings.fullscreen);
  if (path.empty()) return;
  platform::Engine* e = &engine;
  mode.onChanged.AddListener([e, path] {
    const platform::DisplayMode& m = platform::DisplayMode::Of(*e);
    std::string error;
    if (!app::WriteDisplaySettings(path, m.width(), m.height(), m.fullscreen(), error)) e->log().Warn("Window settings not saved: " + error);
  });
}

// The world-time service the settings and the command line name, registered when there is one.
// 0, or the exit status of a settings file the command line names that cannot be read.
int SetUpWorldTime(platform::Engine& engine, const Options& o, app::DesktopSettings& settings) {
  const bool named = !o.settingsFile.empty();
  std::string error;
  if (!app::ReadDesktopSettings(named ? o.settingsFile : app::DefaultSettingsPath(), named, settings, engine.log(), error)) {
    std::fprintf(stderr, "toyrace: cannot read the settings: %s\n", error.c_str());
    return 2;
  }
  SetUpLinks(engine, settings, o);
  SetUpDisplay(engine, settings, named ? o.settingsFile : app::DefaultSettingsPath(), o);
  const std::string address = o.worldTime.empty() ? settings.worldTimeUrl : o.worldTime;
  if (address.empty()) return 0;
  const std::string bundle = o.caBundle.empty() ? settings.caBundle : o.caBundle;
  // Headless, the hub waits for the reply in the frame it asks, so the run is the same each time.
  if (auto client = game::WorldTimeClient::Create(address, bundle, engine.log(), o.headless)) {
    engine.log().Debug("World time from " + platform::QuoteValue(client->Address()));
    game::WorldTimeService::Register(engine, std::move(client));
  }
  return 0;
}

// Where the game's records go: the profile folder when --profile names one (a test's run keeps
// everything in its own folder), else $XDG_STATE_HOME/toyrace.
std::string RecordsFolder(const Options& o) {
  return o.profile.empty() ? platform::UserFolders::StateFolder() : o.profile;
}

// "2026-12-26T06:00:00Z": the analytics lines' time stamps.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  char stamp[32] = "";
  if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return stamp;
}

// The remote settings' source the settings file names (an address, else a local file), and the
// analytics file with its sender when an analytics address is set. Headless, a fetch or a send
// finishes before the game goes on, so the run is the same each time.
void SetUpRemoteServices(platform::Engine& engine, const Options& o, const app::DesktopSettings& settings) {
  if (!settings.remoteConfigUrl.empty()) {
    if (auto source = game::HttpsRemoteConfig::Create(settings.remoteConfigUrl, settings.caBundle, engine.log(), o.headless))
      game::RemoteConfigSource::Register(engine, std::move(source));
  } else if (!settings.remoteConfigFile.empty()) {
    game::RemoteConfigSource::Register(engine, std::make_shared<game::FileRemoteConfig>(settings.remoteConfigFile));
  }
  const std::string file = RecordsFolder(o) + "/analytics.jsonl";
  auto recorder = std::make_shared<game::AnalyticsRecorder>(file, &UtcNow, engine.log());
  if (!settings.analyticsUrl.empty()) {
    if (platform::IsHttpsAddress(settings.analyticsUrl))
      recorder->SetSender(std::make_unique<game::AnalyticsSender>(settings.analyticsUrl, settings.caBundle, file, o.headless));
    else
      engine.log().Warn("The analytics address " + platform::QuoteValue(settings.analyticsUrl) +
                        " is not an https:// address; analytics are recorded in " + platform::QuoteValue(file) + " only");
  }
  game::AnalyticsRecorder::Register(engine, std::move(recorder));
}

// The language files of the data folder behind every language the game selects, and the saved
// language (or --language, saved as the player's choice) selected at once, so that a run
// starting in a level's scene shows it too.
void SetUpLanguages(platform::Engine& engine, const std::string& dataFolder, const Options& o) {
  game::Languages::Install(engine, dataFolder + "/lang");
  game::SaveStore& save = game::SaveStore::Of(engine);
  if (o.language >= 0) save.Save(game::keys::Locale, o.language);
  game::LocalizationManager::SelectLocale(save.Load(game::keys::Locale, game::keys::LocaleDefault));
}

int Run(const Options& o) {
  std::string dataError;
  const std::string dataFolder = app::FindDataFolder(dataError);
  if (dataFolder.empty()) {
    std::fprintf(stderr, "toyrace: %s\n", dataError.c_str());
    return 1;
  }
  // A recording replays with the seed it was made with, unless --seed says otherwise.
  std::optional<platform::ScriptedInput> script;
  if (!o.inputFile.empty()) {
    std::string error;
    script = platform::ScriptedInput::LoadFile(o.inputFile, error);
    if (!script) {
      std::fprintf(stderr, "toyrace: %s\n", error.c_str());
      return 2;
    }
  }
  const std::uint64_t seed = !o.seedGiven && script && script->seed() ? *script->seed() : o.seed;
  platform::EngineConfig config;
  config.seed = seed;
  config.headless = o.headless;
  config.presentation = !o.headless;
  config.developerKeys = o.dev;
  platform::Engine engine(config);
  engine.log().SetVerbose(o.verbose);
  // The clock goes in before the profile opens: the stores keep the clock they open with.
  if (o.clock) platform::LocalClock::Register(engine, std::make_shared<app::RunningLocalClock>(engine.time(), *o.clock));
  engine.log().SetFile(RecordsFolder(o) + "/toyrace.log");
  app::DesktopSettings settings;
  if (const int status = SetUpWorldTime(engine, o, settings); status != 0) return status;
  SetUpRemoteServices(engine, o, settings);

  const std::string profile = o.profile.empty() ? platform::UserFolders::DataFolder() : o.profile;
  if (game::OpenProfile(engine, profile, o.fullSync ? platform::Synchronous::Full : platform::Synchronous::Normal) ==
      game::ProfileOpen::InUse) {
    std::fprintf(stderr, "toyrace: the profile %s is in use by another copy of the game\n",
                 platform::QuoteValue(profile).c_str());
    return 2;
  }
  if (script) game::PinRaceValues(game::PrefsStore::Of(engine), script->savedValues(), engine.log());
  // The graphics quality the player (or the first run) chose: "QualitySettings" 1 to 3.
  {
    const game::SaveStore& save = game::SaveStore::Of(engine);
    const int quality = save.Load(game::keys::QualitySettings, game::keys::QualitySettingsDefault);
    platform::QualityLevel::Of(engine).SetQualityLevel(quality - 1, false);
  }
  // The player's text size (and the palette and motion choices the scenes read as they start).
  game::ApplyAccessibility(engine);

  SetUpLanguages(engine, dataFolder, o);

  std::vector<content::RejectedTrack> rejected;
  content::RegisterScenes(engine, dataFolder, &rejected);
  content::RegisterStartScene(engine);
  content::RegisterHubScene(engine);
  // The story's intro, as a preview until the tutorial race is there (content/IntroScene.h).
  content::RegisterIntroScene(engine);
  for (const content::RejectedTrack& r : rejected)
    if (r.scene != o.scene) engine.log().Error(r.reason);
  if (const std::string problem = content::SceneProblem(engine, rejected, o.scene); !problem.empty()) {
    std::fprintf(stderr, "toyrace: %s\n", problem.c_str());
    return 2;
  }
  if (script) engine.input().SetScript(std::move(*script));

  // Headless runs print the race's events; in the window only when asked (--json). A line at a
  // time: whatever ends the game, what it printed is what it did.
  if (o.headless || o.json) std::setvbuf(stdout, nullptr, _IOLBF, 1 << 16);
  if (o.headless || o.json) engine.events().AddListener([&](const platform::Event& e) {
    const std::string line = o.json ? platform::EventStream::ToJson(e) : platform::EventStream::ToText(e);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  });

  if (!o.headless && !o.window.screenshotPath.empty()) {
    if (const std::string why = app::ScreenshotPathProblem(o.window.screenshotPath); !why.empty()) {
      std::fprintf(stderr, "toyrace: cannot save the screenshot to %s: %s\n", platform::QuoteValue(o.window.screenshotPath).c_str(), why.c_str());
      return 1;
    }
  }
  // Every scene the run enters, in order.
  engine.onSceneLoaded.AddListener([&engine](platform::Scene& scene) {
    engine.events().Emit("scene", {{"name", scene.name()}});
  });
  // What the race is about to read of the saved progress, before the load writes any of it.
  const std::vector<platform::ScriptValue> raceValues = game::ReadRaceValues(game::PrefsStore::Of(engine));
  std::FILE* record = nullptr;
  if (!o.recordFile.empty()) {
    std::string error;
    record = platform::CreateTextFile(o.recordFile, error);
    if (!record) {
      std::fprintf(stderr, "toyrace: cannot write %s\n", error.c_str());
      return 2;
    }
    std::fprintf(record, "# Key presses of the autopilot on %s, with the seed and the saved values the race read.\n%s",
                 o.scene.c_str(), platform::ScriptedInput::HeaderLines(seed, raceValues).c_str());
  }
  // The autopilot drives in every race the run enters; the recording is of the first race.
  platform::Ref<game::Autopilot> pilot;
  bool piloted = false;
  if (o.autopilot)
    engine.onSceneLoaded.AddListener([&o, &pilot, &piloted, record](platform::Scene& scene) {
      if (!scene.FindObjectOfType<game::Game_Manager>()) return;
      game::Autopilot* p = scene.CreateObject("Autopilot")->AddComponent<game::Autopilot>();
      p->startAfter = o.autopilotAfter;
      if (!piloted && record) p->onRecord = [record](const std::string& line) { std::fprintf(record, "%s\n", line.c_str()); };
      if (!piloted) pilot = p;
      piloted = true;
    });
  // Headless, the menus are laid out on a 1280 x 720 screen and scripted keys and pointer
  // presses reach them as they would in the window.
  if (o.headless) platform::HeadlessUi::Install(engine);
  if (!engine.LoadScene(o.scene)) return 1;
  const double frame = 1.0 / 60.0;
  int status = 0;
  if (o.headless) {
    // --seconds counts game time over the whole run, through every scene it enters. A stopped
    // clock (time scale 0) cannot spin for ever: at most ten times the frames of that time.
    const long long maxFrames = static_cast<long long>(o.seconds / frame * 10.0) + 10;
    for (long long i = 0; i < maxFrames && !engine.quitRequested(); ++i) {
      if (engine.time().time() + 1e-9 >= o.seconds) break;
      engine.RunFrame(frame);
    }
  } else {
    app::WindowedRun window = o.window;
    const platform::DisplayMode& mode = platform::DisplayMode::Of(engine);
    window.width = mode.width();
    window.height = mode.height();
    window.fullscreen = mode.fullscreen();
    status = app::RunWindowed(engine, window);
  }
  std::fflush(stdout);
  // The run is over: key releases while the scene closes are not part of the recording.
  if (game::Autopilot* p = pilot.get()) p->onRecord = nullptr;
  if (record && std::fclose(record) != 0) {
    std::fprintf(stderr, "toyrace: cannot write %s: %s\n", platform::QuoteValue(o.recordFile).c_str(), std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "sim") == 0) return toyrace::SimMain(argc - 2, argv + 2);
  if (argc > 1 && std::strcmp(argv[1], "cars") == 0) return toyrace::CarsMain(argc - 2, argv + 2);
  const Options options = Parse(argc, argv);
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "toyrace: %s\n", e.what());
    return 1;
  }
}
