// The log's levels: what reaches its sink by default, verbose and quiet; every line is kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"

using platform::Log;
using platform::LogLevel;

// Quiet wins over verbose when both are set.
TEST(Log, DebugLinesReachTheSinkOnlyWhenVerboseAndQuietSilencesAll) {
  struct Case {
    const char* what;
    bool verbose, quiet;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"default", false, false, {"info", "warn", "error"}},
      {"verbose", true, false, {"debug", "info", "warn", "error"}},
      {"quiet", false, true, {}},
      {"quiet and verbose", true, true, {}},
  };
  for (const Case& c : cases) {
    Log log;
    std::vector<std::string> shown;
    // The line arrives as a string_view, so it is copied here rather than kept.
    log.SetSink([&](LogLevel, std::string_view line) { shown.emplace_back(line); });
    log.SetVerbose(c.verbose);
    log.SetQuiet(c.quiet);
    log.Debug("debug");
    log.Info("info");
    log.Warn("warn");
    log.Error("error");
    EXPECT_EQ(shown, c.shown) << c.what;
    // The kept lines do not depend on the levels: all four are there even when nothing was shown.
    EXPECT_EQ(log.lines().size(), 4u) << c.what;
    EXPECT_TRUE(log.Contains("debug")) << c.what;
  }
}

TEST(Log, TheFileKeepsEachShownLineWithItsLevelAndStaysWithinTwiceItsCap) {
  // The process id in the folder's name keeps test runs side by side out of each other's files.
  const std::filesystem::path dir = std::filesystem::path(std::getenv("TOYRACE_TEST_TMP") ? std::getenv("TOYRACE_TEST_TMP") : "/tmp") /
                                    ("log-file-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The state folder does not exist yet; SetFile has to make it.
  const std::string file = (dir / "state" / "toyrace.log").string();
  Log log;
  log.SetQuiet(true);  // the file keeps the lines all the same
  ASSERT_TRUE(log.SetFile(file, 400));
  log.Debug("a driver's choice");  // not verbose: not kept
  log.Warn("first warning");
  std::string text;
  {
    std::ifstream in(file);
    std::getline(in, text);
  }
  // "2026-12-26T06:00:00Z warning: first warning"
  EXPECT_EQ(text.size(), 20 + std::string(" warning: first warning").size()) << text;
  // The time stamp fills the first 20 characters, its Z being number 19 counted from 0.
  EXPECT_EQ(text.substr(20), " warning: first warning");
  EXPECT_EQ(text[19], 'Z');

  // At about 42 bytes a line this is some 4 KB against a cap of 400 bytes, so the file is rolled
  // over several times. Only the current file and one older one, named .1, are checked, each
  // within the cap.
  for (int i = 0; i < 100; ++i) log.Info("line number " + std::to_string(i));
  EXPECT_LE(std::filesystem::file_size(file), 400u);
  EXPECT_LE(std::filesystem::file_size(file + ".1"), 400u);
  std::ifstream in(file);
  std::string last, line;
  while (std::getline(in, line)) last = line;
  EXPECT_NE(last.find("info: line number 99"), std::string::npos) << "the newest line is in the current file";
  std::filesystem::remove_all(dir);
}

TEST(Log, AFileThatCannotBeOpenedIsOneLineAndTheLogGoesOn) {
  Log log;
  std::vector<std::string> shown;
  log.SetSink([&](LogLevel, std::string_view line) { shown.emplace_back(line); });
  // Folders cannot be created under /proc, so opening fails. The failure is reported as a log line
  // of its own, which is why two lines are shown below.
  EXPECT_FALSE(log.SetFile("/proc/no-such-folder/toyrace.log"));
  log.Info("still here");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("cannot write the log file"), std::string::npos);
  EXPECT_EQ(log.filePath(), "");
}
