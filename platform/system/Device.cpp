/*
 * Reads the machine's memory, language and network state from /proc and the locale variables.
 * FromSystem fills in memory and language once, when Of first makes the engine's Device, while
 * NetworkReachable reads the routing table on each call unless an answer is fixed. The parsers
 * take plain text, and unreadable input gives them 0, an empty string or false.
 */
#include "platform/system/Device.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Engine.h"

namespace platform {

namespace {
std::string ReadSmallFile(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str().substr(0, 1 << 20);
}
}  // namespace

Device& Device::Of(Engine& engine) {
  if (Device* d = engine.services().Get<Device>()) return *d;
  auto made = std::make_shared<Device>(FromSystem());
  engine.services().Set<Device>(made);
  return *made;
}

Device Device::FromSystem() {
  Device d;
  d.memoryMegabytes = MemoryMegabytesFromMeminfo(ReadSmallFile("/proc/meminfo"));
  d.language = LanguageFromLocale(
      LocaleFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
  return d;
}

bool Device::NetworkReachable() const {
  if (fixedReachability) return *fixedReachability;
  return HasDefaultRoute(ReadSmallFile("/proc/net/route"));
}

int Device::MemoryMegabytesFromMeminfo(std::string_view meminfo) {
  std::istringstream lines{std::string(meminfo)};
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // 9 is the length of "MemTotal:". The figure is in kB, so "MemTotal: 16384000 kB" gives 16000;
    // a missing unit is taken as kB and a different one gives 0.
    std::istringstream fields(line.substr(9));
    long long kib = 0;
    std::string unit;
    if (!(fields >> kib) || kib < 0) return 0;
    fields >> unit;
    if (unit != "kB" && !unit.empty()) return 0;
    // The cap is applied before the cast, so a huge figure still fits an int.
    return static_cast<int>(std::min<long long>(kib / 1024, 1 << 30));
  }
  return 0;
}

std::string Device::LocaleFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* v : {lcAll, lcMessages, lang})
    if (v && *v) return v;
  return {};
}

std::string Device::LanguageFromLocale(std::string_view locale) {
  if (locale.empty()) return {};
  // The "C." test catches forms with a character set, such as "C.UTF-8", which would otherwise
  // read as a language called "c".
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
  std::string out;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // More than eight letters in a row is not taken as a language code, and the result is empty.
    if (out.size() > 8) return {};
  }
  return out;
}

bool Device::HasDefaultRoute(std::string_view routeTable) {
  std::istringstream lines{std::string(routeTable)};
  std::string line;
  std::getline(lines, line);  // the column names
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string iface, destination, gateway, flags;
    if (!(f >> iface >> destination >> gateway >> flags)) continue;
    if (destination != "00000000") continue;
    // The flags column is hexadecimal: "0003" has the lowest bit set and counts as up, "0002" does
    // not.
    const unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
    if (bits & 0x1u) return true;  // RTF_UP
  }
  return false;
}

}  // namespace platform
