/*
 * Takes a diagnostic line through three steps in order: memory, the log file when one is open,
 * then the sink. SetFile and a full file both open through OpenFile, which measures the file on
 * disk, so fileBytes_ starts from its real size. A null file_ means no file logging, and Write
 * tests it before calling WriteFile.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {

Log::Log() {
  sink_ = [](LogLevel level, std::string_view line) {
    const char* tag = level == LogLevel::Error     ? "error: "
                      : level == LogLevel::Warning ? "warning: "
                      : level == LogLevel::Debug   ? "debug: "
                                                   : "";
    // The view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
  };
}

namespace {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}

}  // namespace

bool Log::OpenFile() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(filePath_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  file_.reset(std::fopen(filePath_.c_str(), "ab"));
  if (!file_) return false;
  // Append mode keeps what the file already held, so those bytes count toward the cap; an
  // unreadable size counts as 0.
  const std::uintmax_t size = std::filesystem::file_size(filePath_, ec);
  fileBytes_ = ec ? 0 : size;
  return true;
}

bool Log::SetFile(const std::string& path, std::uint64_t capBytes) {
  file_.reset();
  filePath_ = path;
  fileCap_ = capBytes > 0 ? capBytes : kDefaultFileCap;
  if (OpenFile()) return true;
  const std::string why = "cannot write the log file " + path + "; the game logs to the screen only";
  filePath_.clear();
  // Called directly, not through Write, so a quiet log still shows it and lines() does not hold
  // it.
  if (sink_) sink_(LogLevel::Warning, why);
  return false;
}

void Log::WriteFile(LogLevel level, std::string_view line) {
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::string text = std::string(stamp) + " " + LevelName(level) + ": ";
  text.append(line);
  text += '\n';
  // With a cap of 100, a 90-byte file and a 20-byte line start a new file. An empty file takes
  // even a line longer than the cap.
  if (fileBytes_ > 0 && fileBytes_ + text.size() > fileCap_) {
    // The file is full: it becomes the older one and a new one starts.
    file_.reset();
    std::error_code ec;
    // If the rename fails, OpenFile goes on appending to the full file and the next line tries
    // again.
    std::filesystem::rename(filePath_, filePath_ + ".1", ec);
    if (!OpenFile()) return;
  }
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size()) fileBytes_ += text.size();
  // A line at a time: whatever ends the game, the file holds what it logged.
  std::fflush(file_.get());
}

void Log::Write(LogLevel level, std::string_view line) {
  // The first 10,000 lines stay; later ones still reach the file and the sink.
  if (lines_.size() < 10000) lines_.emplace_back(line);
  if (file_ && (level != LogLevel::Debug || verbose_)) WriteFile(level, line);
  if (quiet_ || !sink_ || (level == LogLevel::Debug && !verbose_)) return;
  sink_(level, line);
}

bool Log::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace platform
