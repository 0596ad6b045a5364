// toyrace: the game's executable.
//
//   toyrace [options]            play (for now: the race scene headless, printing its events)
//   toyrace --help | --version
// Subcommands come before the options (toyrace <command> ...):
//   toyrace sim [options]        race many headless races and print their results (app/Sim.h)
//
// Exit status: 0 when the run ends as asked, 1 on a failure while running, 2 on bad usage.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Sim.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/storage/UserFolders.h"
#include "race/Autopilot.h"
#include "progression/PrefsStore.h"
#include "race/Game_Manager.h"

namespace {

const char* const kUsage = R"(toyrace - toy cars racing laps around a house

Usage: toyrace [options]
       toyrace <subcommand> [options]

Subcommands:
  sim                 race many headless races and print their results ('toyrace sim --help')

Options:
  --headless          run without a window (the only mode until the window lands)
  --scene NAME        the scene to load (default: RaceTrack1_1)
  --seed N            seed of the race's random draws (default: 1); same seed, same race
  --seconds S         stop after S seconds of game time (default: 30)
  --input FILE        play a scripted input file (see the README for its format)
  --autopilot         a built-in driver presses the player's keys to follow the route
  --record-input FILE with --autopilot: write its key presses as a scripted input file
  --json              print race events as one JSON object per line
  --profile DIR       keep the saved progress in DIR (default: $XDG_DATA_HOME/toyrace)
  --sync MODE         store durability: "normal" (default; survives a crash of the game) or
                      "full" (also survives a power cut, slower writes)
  --help              show this text
  --version           show the version
)";

struct Options {
  bool headless = true;
  std::string scene = "RaceTrack1_1";
  std::uint64_t seed = 1;
  double seconds = 30.0;
  std::string inputFile;
  bool autopilot = false;
  std::string recordFile;
  bool json = false;
  std::string profile;
  bool fullSync = false;
};

[[noreturn]] void BadUsage(const std::string& message) {
  std::fprintf(stderr, "toyrace: %s\nTry 'toyrace --help'.\n", message.c_str());
  std::exit(2);
}

std::optional<double> ParseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

Options Parse(int argc, char** argv) {
  Options o;
  if (const char* sync = std::getenv("TOYRACE_SYNC"); sync && std::string(sync) == "full") o.fullSync = true;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') BadUsage("unknown command '" + args[0] + "'");
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= args.size()) BadUsage(a + " needs " + what);
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--version") {
      std::printf("toyrace %s\n", TOYRACE_VERSION);
      std::exit(0);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      o.scene = value("a scene name");
    } else if (a == "--seed") {
      const std::string v = value("a number");
      char* end = nullptr;
      errno = 0;
      const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || v[0] == '-' || errno != 0 || end != v.c_str() + v.size()) BadUsage("--seed needs a whole number, not '" + v + "'");
      o.seed = n;
    } else if (a == "--seconds") {
      const std::string v = value("a number of seconds");
      auto n = ParseNumber(v);
      if (!n || !(*n > 0.0) || *n > 1e6) BadUsage("--seconds needs a positive number of seconds, not '" + v + "'");
      o.seconds = *n;
    } else if (a == "--input") {
      o.inputFile = value("a file");
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--record-input") {
      o.recordFile = value("a file");
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--profile") {
      o.profile = value("a folder");
      if (o.profile.empty()) BadUsage("--profile needs a folder");
    } else if (a == "--sync") {
      const std::string v = value("normal or full");
      if (v == "normal")
        o.fullSync = false;
      else if (v == "full")
        o.fullSync = true;
      else
        BadUsage("--sync takes 'normal' or 'full', not '" + v + "'");
    } else {
      BadUsage("unknown option '" + a + "'");
    }
  }
  return o;
}

int Run(const Options& o) {
  platform::EngineConfig config;
  config.seed = o.seed;
  config.headless = o.headless;
  platform::Engine engine(config);

  game::OpenProfile(engine, o.profile.empty() ? platform::UserFolders::DataFolder() : o.profile,
                    o.fullSync ? platform::Synchronous::Full : platform::Synchronous::Normal);

  content::RegisterScenes(engine);
  if (!engine.HasScene(o.scene)) {
    std::string list;
    for (const auto& n : engine.SceneNames()) list += "\n  " + n;
    std::fprintf(stderr, "toyrace: there is no scene '%s'. The scenes are:%s\n", o.scene.c_str(), list.c_str());
    return 2;
  }
  if (!o.inputFile.empty()) {
    std::string error;
    auto script = platform::ScriptedInput::LoadFile(o.inputFile, error);
    if (!script) {
      std::fprintf(stderr, "toyrace: %s\n", error.c_str());
      return 2;
    }
    engine.input().SetScript(std::move(*script));
  }

  engine.events().AddListener([&](const platform::Event& e) {
    const std::string line = o.json ? platform::EventStream::ToJson(e) : platform::EventStream::ToText(e);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  });

  if (!engine.LoadScene(o.scene)) return 1;
  std::FILE* record = nullptr;
  if (!o.recordFile.empty()) {
    record = std::fopen(o.recordFile.c_str(), "w");
    if (!record) {
      std::fprintf(stderr, "toyrace: cannot write '%s': %s\n", o.recordFile.c_str(), std::strerror(errno));
      return 2;
    }
    std::fprintf(record, "# Key presses of the autopilot on %s, seed %llu.\n", o.scene.c_str(),
                 static_cast<unsigned long long>(o.seed));
  }
  platform::Ref<game::Autopilot> pilot;
  if (o.autopilot) {
    pilot = engine.activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
    if (record) pilot->onRecord = [record](const std::string& line) { std::fprintf(record, "%s\n", line.c_str()); };
  }
  const double frame = 1.0 / 60.0;
  engine.RunUntil(o.seconds, frame);
  std::fflush(stdout);
  // The run is over: key releases while the scene closes are not part of the recording.
  if (game::Autopilot* p = pilot.get()) p->onRecord = nullptr;
  if (record && std::fclose(record) != 0) {
    std::fprintf(stderr, "toyrace: cannot write '%s': %s\n", o.recordFile.c_str(), std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "sim") == 0) return toyrace::SimMain(argc - 2, argv + 2);
  const Options options = Parse(argc, argv);
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "toyrace: %s\n", e.what());
    return 1;
  }
}
