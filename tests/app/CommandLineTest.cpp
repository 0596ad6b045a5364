/*
 * Runs the game's executable with good and bad command lines and judges it by exit status,
 * standard output and standard error. A refusal is expected to give status 2 and a message on
 * standard error. Several tests first put files, links or a held lock in a folder from TempDir,
 * then start the game against it. The folder names differ from test to test, so one test's profile
 * does not reach another.
 */
#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

#include "platform/files/FolderLock.h"
#include "platform/files/Quote.h"
#include "saves/Profile.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

using testing_app::GameResult;
using testing_app::JsonLines;
using testing_app::RunGame;

namespace {
std::string TempDir(const std::string& name) { return testing_app::GameFolder("cli-" + name); }
}  // namespace

TEST(CommandLine, HeadlessRaceSceneShowsCountdownAndStartInTime) {
  const std::string profile = TempDir("profile");
  GameResult r = RunGame("--headless --scene RaceTrack1_1 --seconds 10 --json --profile " + profile);
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = JsonLines(r.out);
  std::vector<double> steps;
  double start = -1.0;
  double last = 0.0;
  for (const auto& j : lines) {
    ASSERT_TRUE(j.contains("t") && j.contains("event")) << j.dump();
    EXPECT_GE(j["t"].get<double>(), last);  // stamps never go back
    last = j["t"].get<double>();
    if (j["event"] == "countdown") steps.push_back(j["t"].get<double>());
    if (j["event"] == "race_start") start = j["t"].get<double>();
  }
  ASSERT_EQ(steps.size(), 4u);
  // An event can only fall on a frame, so a gap may be off by a frame, about 0.0167 s, with 0.001
  // more for rounding.
  const double frame = 1.0 / 60.0;
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i] - steps[i - 1], 1.2, frame + 0.001);
  // Four steps make three gaps of 1.2 s, so the race starts with the fourth. Without a race_start,
  // start is still -1 and this fails.
  EXPECT_NEAR(start - steps[0], 3.6, frame + 0.001);
  EXPECT_LE(last, 10.0 + frame);
  // The stores were created in the profile folder.
  EXPECT_TRUE(std::filesystem::exists(profile + "/prefs.db"));
  EXPECT_TRUE(std::filesystem::exists(profile + "/save.db"));
}

