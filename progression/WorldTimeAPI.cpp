/*
 * Fetches one date and time through the registered service and from then on answers with it moved
 * forward by the engine's own clock. Control runs from Awake through Start to the request, then
 * Update hands a finished reply to Receive, which either stores the time or ends in Refused. The
 * stored date, the moment it was taken and the loaded flag belong together: GetCurrentDateTime
 * combines all three.
 */
#include "progression/WorldTimeAPI.h"

#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/files/Quote.h"
#include "platform/log/Log.h"
#include "platform/net/JsonField.h"
#include "platform/time/Time.h"

using namespace platform;

namespace game {

Ref<WorldTimeAPI> WorldTimeAPI::Instance;

WorldTimeService* WorldTimeService::Of(Engine& engine) { return engine.services().Get<WorldTimeService>(); }

void WorldTimeService::Register(Engine& engine, std::shared_ptr<WorldTimeService> service) {
  // An empty pointer takes the registration away, so Of finds no service and the hub reports that
  // no address is set.
  if (!service) return engine.services().Remove<WorldTimeService>();
  engine.services().Set<WorldTimeService>(std::move(service));
}

std::shared_ptr<CannedWorldTime> CannedWorldTime::At(DateTime when) {
  WorldTimeReply r;
  r.ok = true;
  // The offset is fixed text that ParseDateTime drops, so the date and time of day come back as
  // they went in.
  r.body = "{\"datetime\":\"" + when.ToIsoString() + "+00:00\"}";
  return std::make_shared<CannedWorldTime>(std::move(r));
}

std::shared_ptr<PendingWorldTime> CannedWorldTime::Request() {
  ++requests;
  auto p = std::make_shared<PendingWorldTime>();
  p->reply = reply_;
  // Marked ready before it is handed over, so the Update call inside GetRealDateTimeFromAPI takes
  // it in the same frame.
  p->ready.store(true, std::memory_order_release);
  return p;
}

namespace {

// ASCII digits only, whatever the locale says a digit is.
bool Digits(std::string_view s, std::size_t at, std::size_t n) {
  // Checked before any character is read, so a range running past the end gives false and callers
  // may probe any position.
  if (at + n > s.size()) return false;
  for (std::size_t i = at; i < at + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Checks nothing itself: the range must have passed Digits first. With at most four digits, as
// called here, the int cannot overflow.
int Number(std::string_view s, std::size_t at, std::size_t n) {
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

}  // namespace

// In "2024-05-01T17:03:22.123+05:30" the date fills positions 0 to 9 and the scan first matches at
// 11, giving 17, 3 and 22. The length test stands before the dashes are read, so a short text is
// refused without reading past its end.
std::optional<DateTime> WorldTimeAPI::ParseDateTime(std::string_view s) {
  // The date: "dddd-dd-dd" at the very start.
  if (!Digits(s, 0, 4) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2) || s[7] != '-' || !Digits(s, 8, 2))
    return std::nullopt;
  // The time of day: the first "dd:dd:dd" anywhere in the text.
  for (std::size_t i = 0; i + 8 <= s.size(); ++i) {
    if (!Digits(s, i, 2) || s[i + 2] != ':' || !Digits(s, i + 3, 2) || s[i + 5] != ':' || !Digits(s, i + 6, 2)) continue;
    // The first text of the right shape decides; a later one is not tried, even if these numbers
    // make no real time.
    return DateTime::FromCivil(Number(s, 0, 4), Number(s, 5, 2), Number(s, 8, 2), Number(s, i, 2), Number(s, i + 3, 2),
                               Number(s, i + 6, 2));
  }
  return std::nullopt;
}

void WorldTimeAPI::Awake() {
  if (WorldTimeAPI* other = Instance.get(); other && other != this) {
    // Keeps Start from sending a second request should it still run on this object.
    duplicate_ = true;
    scene().Destroy(&gameObject());
    return;
  }
  Instance = this;
  _currentDateTime = LocalClock::Of(engine()).Now();
}

void WorldTimeAPI::Start() {
  if (!duplicate_) GetRealDateTimeFromAPI();
}

void WorldTimeAPI::GetRealDateTimeFromAPI() {
  log().Info("getting real datetime...");
  WorldTimeService* service = WorldTimeService::Of(engine());
  if (!service) {
    Refused("no world-time address is set (world_time_url in settings.ini, or --world-time)");
    return;
  }
  API_URL = service->Address();
  pending_ = service->Request();
  Update();  // a reply that is there already is taken at once
}

void WorldTimeAPI::Update() {
  if (!pending_ || !pending_->ready.load(std::memory_order_acquire)) return;
  // The reply is taken out of pending_ before it is handled, so it is handled once, and the local
  // pointer keeps it alive while Receive reads it by reference.
  const std::shared_ptr<PendingWorldTime> done = std::move(pending_);
  pending_.reset();
  Receive(done->reply);
}

bool WorldTimeAPI::Receive(const WorldTimeReply& reply) {
  if (!reply.ok) {
    Refused(reply.error.empty() ? std::string("the world-time service did not answer") : reply.error);
    // Returns the flag and not plain false: a refused reply leaves a time received earlier in
    // place and still running.
    return IsTimeLodaed;
  }
  const std::optional<std::string> text = JsonStringField(reply.body, "datetime");
  if (!text) {
    Refused("the world-time reply is not a JSON object with a \"datetime\" text");
    return IsTimeLodaed;
  }
  const std::optional<DateTime> when = ParseDateTime(*text);
  if (!when) {
    Refused("the world-time reply's datetime " + QuoteValue(*text) + " is not a real date and time of day");
    return IsTimeLodaed;
  }
  // The date, its arrival time and the flag are all set before the event goes out, because the
  // event's datetime comes from GetCurrentDateTime, which reads them.
  _currentDateTime = *when;
  receivedAt_ = engine().time().realtimeSinceStartup();
  IsTimeLodaed = true;
  log().Info("Success.");
  engine().events().Emit("world_time", {{"loaded", true}, {"datetime", GetCurrentDateTime().ToIsoString()}});
  return true;
}

void WorldTimeAPI::Refused(const std::string& why) {
  log().Info("Error: " + why);
  // The device's time stays out of the event: a headless run prints the same lines every run.
  platform::EventStream::Fields fields{{"loaded", IsTimeLodaed}};
  if (IsTimeLodaed) fields.emplace_back("datetime", GetCurrentDateTime().ToIsoString());
  fields.emplace_back("error", why);
  engine().events().Emit("world_time", std::move(fields));
}

DateTime WorldTimeAPI::GetCurrentDateTime() {
  if (!IsTimeLodaed) return LocalClock::Of(engine()).Now();
  // A reply taken at 12.0 s and asked about at 15.5 s gives the received time plus 3.5 s. A
  // negative difference counts as zero, so the answer is never earlier than the received time.
  const double elapsed = engine().time().realtimeSinceStartup() - receivedAt_;
  return _currentDateTime + TimeSpan::FromSeconds(elapsed > 0.0 ? elapsed : 0.0);
}

}  // namespace game
