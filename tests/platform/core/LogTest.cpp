// The log's levels: what reaches its sink by default, verbose and quiet; every line is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"

using platform::Log;
using platform::LogLevel;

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
    log.SetSink([&](LogLevel, std::string_view line) { shown.emplace_back(line); });
    log.SetVerbose(c.verbose);
    log.SetQuiet(c.quiet);
    log.Debug("debug");
    log.Info("info");
    log.Warn("warn");
    log.Error("error");
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(log.lines().size(), 4u) << c.what;
    EXPECT_TRUE(log.Contains("debug")) << c.what;
  }
}
