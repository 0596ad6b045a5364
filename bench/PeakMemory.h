#pragma once
// The process's peak resident memory so far, in kB (VmHWM of /proc/self/status); -1 when unknown.
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

inline long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace bench