TEST(CommandLine, SameSeedSameOutput) {
  // Each run has its own profile, so nothing the first one saves can change the second.
  const std::string a = RunGame("--seconds 8 --json --seed 42 --profile " + TempDir("a")).out;
  const std::string b = RunGame("--seconds 8 --json --seed 42 --profile " + TempDir("b")).out;
  // Two empty outputs would also be equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST(CommandLine, BadUsageIsRefusedWithOneClearMessage) {
  struct Case {
    const char* args;
    const char* says;
  };
  // An empty argument, written '', has a message of its own, apart from a value left out, as in
  // --seconds alone. Some values are well formed but out of range: 100x100 is under the smallest
  // side, 320.
  const Case cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--seconds", "--seconds needs"},
      {"--seconds abc", "positive number of seconds"},
      {"--seconds -3", "positive number of seconds"},
      {"--autopilot-after -1", "number of seconds from 0"},
      {"--autopilot-after soon", "number of seconds from 0"},
      {"--seed x1", "--seed needs a whole number"},
      {"--sync sometimes", "'normal' or 'full'"},
      {"frobnicate", "unknown command 'frobnicate'"},
      {"--size 1280", "--size needs a window size like 1280x720"},
      {"--size 100x100", "each side 320 to 16384"},
      {"--size 1280x720x3", "--size needs a window size"},
      {"--size -1280x720", "--size needs a window size"},
      {"--frames 0", "--frames needs a whole number"},
      {"--frames 2.5", "--frames needs a whole number"},
      {"--draw-from 0 --screenshot x.png", "--draw-from needs a whole number"},
      {"--draw-from 30", "--draw-from is for a screenshot"},
      {"--screenshot x.png --frames 20 --draw-from 30", "must not be later than the frame --frames saves"},
      {"--headless --windowed", "--headless cannot be used with --windowed"},
      {"--fullscreen --headless", "--headless cannot be used with --windowed or --fullscreen"},
      {"--headless --screenshot x.png", "need the window"},
      {"--headless --no-sound", "need the window"},
      {"--input ''", "--input needs a file, not an empty value"},
      {"--scene ''", "--scene needs a scene name, not an empty value"},
      {"--record-input '' --autopilot", "--record-input needs a file, not an empty value"},
      {"--profile ''", "--profile needs a folder, not an empty value"},
      {"--seed ''", "--seed needs a number, not an empty value"},
      {"--size '' --windowed", "--size needs a size like 1280x720, not an empty value"},
      {"--record-input keys.txt", "it needs --autopilot"},
      {"--record-input keys.txt --seconds 5 --json", "it needs --autopilot"},
  };
  for (const Case& c : cases) {
    GameResult r = RunGame(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
}

TEST(CommandLine, ABadValueIsQuotedShortOnOneLine) {
  const std::string value(5000, '7');
  for (const std::string& args : {"--seed x" + value, "--frames " + value, "--" + value, "sim --races x" + value}) {
    GameResult r = RunGame(args);
    EXPECT_EQ(r.status, 2) << args.substr(0, 20);
    const std::string first = r.err.substr(0, r.err.find('\n'));
    // The quoted value is cut, with dots before the closing quote; at least seventy of the 7s must
    // still stand right before the dots.
    EXPECT_NE(first.find(std::string(70, '7') + "...'"), std::string::npos) << first;
    EXPECT_LT(first.size(), 200u) << first;
  }
}

TEST(CommandLine, UnknownSceneListsTheScenes) {
  GameResult r = RunGame("--scene Nowhere --profile " + TempDir("scene"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no scene 'Nowhere'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("RaceTrack1_1"), std::string::npos) << r.err;
}

TEST(CommandLine, BadInputFileNamesTheLine) {
  const std::string dir = TempDir("input");
  {
    std::ofstream f(dir + "/keys.txt");
    f << "# test\n0.5 down UpArrow\n1.0 down Upp\n";
  }
  GameResult r = RunGame("--input " + dir + "/keys.txt --profile " + dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
  GameResult missing = RunGame("--input " + dir + "/none.txt --profile " + dir);
  EXPECT_EQ(missing.status, 2);
}

TEST(CommandLine, AnInputFileThatIsNotAFileIsRefusedWithoutWaiting) {
  const std::string dir = TempDir("kinds");
  // Opening a FIFO to read normally waits for a writer, and there is none: a game that opened it
  // so before looking at its kind would hang here.
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  {
    // Gigabytes, sparse: refused by its size before a byte is read.
    std::ofstream(dir + "/huge.txt").close();
    // Growing the file writes no data, so its 3 GiB take almost no disk. The ull is needed: 3 <<
    // 30 does not fit a 32-bit int.
    std::filesystem::resize_file(dir + "/huge.txt", 3ull << 30);
    // About 3 MB, under the 16 MB limit, so the file passes the size check and is refused for its
    // second line.
    std::ofstream(dir + "/long.txt") << "0 down UpArrow\n1 down " << std::string(3 << 20, 'U') << "\n";
  }
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {dir + "/fifo", "is a pipe (FIFO); only a regular file can be read"},
      {dir, "is a folder; only a regular file can be read"},
      {"/dev/zero", "is a character device; only a regular file can be read"},
      {dir + "/huge.txt", "is larger than 16 MB"},
      {dir + "/long.txt", "line 2: longer than 1024 characters"},
  };
  for (const Case& c : cases) {
    GameResult r = RunGame("--input " + c.path + " --seconds 5 --profile " + dir + "/profile");
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.path << ": " << r.err.substr(0, 300);
    // The first newline must be the last character. Empty text would pass too, since npos equals 0
    // - 1 in size_t, but the check above for the message rules that out.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err.substr(0, 300);
    EXPECT_TRUE(r.out.empty()) << c.path;
  }
}

TEST(CommandLine, RecordingOverTheInputFileIsRefused) {
  const std::string dir = TempDir("same");
  const std::string keys = dir + "/keys.txt";
  const std::string script = "0.5 down UpArrow\n4 up UpArrow\n";
  std::ofstream(keys) << script;
  std::filesystem::create_symlink(keys, dir + "/link.txt");
  // Three names for one file: the same text, a path with ./ in it and a symbolic link. Comparing
  // the texts would catch only the first.
  for (const std::string& other : {keys, dir + "/./keys.txt", dir + "/link.txt"}) {
    GameResult r = RunGame("--input " + keys + " --autopilot --record-input " + other + " --seconds 5 --profile " + dir + "/profile");
    EXPECT_EQ(r.status, 2) << other;
    EXPECT_NE(r.err.find("the file --input reads"), std::string::npos) << r.err;
    // Opening the recording for writing would have emptied the script.
    EXPECT_EQ(testing_app::ReadFile(keys), script) << other;
  }
  // Not there yet, named two ways.
  GameResult r = RunGame("--input " + dir + "/new.txt --autopilot --record-input " + dir + "/sub/../new.txt --seconds 5");
  // Neither new.txt nor sub exists, so there is no file to compare: the names match only once
  // sub/.. is folded away.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the file --input reads"), std::string::npos) << r.err;
}

TEST(CommandLine, AProfileInUseByAnotherGameIsRefused) {
  const std::string profile = TempDir("busy") + "/profile";
  platform::FolderLock::Failure failure{};
  std::string error;
  {
    // This process stands for the first game: it holds the profile's lock as a game does.
    auto held = platform::FolderLock::Acquire(profile, game::kProfileLockFile, failure, error);
    // The lock lasts as long as held does, so it must stay in scope while the game runs.
    ASSERT_TRUE(held) << error;
    GameResult r = RunGame("--headless --scene RaceTrack1_1 --seconds 5 --json --profile " + profile);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "toyrace: the profile " + platform::QuoteValue(profile) + " is in use by another copy of the game\n");
    EXPECT_TRUE(r.out.empty());
    // The refusal has to come before the stores are created.
    EXPECT_FALSE(std::filesystem::exists(profile + "/prefs.db"));
  }
  // held went out of scope and released the lock, so the same command now runs.
  GameResult r = RunGame("--headless --scene RaceTrack1_1 --seconds 5 --json --profile " + profile);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.out.empty());
}

