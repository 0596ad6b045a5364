#pragma once
// Log: plain diagnostic lines.
//
// The game writes short lines ("Car need to go Backward", "World Time load failed") that a
// maintainer reads; players never see them. Lines go to a sink (standard error by default, a
// vector in tests). Each line carries its level: Debug lines (what a driver or a power decided)
// reach the sink only when the log is verbose (`--verbose`); Info, Warning and Error always do,
// unless the log is quiet. Every line is kept for tests and summaries either way.
//
// A log may also keep a file (SetFile): every line the sink would show (and the Debug lines too
// when verbose) is appended with its UTC time and level, whether or not the log is quiet. The
// file is kept small: when the next line would take it past its cap it is renamed to "<file>.1"
// (replacing the older one) and a new file is started, so the two together hold at most twice
// the cap. A file that cannot be opened is one line to the sink, and the game logs on without it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static constexpr std::uint64_t kDefaultFileCap = 1024 * 1024;

  Log();
  // Appends the lines to `path` from now on (the folder is made); false when it cannot be opened.
  bool SetFile(const std::string& path, std::uint64_t capBytes = kDefaultFileCap);
  const std::string& filePath() const { return filePath_; }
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
  void WriteFile(LogLevel level, std::string_view line);
  bool OpenFile();
  std::string filePath_;
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::uint64_t fileBytes_ = 0;
  std::uint64_t fileCap_ = kDefaultFileCap;
};

}  // namespace platform
