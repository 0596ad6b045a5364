// The remote settings at start-up: what each kind of answer does to the kill switch, the longest
// wait, and the sources the game registers (an address over HTTPS, a local file).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "content/StartScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/system/Device.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"
#include "shell/RemoteConfig.h"
#include "shell/RemoteConfigClient.h"
#include "tests/platform/net/NetFixture.h"

using namespace platform;
using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void Prepare(Engine& e, bool network = true) {
  Device::Of(e).fixedReachability = network;
  content::RegisterStartScene(e);
  e.RegisterScene("MainMenu", [](Scene&) {});
}

RemoteConfig* StartScenesRemoteConfig(Engine& e) { return e.activeScene()->FindObjectOfType<RemoteConfig>(); }

// Runs the start scene until the hub is loaded, the game quits or `seconds` pass; the engine
// time at which isDone was first seen, or -1.
struct StartRun {
  std::string scene;
  double doneAt = -1.0;
};
StartRun RunStart(Engine& e, double seconds = 6.0, bool paced = false) {
  StartRun run;
  e.LoadScene(content::kStartScene);
  if (RemoteConfig* rc = StartScenesRemoteConfig(e); rc && rc->isDone) run.doneAt = e.time().unscaledTime();
  for (int i = 0; i < static_cast<int>(seconds / kFrame) && !e.quitRequested(); ++i) {
    // Paced: a frame takes at least its own time on the wall too, so the engine's clock never
    // runs ahead of the network's time-outs.
    if (paced) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
    e.RunFrame(kFrame);
    if (e.activeScene()->name() != content::kStartScene) break;
    if (RemoteConfig* rc = StartScenesRemoteConfig(e); run.doneAt < 0 && rc && rc->isDone) run.doneAt = e.time().unscaledTime();
  }
  run.scene = e.activeScene()->name();
  return run;
}

RemoteConfigAnswer Answer(RemoteConfigOrigin origin, std::string body = {}, bool ok = true, std::string error = {}) {
  RemoteConfigAnswer a;
  a.origin = origin;
  a.body = std::move(body);
  a.ok = ok;
  a.error = std::move(error);
  return a;
}

// A source whose answer never comes.
class SilentSource final : public RemoteConfigSource {
 public:
  std::shared_ptr<PendingRemoteConfig> Fetch() override { return std::make_shared<PendingRemoteConfig>(); }
};

}  // namespace

TEST(RemoteConfig, EachAnswerLeavesTheKillSwitchAsTheOperatorLastSaidIt) {
  using O = RemoteConfigOrigin;
  struct Case {
    const char* what;
    RemoteConfigAnswer answer;
    bool storedBefore;
    bool storedAfter;
    bool received;  // DisableGame, this run's value
    bool warned;
  };
  const Case cases[] = {
      {"default values", Answer(O::Default), true, true, false, false},
      {"cached values", Answer(O::Cached, R"({"DisableGame": false})"), true, true, false, false},
      {"the server says true", Answer(O::Remote, R"({"DisableGame": true})"), false, true, true, false},
      {"the server says false", Answer(O::Remote, R"({"DisableGame": false, "Other": 3})"), true, false, false, false},
      {"the server has no key", Answer(O::Remote, R"({"Other": true})"), true, false, false, false},
      {"garbage", Answer(O::Remote, "<html>busy</html>"), true, true, false, true},
      {"not an object", Answer(O::Remote, "[true]"), true, true, false, true},
      {"not a boolean", Answer(O::Remote, R"({"DisableGame": "yes"})"), false, false, false, true},
      {"a time-out", Answer(O::Remote, {}, false, "the request timed out (2 s)"), true, true, false, true},
  };
  for (const Case& c : cases) {
    Engine e;
    Prepare(e);
    SaveStore::Of(e).Save(keys::DisableGame, c.storedBefore);
    RemoteConfigSource::Register(e, std::make_shared<CannedRemoteConfig>(c.answer));
    const StartRun run = RunStart(e);
    EXPECT_EQ(run.doneAt, 0.0) << c.what << ": a known answer ends the wait at once";
    EXPECT_EQ(SaveStore::Of(e).Load(keys::DisableGame, !c.storedAfter), c.storedAfter) << c.what;
    EXPECT_EQ(e.quitRequested(), c.storedAfter) << c.what << ": the start-up obeys the saved switch";
    EXPECT_EQ(run.scene, c.storedAfter ? content::kStartScene : "MainMenu") << c.what;
    EXPECT_EQ(e.log().Contains("Remote settings not used"), c.warned) << c.what;
  }
}

TEST(RemoteConfig, TheReceivedValueIsThisRunsAndTheSavedOneIsTheLastReceived) {
  Engine e;
  Prepare(e);
  RemoteConfigSource::Register(e, CannedRemoteConfig::Remote(R"({"DisableGame": true})"));
  e.LoadScene(content::kStartScene);
  EXPECT_TRUE(StartScenesRemoteConfig(e)->DisableGame);
  EXPECT_TRUE(e.quitRequested());

  // The next start, without a network and without a source: the saved word still ends the game.
  Engine next;
  Prepare(next, /*network=*/false);
  SaveStore::Of(next).Save(keys::DisableGame, SaveStore::Of(e).Load(keys::DisableGame, false));
  next.LoadScene(content::kStartScene);
  EXPECT_FALSE(StartScenesRemoteConfig(next)->DisableGame) << "nothing was received in this run";
  EXPECT_TRUE(next.quitRequested());
}

