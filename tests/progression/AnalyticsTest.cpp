// The analytics events: the catalogue's names and parameters, the attempts count, the file's
// lines, and sending them to a loopback server.
#include <gtest/gtest.h>

#include <memory>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "progression/AnalyticsRecorder.h"
#include "progression/AnalyticsSender.h"
#include "progression/LevelAnalytics.h"
#include "progression/OtherAnalytics.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "tests/platform/net/NetFixture.h"
#include "tests/progression/ResultBoardFixture.h"

using namespace platform;
using namespace game;

namespace {

// Drives the analytics components inside a real engine and checks what comes out at three places:
// the event stream, the file and a loopback server. A component in a loaded scene reports an
// "analytics" event, which a listener collects in `events`; a registered recorder writes the same
// event to the file as a JSON line, and a sender attached to the recorder posts those lines. Each
// stage is optional, so a test sets up just what it checks. The order counts: the recorder is
// registered before a scene loads, and the sender is attached before the race whose lines it
// should post.
constexpr const char* kTime = "2026-12-26T06:00:00Z";

// An engine that records the analytics events it sees, with a recorder writing `file` (none:
// the event stream only).
struct Recorded {
  Engine engine{EngineConfig{1, true}};
  std::vector<Event> events;

  explicit Recorded(const std::string& file = {}) {
    // Quiet or not, the log keeps its lines, which the tests read back with Contains() and
    // lines().
    engine.log().SetQuiet(true);
    // The clock given to the recorder returns kTime for every event, so a whole JSON line can be
    // compared, time included.
    if (!file.empty())
      AnalyticsRecorder::Register(engine, std::make_shared<AnalyticsRecorder>(file, [] { return std::string(kTime); }, engine.log()));
    // The listener holds `this`, so a Recorded has to stay where it was built.
    engine.events().AddListener([this](const Event& e) {
      if (e.name == "analytics") events.push_back(e);
    });
  }
  // "name {k: v, ...}" of each event, for comparing whole sequences.
  std::vector<std::string> Seen() const {
    std::vector<std::string> out;
    for (const Event& e : events) {
      if (e.name != "analytics") continue;
      // Two names are in play: e.name is "analytics" for the whole stream, while the field "name"
      // says which event it is. An event with name "level_start" and levelindexstart 5 becomes
      // "level_start levelindexstart=5".
      std::string line = e.Text("name");
      for (const auto& [key, value] : e.fields) {
        if (key == "name") continue;
        line += " " + key + "=";
        // Just text and 64-bit integers are printed; a field of another type would show as "key="
        // with nothing after it.
        if (const auto* text = std::get_if<std::string>(&value)) line += *text;
        if (const auto* number = std::get_if<std::int64_t>(&value)) line += std::to_string(*number);
      }
      out.push_back(line);
    }
    return out;
  }
  // Loads a race scene of one LevelAnalytics and runs its first frame.
  LevelAnalytics* Race(int level, bool timeTrial) {
    // The level and kind are captured by value, so the builder stays usable after this call
    // returns. They are set as the component is created, before the first frame below.
    engine.RegisterScene("Race", [level, timeTrial](Scene& s) {
      auto* a = s.CreateObject("LevelAnalytics")->AddComponent<LevelAnalytics>();
      a->levelIndex = level;
      a->isTimeLevel = timeTrial;
    });
    engine.LoadScene("Race");
    engine.RunFrame(1.0 / 60.0);
    return LevelAnalytics::Instance.get();
  }
  // No frame is run here, unlike in Race, so Instance must be set by the load itself; the tests
  // call its methods straight away.
  OtherAnalytics* Hub() {
    engine.RegisterScene("Hub", [](Scene& s) { s.CreateObject("OtherAnalytics")->AddComponent<OtherAnalytics>(); });
    engine.LoadScene("Hub");
    return OtherAnalytics::Instance.get();
  }
};

std::vector<nlohmann::json> FileLines(const std::string& file) {
  std::vector<nlohmann::json> out;
  const std::string text = testing_storage::ReadAll(file);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // A last line without its newline is left out: "{}\n{" gives one entry. Text that is not JSON
    // makes parse throw, which fails the test.
    if (end == std::string::npos) break;
    out.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

// The result board, with the analytics events by their own names.
struct AnalyticsBoard : testing_results::Board {
  using Board::Board;
  // `events` of the board holds the whole stream, so both the stream's name and the event's own
  // name are checked. The copies keep their time `t` for comparing order.
  std::vector<Event> Analytics(const std::string& name) const {
    std::vector<Event> out;
    for (const Event& e : events)
      if (e.name == "analytics" && e.Text("name") == name) out.push_back(e);
    return out;
  }
};

}  // namespace

TEST(Analytics, ARaceReportsItsStartAndItsEndByTheLevelsKind) {
  struct Case {
    bool timeTrial;
    int level;
    bool won;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {false, 5, true,
       {"level_start levelindexstart=5", "progression status=Start progression=Level5",
        "level_complete levelindexcomplete=5", "progression status=Complete progression=Level5"}},
      {false, 12, false,
       {"level_start levelindexstart=12", "progression status=Start progression=Level12",
        "level_failed levelindexfailed=12", "progression status=Fail progression=Level12"}},
      {true, 2, true,
       {"timetrial_start timetrialindexstart=2", "progression status=Start progression=TimeTrial2",
        "timetrial_complete timetrialindexcomplete=2", "progression status=Complete progression=TimeTrial2"}},
      {true, 20, false,
       {"timetrial_start timetrialindexstart=20", "progression status=Start progression=TimeTrial20",
        "timetrial_failed timetrialindexfailed=20", "progression status=Fail progression=TimeTrial20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected[0]);
    // A fresh engine for each case, so that Seen() starts empty and can be compared as a whole.
    Recorded r;
    LevelAnalytics* a = r.Race(c.level, c.timeTrial);
    ASSERT_NE(a, nullptr);
    if (c.won) {
      a->LevelVictory();
      a->LevelComplete();
    } else {
      a->LevelFailed();
    }
    // A restart after the finish must add nothing: the comparison covers the full sequence, so a
    // fifth event would fail it.
    a->RestartLevel();
    EXPECT_EQ(r.Seen(), c.expected);
  }
}

TEST(Analytics, EachStartCountsAnAttemptAndAWinClearsThem) {
  Recorded r;
  for (int i = 0; i < 3; ++i) r.Race(7, false);
  // The count lives in the prefs, so it adds up over three loads of the scene. The default of -1
  // tells a key never written from a stored 0.
  EXPECT_EQ(PrefsStore::Of(r.engine).GetInt("Level7Attempts", -1), 3);
  EXPECT_EQ(PrefsStore::Of(r.engine).GetInt("Level8Attempts", -1), -1) << "another level's count is left alone";
  LevelAnalytics::Instance->LevelVictory();
  // A win stores 0 and keeps the key, otherwise the default of -1 would come back; the next start
  // then counts from 0 to 1.
  EXPECT_EQ(PrefsStore::Of(r.engine).GetInt("Level7Attempts", -1), 0);
  r.Race(7, false);
  EXPECT_EQ(PrefsStore::Of(r.engine).GetInt("Level7Attempts", -1), 1);
}

TEST(Analytics, TheResultSequenceReportsAWinAfterItsRewardsAndAnyOtherFinishAsFailed) {
  for (const int position : {1, 3}) {
    SCOPED_TRACE(position);
    // Building the board already starts the race on level 6, hence one level_start and one attempt
    // before Finish.
    AnalyticsBoard b(6);
    EXPECT_EQ(b.Analytics("level_start").size(), 1u);
    EXPECT_EQ(b.prefs().GetInt(keys::LevelAttempts(6)), 1);
    b.Finish(position);
    EXPECT_EQ(b.Analytics("level_complete").size(), position == 1 ? 1u : 0u);
    EXPECT_EQ(b.Analytics("level_failed").size(), position == 1 ? 0u : 1u);
    // Third place leaves the attempt standing at 1, so the count goes on growing until a win.
    EXPECT_EQ(b.prefs().GetInt(keys::LevelAttempts(6)), position == 1 ? 0 : 1);
    if (position == 1) {
      // The completion is reported once the victory buttons (after the rewards) are up.
      const auto complete = b.Analytics("level_complete");
      const auto results = b.Named("results");
      ASSERT_EQ(results.size(), 1u);
      // Strictly later: a completion at the same time as the "results" event would fail.
      EXPECT_GT(complete[0].t, results[0].t);
    }
  }
}

TEST(Analytics, ACarUnlockIsReportedByTheCarsNameAndMinusOneReportsAllEleven) {
  Recorded r;
  OtherAnalytics* o = r.Hub();
  o->SendCarUnlockData(85);
  EXPECT_EQ(r.Seen(), std::vector<std::string>{"car_unlocked car_name=Limo"});
  r.events.clear();
  // Numbers that name no car to report send nothing; -2 shows that being negative is not enough to
  // mean all cars.
  for (const int none : {44, 0, -2, 116}) o->SendCarUnlockData(none);
  EXPECT_TRUE(r.events.empty());
  o->SendCarUnlockData(-1);
  std::vector<std::string> names;
  for (const Event& e : r.events) names.push_back(e.Text("car_name"));
  EXPECT_EQ(names, (std::vector<std::string>{"Helicopter - CB", "Helicopter - 007", "Phantom", "Johnwick Car", "Invisible Car",
                                             "Tractor", "Police SUV", "Road Killer", "Max D", "Mclaren M4", "Limo"}));
  r.events.clear();
  o->IAPAdClick("StarterPack");
  // The share button reports no event, so the click on the offer stays alone in the sequence.
  o->ShareButtonClick();
  EXPECT_EQ(r.Seen(), std::vector<std::string>{"offer_click ad_name=StarterPack"});
  EXPECT_TRUE(r.engine.log().Contains("reported to the event stream only")) << "no file: the log says so";
}

TEST(Analytics, TheTutorialAndTheIntroReportTheirSteps) {
  Recorded r;
  LevelAnalytics::FirstInteraction(r.engine);
  // Eight calls but seven events, since step 7 is logged instead. With the intro at index 0, step
  // 6 ends up at index 7.
  for (int step = 0; step <= 7; ++step) LevelAnalytics::TutorialEvent(r.engine, step);
  // ASSERT, because the checks below index into the list.
  ASSERT_EQ(r.events.size(), 8u) << "steps 0 to 6, and the intro; step 7 is refused";
  EXPECT_EQ(r.Seen()[0], "first_interaction interaction=tutorial");
  EXPECT_EQ(r.Seen()[7], "tutorial_events stepindex=6");
  EXPECT_TRUE(r.engine.log().Contains("tutorial step 7"));
}

TEST(Analytics, TheFileHoldsOneLineAnEventWithTheTimeTheNameAndTheParametersAlone) {
  const testing_storage::TempDir dir;
  const std::string file = dir.File("state/analytics.jsonl");
  Recorded r(file);
  r.Race(3, false);
  r.Hub()->CarUnlocked("Limo");
  const std::vector<nlohmann::json> lines = FileLines(file);
  // The race gives two events and the car one, and each has its own line in the file.
  ASSERT_EQ(lines.size(), r.events.size());
  ASSERT_EQ(lines.size(), 3u);
  // Whole objects are compared, so an extra key or parameter fails; the order of the keys does not
  // matter.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time":"2026-12-26T06:00:00Z","event":"level_start","params":{"levelindexstart":3}})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"time":"2026-12-26T06:00:00Z","event":"progression","params":{"status":"Start","progression":"Level3"}})"));
  EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"time":"2026-12-26T06:00:00Z","event":"car_unlocked","params":{"car_name":"Limo"}})"));
}

TEST(Analytics, AFileThatCannotBeWrittenIsOneWarningAndTheEventsGoOn) {
  const testing_storage::TempDir dir;
  // A plain file takes the folder's name, so nothing can be opened beneath it. The temporary
  // stream closes at the end of the statement, before the recorder starts.
  std::ofstream(dir.File("blocker")) << "a file where the folder should be";
  Recorded r(dir.File("blocker/analytics.jsonl"));
  r.Race(1, false);
  r.Race(2, false);
  EXPECT_EQ(r.events.size(), 4u);
  int warnings = 0;
  // The comparison adds 1 for a matching line and 0 for another. Two races bring four events that
  // cannot be written, yet the warning comes once.
  for (const std::string& line : r.engine.log().lines()) warnings += line.find("Analytics not recorded") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

class AnalyticsSending : public net_test::WithServer {
 protected:
  // `dir` must stay above `file`: members are initialised in the order they are declared, and
  // `file` is made from `dir`.
  const testing_storage::TempDir dir;
  const std::string file = dir.File("analytics.jsonl");

  // The recorder of `r` sends to "/collect", which answers `status`; one race of `level` is
  // recorded and sent.
  AnalyticsSender* RaceSentTo(Recorded& r, int status, int level) {
    server->Route("/collect", testing_support::Reply(status, "{}"));
    AnalyticsRecorder* recorder = AnalyticsRecorder::Of(r.engine);
    // The recorder owns the sender, so the pointer returned below is good only while `r` lives and
    // no other sender is set.
    recorder->SetSender(std::make_unique<AnalyticsSender>(server->Address() + "/collect", certs.trusted.certFile, file));
    r.Race(level, false);
    // Sending goes on apart from the race, so wait for it before polling; the tests read the log
    // and the posts as soon as this returns.
    recorder->sender()->WaitIdle();
    recorder->Poll();
    return recorder->sender();
  }
  // The bodies posted, from the `from`th on, end to end.
  std::string Posted(std::size_t from = 0) const {
    const std::vector<std::string> bodies = server->Bodies("/collect");
    std::string all;
    // Joining the bodies hides where one batch ends: "a\n" and "b\nc\n" read the same as a single
    // "a\nb\nc\n".
    for (std::size_t i = from; i < bodies.size(); ++i) all += bodies[i];
    return all;
  }
};

TEST_F(AnalyticsSending, EachLineIsPostedOnceAndOnlyAfterAnOkIsItMarkedSent) {
  Recorded r(file);
  AnalyticsSender* sender = RaceSentTo(r, 204, 4);
  r.Hub()->CarUnlocked("Limo");
  sender->WaitIdle();
  // Every line once, in order, whatever way the sends fell into batches.
  EXPECT_EQ(Posted(), testing_storage::ReadAll(file));
  EXPECT_EQ(FileLines(file).size(), 3u);
  EXPECT_TRUE(r.engine.log().Contains("sent to '" + server->Address() + "/collect'"));
  EXPECT_FALSE(r.engine.log().Contains("not sent"));
}

TEST_F(AnalyticsSending, AFailingServerLeavesTheLinesUnsentAndSaysSoAndTheNextSendTakesThem) {
  Recorded r(file);
  AnalyticsSender* sender = RaceSentTo(r, 500, 9);
  EXPECT_TRUE(r.engine.log().Contains("not sent to '" + server->Address() + "/collect': the server answered with status 500"));
  EXPECT_FALSE(r.engine.log().Contains("lines sent"));
  EXPECT_EQ(testing_storage::ReadAll(AnalyticsSender::MarkFileOf(file)), "") << "nothing is marked sent";

  server->Route("/collect", testing_support::Reply(200, "{}"));
  // The refused posts stay in the server's list, so their number marks where the posts after the
  // recovery begin.
  const std::size_t postsBefore = server->Bodies("/collect").size();
  ASSERT_GT(postsBefore, 0u);
  r.Hub()->CarUnlocked("Phantom");
  sender->WaitIdle();
  ASSERT_GT(server->Bodies("/collect").size(), postsBefore);
  // These posts must hold the whole file: the two lines of the race that were refused, then the
  // car's.
  EXPECT_EQ(Posted(postsBefore), testing_storage::ReadAll(file)) << "the waiting lines go with the next one, each once";
}

TEST_F(AnalyticsSending, WithoutASenderNothingIsPosted) {
  // The route is there all the same, so a stray post would be answered and counted.
  server->Route("/collect", testing_support::Reply(200, "{}"));
  Recorded r(file);
  r.Race(4, false);
  EXPECT_EQ(server->Requests("/collect"), 0);
  EXPECT_EQ(FileLines(file).size(), 2u);
}
