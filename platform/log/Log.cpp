#include "platform/log/Log.h"

#include <cstdio>

namespace platform {

Log::Log() {
  sink_ = [](LogLevel level, std::string_view line) {
    const char* tag = level == LogLevel::Error     ? "error: "
                      : level == LogLevel::Warning ? "warning: "
                      : level == LogLevel::Debug   ? "debug: "
                                                   : "";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
  };
}

void Log::Write(LogLevel level, std::string_view line) {
  if (lines_.size() < 10000) lines_.emplace_back(line);
  if (quiet_ || !sink_ || (level == LogLevel::Debug && !verbose_)) return;
  sink_(level, line);
}

bool Log::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace platform
