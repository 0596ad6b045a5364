#include "progression/AnalyticsRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/files/Quote.h"
#include "platform/log/Log.h"
#include "progression/AnalyticsSender.h"

using namespace platform;

namespace game {

AnalyticsRecorder::AnalyticsRecorder(std::string file, UtcClock utcNow, Log& log)
    : file_(std::move(file)), utcNow_(std::move(utcNow)), log_(log) {}

AnalyticsRecorder::~AnalyticsRecorder() {
  // A send in flight stops (headless, there is none: each send finished before its event went
  // on), and what the sender did is logged.
  if (!sender_) return;
  sender_->Stop();
  sender_->Drain(log_);
}

void AnalyticsRecorder::SetSender(std::unique_ptr<AnalyticsSender> sender) { sender_ = std::move(sender); }

std::string AnalyticsRecorder::Line(std::string_view time, std::string_view name, const EventStream::Fields& params) {
  nlohmann::ordered_json line;
  line["time"] = std::string(time);
  line["event"] = std::string(name);
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params)
    std::visit([&p, &key](const auto& v) { p[key] = v; }, value);
  line["params"] = std::move(p);
  return line.dump();
}

bool AnalyticsRecorder::Write(std::string_view name, const EventStream::Fields& params) {
  const std::string line = Line(utcNow_ ? utcNow_() : std::string(), name, params) + "\n";
  bool written = false;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(file_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // One write of the whole line, appended: a sender reading at the same time sees whole lines
  // or none of this one.
  if (std::FILE* f = std::fopen(file_.c_str(), "ab")) {
    written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    written = std::fclose(f) == 0 && written;
  }
  if (!written && !warned_) {
    warned_ = true;
    log_.Warn("Analytics not recorded: cannot write " + QuoteValue(file_) + " (" + std::strerror(errno) +
              "); the game goes on without it");
  }
  if (written && sender_) sender_->Kick();
  Poll();
  return written;
}

void AnalyticsRecorder::Poll() {
  if (sender_) sender_->Drain(log_);
}

AnalyticsRecorder* AnalyticsRecorder::Of(Engine& engine) { return engine.services().Get<AnalyticsRecorder>(); }

void AnalyticsRecorder::Register(Engine& engine, std::shared_ptr<AnalyticsRecorder> recorder) {
  if (!recorder) return engine.services().Remove<AnalyticsRecorder>();
  engine.services().Set<AnalyticsRecorder>(std::move(recorder));
}

bool RecordAnalytics(Engine& engine, std::string_view name, EventStream::Fields params) {
  AnalyticsRecorder* recorder = AnalyticsRecorder::Of(engine);
  const bool written = recorder && recorder->Write(name, params);
  // In the event stream under one name of their own: the hub's "level_start" (a level chosen)
  // is another event than the analytics' "level_start" (a race begun).
  params.insert(params.begin(), {"name", std::string(name)});
  engine.events().Emit("analytics", std::move(params));
  return written;
}

bool RecordProgression(Engine& engine, std::string_view status, std::string_view progression) {
  return RecordAnalytics(engine, "progression",
                         {{"status", std::string(status)}, {"progression", std::string(progression)}});
}

}  // namespace game
