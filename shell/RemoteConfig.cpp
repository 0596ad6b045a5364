/*
 * Carries one settings answer from a source to the saved kill switch while a time limit runs
 * beside it. Awake starts the limit and the fetch, Update hands a ready answer to Receive, and
 * Receive passes each outcome to Finish, which announces it, sets isDone and stops the limit. Only
 * a usable remote answer changes DisableGame or the save.
 */
#include "shell/RemoteConfig.h"

#include "platform/core/Engine.h"
#include "platform/events/EventStream.h"
#include "platform/log/Log.h"
#include "platform/net/JsonField.h"
#include "platform/sequence/Sequence.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

RemoteConfigSource* RemoteConfigSource::Of(Engine& engine) { return engine.services().Get<RemoteConfigSource>(); }

void RemoteConfigSource::Register(Engine& engine, std::shared_ptr<RemoteConfigSource> source) {
  // Registering null removes the current source, after which Of finds none.
  if (!source) return engine.services().Remove<RemoteConfigSource>();
  engine.services().Set<RemoteConfigSource>(std::move(source));
}

std::shared_ptr<CannedRemoteConfig> CannedRemoteConfig::Remote(std::string body) {
  RemoteConfigAnswer a;
  a.origin = RemoteConfigOrigin::Remote;
  a.body = std::move(body);
  return std::make_shared<CannedRemoteConfig>(std::move(a));
}

std::shared_ptr<PendingRemoteConfig> CannedRemoteConfig::Fetch() {
  ++fetches;
  auto p = std::make_shared<PendingRemoteConfig>();
  p->answer = answer_;
  p->ready.store(true, std::memory_order_release);
  return p;
}

void RemoteConfig::Awake() {
  // Started before the source is asked, so an answer handled within this same call finds the
  // sequence that Finish stops.
  StartSequence("GiveUp", GiveUp());
  if (RemoteConfigSource* source = RemoteConfigSource::Of(engine())) {
    announce_ = true;
    pending_ = source->Fetch();
    // Called directly so that an answer which is ready at once is taken now and not a frame later.
    Update();
  } else {
    // Nothing to ask: the default values, and a start-up exactly like one without the service.
    Receive(RemoteConfigAnswer{});
  }
}

Sequence RemoteConfig::GiveUp() {
  co_await WaitForSecondsRealtime(kLongestWait);
  if (isDone) co_return;
  log().Warn("Remote settings: no answer within " + EventStream::FormatNumber(kLongestWait) + " s; the saved settings are kept");
  // pending_ is kept, so Update still receives an answer that arrives after, say, 5 s.
  isDone = true;
}

void RemoteConfig::Update() {
  if (!pending_ || !pending_->ready.load(std::memory_order_acquire)) return;
  // The move empties pending_, so an answer is received once, while the local pointer keeps it
  // alive during Receive.
  const std::shared_ptr<PendingRemoteConfig> done = std::move(pending_);
  Receive(done->answer);
}

void RemoteConfig::Finish(const char* origin, const std::string& error) {
  if (!error.empty()) log().Warn("Remote settings not used: " + error + "; the saved settings are kept");
  if (announce_) {
    // The event carries the member as it stands: the new value after a usable answer, the earlier
    // one after a failure.
    EventStream::Fields fields{{"origin", std::string(origin)}, {"DisableGame", DisableGame}};
    if (!error.empty()) fields.emplace_back("error", error);
    events().Emit("remote_config", std::move(fields));
  }
  isDone = true;
  StopSequence("GiveUp");
}

void RemoteConfig::Receive(const RemoteConfigAnswer& answer) {
  // An answer after the start-up stopped waiting is still the operator's word: it is saved for
  // the next start.
  switch (answer.origin) {
    case RemoteConfigOrigin::Default:
      return Finish("default", {});
    case RemoteConfigOrigin::Cached:
      return Finish("cached", {});
    case RemoteConfigOrigin::Remote:
      break;
  }
  if (!answer.ok) return Finish("remote", answer.error);
  bool disable = false;
  switch (JsonBoolField(answer.body, keys::DisableGame)) {
    case JsonBool::True:
      disable = true;
      break;
    case JsonBool::False:
    case JsonBool::Absent:
      break;
    case JsonBool::NotABoolean:
      return Finish("remote", "\"DisableGame\" is not true or false");
    case JsonBool::NotAnObject:
      return Finish("remote", "the answer is not a JSON object");
  }
  // Reached only with a usable body. An answer of {} gets here with false, and so overwrites a
  // saved true.
  DisableGame = disable;
  SaveStore::Of(engine()).Save(keys::DisableGame, disable);
  Finish("remote", {});
}

}  // namespace game
