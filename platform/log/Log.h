#pragma once
// Log: plain diagnostic lines.
//
// The game writes short lines ("Car need to go Backward", "World Time load failed") that a
// maintainer reads; players never see them. Lines go to a sink (standard error by default, a
// vector in tests). Each line carries its level: Debug lines (what a driver or a power decided)
// reach the sink only when the log is verbose (`--verbose`); Info, Warning and Error always do,
// unless the log is quiet. Every line is kept for tests and summaries either way.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  Log();
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  void SetVerbose(bool verbose) { verbose_ = verbose; }
  void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warn(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }
  void Write(LogLevel level, std::string_view line);
  // The lines written so far (kept for tests and the end-of-run summary; at most 10,000).
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;

 private:
  Sink sink_;
  bool quiet_ = false;
  bool verbose_ = false;
  std::vector<std::string> lines_;
};

}  // namespace platform
