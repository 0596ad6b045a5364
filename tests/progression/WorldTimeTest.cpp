// The hub's world time: how a reply's date-time is read, how the time runs on from the reply,
// and one request a hub visit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/clock/LocalClock.h"
#include "progression/WorldTimeAPI.h"
#include "tests/progression/HubFixture.h"

using platform::DateTime;
using platform::TimeSpan;
using game::WorldTimeAPI;
using hub_test::Hub;

namespace {

// A service whose one request is answered when the test says so.
class HeldWorldTime final : public game::WorldTimeService {
 public:
  std::shared_ptr<game::PendingWorldTime> Request() override {
    ++requests;
    pending = std::make_shared<game::PendingWorldTime>();
    return pending;
  }
  void Answer(DateTime when) {
    pending->reply.ok = true;
    pending->reply.body = "{\"datetime\":\"" + when.ToIsoString() + "+02:00\"}";
    pending->ready.store(true, std::memory_order_release);
  }
  int requests = 0;
  std::shared_ptr<game::PendingWorldTime> pending;
};

std::vector<const platform::Event*> WorldTimeEvents(const Hub& h) { return h.EventsNamed("world_time"); }

}  // namespace

TEST(WorldTimeParse, TheDateAndTheTimeOfDayAreReadAndTheRestDropped) {
  const struct {
    const char* text;
    std::optional<DateTime> expected;
  } cases[] = {
      {"2024-05-01T17:03:22.123+05:30", DateTime(2024, 5, 1, 17, 3, 22)},
      {"2024-05-01T17:03:22", DateTime(2024, 5, 1, 17, 3, 22)},
      {"2024-05-01 17:03:22", DateTime(2024, 5, 1, 17, 3, 22)},
      {"2024-12-31T23:59:59.999999-11:00", DateTime(2024, 12, 31, 23, 59, 59)},
      {"2024-02-29T00:00:00Z", DateTime(2024, 2, 29)},
      {"2024-02-30T10:00:00", std::nullopt},  // no such day
      {"2023-02-29T10:00:00", std::nullopt},  // not a leap year
      {"2024-13-01T10:00:00", std::nullopt},
      {"2024-05-01T24:00:00", std::nullopt},
      {"2024-05-01T17:60:00", std::nullopt},
      {"2024-05-01", std::nullopt},              // no time of day
      {"2024-05-01T17:03", std::nullopt},        // no seconds
      {"17:03:22", std::nullopt},                // no date
      {" 2024-05-01T17:03:22", std::nullopt},    // the date starts the text
      {"24-05-01T17:03:22", std::nullopt},
      {"2024/05/01T17:03:22", std::nullopt},
      // Digits of other scripts are not digits of a date: Arabic-Indic 2024 and full-width 17.
      {"\u0662\u0660\u0662\u0664-05-01T17:03:22", std::nullopt},
      {"2024-05-01T\uFF11\uFF17:03:22", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WorldTimeAPI::ParseDateTime(c.text), c.expected) << c.text;
}

TEST(WorldTimeHub, TheTimeRunsOnFromTheReplyNotFromTheGamesStart) {
  Hub h;
  auto device = std::make_shared<platform::FixedLocalClock>(DateTime(2030, 1, 1, 8));
  platform::LocalClock::Register(h.engine, device);
  auto service = std::make_shared<HeldWorldTime>();
  game::WorldTimeService::Register(h.engine, service);
  h.Open();
  WorldTimeAPI* api = WorldTimeAPI::Instance.get();
  ASSERT_TRUE(api);
  ASSERT_EQ(service->requests, 1);
  EXPECT_FALSE(api->IsTimeLodaed);
  EXPECT_EQ(api->GetCurrentDateTime(), device->Now()) << "before a reply: the device's time";

  // The reply comes 40 minutes into the game (40 frames of a minute each).
  h.engine.RunFrames(40, 60.0);
  const DateTime reply(2024, 5, 1, 17, 3, 22);
  service->Answer(reply);
  h.engine.RunFrames(1);
  ASSERT_TRUE(api->IsTimeLodaed);
  EXPECT_EQ(api->GetCurrentDateTime(), reply) << "the time since the reply, not since the start, is added";
  const auto events = WorldTimeEvents(h);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Text("datetime"), "2024-05-01T17:03:22.0000000");

  // It runs on with the game's unscaled time, a pause included, and ignores the device's clock.
  h.engine.time().SetTimeScale(0.0f);
  device->Advance(TimeSpan::FromDays(3));
  h.engine.RunFrames(90, 1.0);
  EXPECT_EQ(api->GetCurrentDateTime(), reply + TimeSpan::FromSeconds(90));
}

TEST(WorldTimeHub, EachVisitOfTheHubAsksOnceAndASecondSourceStandsDown) {
  Hub h;
  auto service = game::CannedWorldTime::At(DateTime(2024, 5, 1, 9));
  game::WorldTimeService::Register(h.engine, service);
  h.Open();
  WorldTimeAPI* first = WorldTimeAPI::Instance.get();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsTimeLodaed);
  EXPECT_EQ(service->requests, 1);

  // A second source in the same hub removes itself and asks nothing.
  h.scene().CreateObject("WorldTimeAPI_Extra")->AddComponent<WorldTimeAPI>();
  h.engine.RunFrames(2);
  EXPECT_EQ(WorldTimeAPI::Instance.get(), first);
  EXPECT_FALSE(h.Object("WorldTimeAPI_Extra"));
  EXPECT_EQ(service->requests, 1);

  // The next visit's hub publishes its own source, which asks again (the next day's time).
  service->Set(game::CannedWorldTime::At(DateTime(2024, 5, 2, 9))->Request()->reply);
  ASSERT_TRUE(h.engine.LoadScene("MainMenu"));
  h.engine.RunFrames(2);
  WorldTimeAPI* second = WorldTimeAPI::Instance.get();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(service->requests, 2);
  EXPECT_EQ(second->GetCurrentDateTime().Date(), DateTime(2024, 5, 2));
  EXPECT_EQ(WorldTimeEvents(h).size(), 2u);
}

TEST(WorldTimeHub, WithoutAnAddressThereIsNoWorldTimeAndTheEventSaysWhy) {
  Hub h;
  platform::LocalClock::Register(h.engine, std::make_shared<platform::FixedLocalClock>(DateTime(2030, 1, 1, 8)));
  h.Open();
  ASSERT_TRUE(WorldTimeAPI::Instance.get());
  EXPECT_FALSE(WorldTimeAPI::Instance.get()->IsTimeLodaed);
  const auto events = WorldTimeEvents(h);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(std::get<bool>(*events[0]->Find("loaded")));
  EXPECT_EQ(events[0]->Find("datetime"), nullptr) << "the device's time stays out of the event";
  EXPECT_EQ(WorldTimeAPI::Instance.get()->GetCurrentDateTime(), DateTime(2030, 1, 1, 8)) << "the device's time";
  EXPECT_NE(events[0]->Text("error").find("world_time_url"), std::string::npos) << events[0]->Text("error");
  EXPECT_TRUE(h.engine.log().Contains("Error: no world-time address is set"));
}
