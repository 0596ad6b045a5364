// A batch of `toyrace sim` split into shares with --shard I/N and joined again by `sim merge`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

using testing_app::GameResult;
using testing_app::RunCommand;
using testing_app::RunGame;

namespace {

std::string Game() { return testing_app::GamePath(); }

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Runs shares 1 to N of `batch` at once, as separate processes, into dir/sI (exit status in
// dir/sI.rc); share 1 uses two worker processes of its own.
void RunShares(const std::string& dir, const std::string& batch, int shares, const std::string& env = "") {
  std::string cmd;
  for (int i = 1; i <= shares; ++i) {
    const std::string out = dir + "/s" + std::to_string(i);
    cmd += "(" + env + " " + Game() + " sim " + batch + " --json --shard " + std::to_string(i) + "/" +
           std::to_string(shares) + (i == 1 ? " --jobs 2" : "") + " >" + out + " 2>" + out + ".err; echo $? >" + out +
           ".rc) & ";
  }
  RunCommand(cmd + "wait", dir);
}

std::string Status(const std::string& dir, int share) {
  std::string s = testing_app::ReadFile(dir + "/s" + std::to_string(share) + ".rc");
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

GameResult Merge(const std::string& dir, const std::string& args) {
  return RunCommand("cd " + dir + " && " + Game() + " sim merge " + args, dir);
}

}  // namespace

TEST(SimShard, MergedSharesPrintTheWholeBatchByteForByte) {
  struct Case {
    const char* batch;
    int shares;
  };
  // In the first batch two cars' mean times come out 0.001 off when they are taken from the
  // times as printed (three decimals), not the exact ones. The second batch has fewer races than
  // shares: share 3 is empty.
  const Case cases[] = {
      {"--races 6 --seed 21 --time-limit 60 --cars 4", 4},
      {"--races 2 --seed 5 --time-limit 50 --ai-player", 3},
      {"--races 3 --seed 8 --time-limit 60 --driver novice", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.batch);
    const std::string dir = testing_app::GameFolder("shard");
    GameResult json = RunGame(std::string("sim ") + c.batch + " --json", dir);
    GameResult text = RunGame(std::string("sim ") + c.batch, dir);
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(text.status, 0) << text.err;
    RunShares(dir, c.batch, c.shares);
    std::string shuffled, first, rest;
    for (int i = 1; i <= c.shares; ++i) {
      ASSERT_EQ(Status(dir, i), "0") << testing_app::ReadFile(dir + "/s" + std::to_string(i) + ".err");
      (i % 2 ? rest : first) += " s" + std::to_string(i);
    }
    shuffled = first + rest;  // the even shares, then the odd ones
    GameResult mergedJson = Merge(dir, "--json" + shuffled);
    ASSERT_EQ(mergedJson.status, 0) << mergedJson.err;
    EXPECT_EQ(mergedJson.out, json.out);
    GameResult mergedText = Merge(dir, shuffled);
    ASSERT_EQ(mergedText.status, 0) << mergedText.err;
    EXPECT_EQ(mergedText.out, text.out);
    // Every share joined into one stream, the last share first, read from standard input.
    std::string joined;
    for (int i = c.shares; i >= 1; --i) joined += " s" + std::to_string(i);
    GameResult piped = RunCommand("cd " + dir + " && cat" + joined + " | " + Game() + " sim merge --json -", dir);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, json.out);
  }
}

TEST(SimShard, ARaceThatFailsInAShareFailsTheMergedBatch) {
  const std::string dir = testing_app::GameFolder("shard-fail");
  const std::string env = "env TOYRACE_SIM_ABORT_RACE=1";
  const std::string batch = "--races 3 --seed 9 --time-limit 4";
  GameResult whole = RunCommand(env + " " + Game() + " sim " + batch + " --json", dir);
  ASSERT_EQ(whole.status, 1) << whole.err;
  RunShares(dir, batch, 2, env);
  EXPECT_EQ(Status(dir, 1), "0");
  EXPECT_EQ(Status(dir, 2), "1");  // race 1 is in share 2
  GameResult merged = Merge(dir, "--json s2 s1");
  EXPECT_EQ(merged.status, 1);
  EXPECT_EQ(merged.out, whole.out);
  EXPECT_NE(merged.err.find("race 1 (seed 10) failed"), std::string::npos) << merged.err;
}

TEST(SimShard, MergeRefusesSharesThatDoNotMakeOneWholeBatch) {
  const std::string dir = testing_app::GameFolder("shard-bad");
  RunShares(dir, "--races 3 --seed 3 --time-limit 3", 2);
  ASSERT_EQ(Status(dir, 1), "0");
  ASSERT_EQ(Status(dir, 2), "0");
  // Share 2 of another batch (another first seed).
  GameResult other = RunGame("sim --races 3 --seed 4 --time-limit 3 --json --shard 2/2", dir);
  ASSERT_EQ(other.status, 0) << other.err;
  Write(dir + "/other2", other.out);
  // Share 2 of the same races driven by another driver.
  GameResult driven = RunGame("sim --races 3 --seed 3 --time-limit 3 --driver expert --json --shard 2/2", dir);
  ASSERT_EQ(driven.status, 0) << driven.err;
  Write(dir + "/expert2", driven.out);
  GameResult whole = RunGame("sim --races 1 --seed 3 --time-limit 3 --json", dir);
  Write(dir + "/whole", whole.out);
  const std::string s1 = testing_app::ReadFile(dir + "/s1");
  ASSERT_FALSE(s1.empty());
  const std::size_t lastLine = s1.rfind('\n', s1.size() - 2) + 1;
  Write(dir + "/cut-in-a-line", s1.substr(0, s1.size() / 2));
  Write(dir + "/no-end-line", s1.substr(0, lastLine));
  Write(dir + "/empty", "");

  struct Case {
    const char* files;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"s1", 1, "share 2 of 2 missing"},
      {"s1 s2 s1", 1, "share 1/2 is given twice"},
      {"s1 other2", 1, "is from a different batch than 's1' (share 1/2): seed 4, not 3"},
      {"s1 expert2", 1, "is from a different batch than 's1' (share 1/2): driver \"expert\", not \"autopilot\""},
      {"cut-in-a-line s2", 1, "not JSON (is the file truncated?)"},
      {"no-end-line s2", 1, "is truncated: share 1/2 has no end line"},
      {"empty s1 s2", 1, "is empty"},
      {"s1 s2 no-such-file", 1, "cannot read 'no-such-file'"},
      {"whole", 1, "not the --json output of 'toyrace sim --shard'"},
      {"", 2, "merge needs the files of the shares"},
      {"--jobs 2 s1 s2", 2, "unknown option '--jobs' of merge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    GameResult r = Merge(dir, c.files);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(SimShard, BadShareValuesAreUsageErrors) {
  for (const char* value : {"0/4", "5/4", "1/0", "4", "a/b", "1/10001", "-1/4", "1/4/2", "/4", "2/"}) {
    SCOPED_TRACE(value);
    GameResult r = RunGame(std::string("sim --time-limit 1 --shard ") + value);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("--shard needs I/N with whole numbers 1 <= I <= N <= 10000"), std::string::npos) << r.err;
  }
  // The widest split is allowed: a share with no race of a one-race batch prints only its frame.
  GameResult widest = RunGame("sim --time-limit 1 --json --shard 10000/10000");
  ASSERT_EQ(widest.status, 0) << widest.err;
  const auto lines = testing_app::JsonLines(widest.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["shard"], 10000);
  EXPECT_EQ(lines[0]["share_races"], 0);
  EXPECT_EQ(lines[1]["shard_end"], 10000);
}
