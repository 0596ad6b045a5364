#pragma once
// Kills the game's executable part-way through a run and reads back what its profile holds: for
// the tests that a pay-out is whole or absent whatever moment the game ends at.
//
// A run prints its events a line at a time. RunAndKill reads them as they come and, once a given
// number of lines is in, waits a given number of microseconds and sends SIGKILL: no clean-up, no
// flush, exactly what a crash or a power button does to the game. The lines the game printed
// before it died are still read.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "progression/RewardLedger.h"
#include "saves/CarsType.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/app/GameRun.h"

namespace testing_app {

struct KilledRun {
  std::vector<std::string> lines;  // the whole lines the game printed
  bool killed = false;             // it was still running when the kill came
};

// Runs the game with `args` (one word each, no shell) and kills it once `lines` lines have been
// read and `delayMicroseconds` more have passed; with `lines` INT_MAX it runs to its end.
inline KilledRun RunAndKill(const std::vector<std::string>& args, int lines, int delayMicroseconds) {
  KilledRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  const std::string game = GamePath();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) ::dup2(devnull, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(game.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(game.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string pending;
  int count = 0;
  bool sent = false;
  auto kill = [&] {
    if (delayMicroseconds > 0) ::usleep(static_cast<useconds_t>(delayMicroseconds));
    run.killed = ::kill(pid, SIGKILL) == 0;
    sent = true;
  };
  if (lines <= 0) kill();
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, static_cast<std::size_t>(n));
    for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      run.lines.push_back(pending.substr(0, nl));
      pending.erase(0, nl + 1);
      if (!sent && ++count >= lines) kill();
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.killed = run.killed && WIFSIGNALED(status);
  return run;
}

// What the saves hold of the player's wealth: the same fields as the game's "credit" reports.
struct Wealth {
  long long gold = 0, diamonds = 0, chests = 0, cars = 0, powers = 0;
  bool operator==(const Wealth&) const = default;
};

inline std::string ToString(const Wealth& w) {
  return "gold " + std::to_string(w.gold) + ", diamonds " + std::to_string(w.diamonds) + ", chests " + std::to_string(w.chests) +
         ", cars " + std::to_string(w.cars) + ", power units " + std::to_string(w.powers);
}

inline Wealth FromCredit(const nlohmann::json& e) {
  return Wealth{e.value("gold", 0LL), e.value("diamonds", 0LL), e.value("chests", 0LL), e.value("cars", 0LL), e.value("powers", 0LL)};
}

// The profile in `dir` as the next start of the game finds it: a pay-out the last run did not
// finish saving is settled first, as the start-up does.
inline Wealth ReadWealth(const std::string& dir) {
  platform::Engine engine(platform::EngineConfig{1, true});
  engine.log().SetQuiet(true);
  Wealth w;
  if (game::OpenProfile(engine, dir, platform::Synchronous::Normal) != game::ProfileOpen::Opened) return w;
  game::ledger::SettlePending(engine);
  const game::SaveStore& save = game::SaveStore::Of(engine);
  const game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  w.gold = save.Load(game::keys::GoldCoins, game::keys::GoldCoinsDefault);
  w.diamonds = save.Load(game::keys::DiamondCoins, game::keys::DiamondCoinsDefault);
  w.chests = static_cast<long long>(save.Load(game::keys::ListOfChest, std::vector<game::ChestInfo>{}).size());
  for (int c = 0; c < game::CatalogueCarCount; ++c) w.cars += prefs.GetInt(game::keys::CarLocked(c), 0) == 1 ? 1 : 0;
  for (int p = 1; p <= 10; ++p) w.powers += prefs.GetInt(game::keys::PowerCountKeyByIndex(p), game::keys::PowerCountDefault);
  return w;
}

// The "credit" events among `lines`.
inline std::vector<nlohmann::json> Credits(const std::vector<std::string>& lines) {
  std::vector<nlohmann::json> out;
  for (const std::string& l : lines) {
    const nlohmann::json e = nlohmann::json::parse(l, nullptr, false);
    if (e.is_object() && e.value("event", "") == "credit") out.push_back(e);
  }
  return out;
}

inline void CopyProfile(const std::string& from, const std::string& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace testing_app