TEST(CommandLine, ATrackThatCannotBeRacedIsRefusedWithTheReasonInTheGameAndInSim) {
  const std::string dir = TempDir("track");
  std::filesystem::create_directories(dir + "/data/tracks");
  // The corners make a plain rectangle, 10 by 6, so that laps is what gets refused. The temporary
  // stream closes at the end of the statement, and the file is complete before the game reads it.
  std::ofstream(dir + "/data/tracks/NoLaps.json") << R"({"scene": "NoLaps", "laps": 0, "corners": [
      {"x": -5, "z": -3, "radius": 1}, {"x": 5, "z": -3, "radius": 1}, {"x": 5, "z": 3, "radius": 1}, {"x": -5, "z": 3, "radius": 1}]})";
  const std::string env = "env TOYRACE_DATA=" + dir + "/data";
  // The list needs a single element type, so the literal is made a std::string like the first.
  for (const std::string& args : {"--scene NoLaps --seconds 5 --profile " + dir + "/profile", std::string("sim --scene NoLaps")}) {
    GameResult r = testing_app::RunGameUnder(env, args, dir);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("the track 'NoLaps' cannot be raced: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(R"("laps" must be a whole number from 1 to 99, not '0')"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_TRUE(r.out.empty()) << args;
  }
}

TEST(CommandLine, HelpAndVersion) {
  GameResult help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--scene NAME"), std::string::npos);
  GameResult version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  // Only the start is compared, so a new version number does not break the test.
  EXPECT_EQ(version.out.rfind("toyrace ", 0), 0u);
}