TEST(RemoteConfig, WithoutASourceNothingIsAnnouncedAndNothingChanges) {
  Engine e;
  Prepare(e);
  int announced = 0;
  e.events().AddListener([&](const Event& ev) { announced += ev.name == "remote_config"; });
  const StartRun run = RunStart(e);
  EXPECT_EQ(run.doneAt, 0.0);
  EXPECT_EQ(run.scene, "MainMenu");
  EXPECT_EQ(announced, 0);
  EXPECT_FALSE(SaveStore::Of(e).kv().Has(keys::DisableGame)) << "the default is not written";
}

TEST(RemoteConfig, AnAnswerThatNeverComesEndsTheWaitAfterThreeSeconds) {
  Engine e;
  Prepare(e);
  SaveStore::Of(e).Save(keys::DisableGame, false);
  RemoteConfigSource::Register(e, std::make_shared<SilentSource>());
  const StartRun run = RunStart(e);
  // The give-up wait is resumed in the first frame whose unscaled time reaches 3 s: frame 180.
  EXPECT_NEAR(run.doneAt, 180 * kFrame, 1e-6);
  EXPECT_EQ(run.scene, "MainMenu");
  EXPECT_TRUE(e.log().Contains("no answer within 3 s"));
}

TEST(RemoteConfig, ALocalFileIsTheOperatorsWordReadAtOnce) {
  const testing_storage::TempDir dir;
  const std::string file = dir.File("remote.json");
  std::ofstream(file) << R"({"DisableGame": true})";
  Engine e;
  Prepare(e);
  RemoteConfigSource::Register(e, std::make_shared<FileRemoteConfig>(file));
  const StartRun run = RunStart(e);
  EXPECT_EQ(run.doneAt, 0.0);
  EXPECT_TRUE(SaveStore::Of(e).Load(keys::DisableGame, false));
  EXPECT_TRUE(e.quitRequested());

  Engine missing;
  Prepare(missing);
  SaveStore::Of(missing).Save(keys::DisableGame, false);
  RemoteConfigSource::Register(missing, std::make_shared<FileRemoteConfig>(dir.File("none.json")));
  EXPECT_EQ(RunStart(missing).scene, "MainMenu");
  EXPECT_TRUE(missing.log().Contains("none.json")) << "the failure names the file";
}

class RemoteConfigOverHttps : public net_test::WithServer {};

TEST_F(RemoteConfigOverHttps, TheServersAnswerIsTakenAndItsFailuresKeepTheSavedValue) {
  server->Route("/on", testing_support::Reply(200, R"({"DisableGame": true})"));
  server->Route("/gone", testing_support::Reply(503, R"({"DisableGame": true})"));
  struct Case {
    const char* path;
    bool trusted;
    bool stored;
    const char* logged;  // a part of the failure's line, or null
  };
  const Case cases[] = {
      {"/on", true, true, nullptr},
      {"/gone", true, false, "status 503"},
      {"/on", false, false, "not trusted"},  // a certificate no bundle holds
  };
  for (const Case& c : cases) {
    Engine e;
    Prepare(e);
    SaveStore::Of(e).Save(keys::DisableGame, false);
    RemoteConfigSource::Register(e, HttpsRemoteConfig::Create(server->Address() + c.path, c.trusted ? certs.trusted.certFile : certs.stranger.certFile,
                                                              e.log(), /*waitForReply=*/true));
    const StartRun run = RunStart(e);
    EXPECT_EQ(run.doneAt, 0.0) << c.path;
    EXPECT_EQ(SaveStore::Of(e).Load(keys::DisableGame, !c.stored), c.stored) << c.path;
    if (c.logged) {
      EXPECT_TRUE(e.log().Contains(c.logged)) << c.path;
    }
  }
}

TEST_F(RemoteConfigOverHttps, AServerThatNeverAnswersHoldsTheStartUpForAboutTwoSeconds) {
  server->Route("/stall", testing_support::Stalled(30.0));
  Engine e;
  Prepare(e);
  RemoteConfigSource::Register(e, HttpsRemoteConfig::Create(server->Address() + "/stall", certs.trusted.certFile, e.log()));
  const StartRun run = RunStart(e, 6.0, /*paced=*/true);
  // The fetch times out 2 s after it started, on the wall; paced frames keep the engine's clock
  // at or behind the wall, so isDone is seen by the frame after that, well before the 3 s limit.
  EXPECT_GT(run.doneAt, 1.5);
  EXPECT_LE(run.doneAt, 2.0 + 2 * kFrame);
  EXPECT_EQ(run.scene, "MainMenu");
  EXPECT_TRUE(e.log().Contains("timed out (2 s)"));
  EXPECT_FALSE(e.log().Contains("no answer within 3 s"));
}

TEST_F(RemoteConfigOverHttps, OnlyHttpsAddressesMakeASource) {
  Log log;
  log.SetQuiet(true);
  EXPECT_EQ(HttpsRemoteConfig::Create("http://127.0.0.1:9/config", {}, log), nullptr);
  EXPECT_TRUE(log.Contains("not an https:// address"));
}
