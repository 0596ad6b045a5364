#pragma once
// Device: what the game asks of the machine it runs on: its memory, its language and whether it
// can reach a network. The engine keeps one (Device::Of), read from the system the first time it
// is asked for; tests set the fields to the machine they want to pretend to be.
//
// - Memory: MemTotal of /proc/meminfo, in megabytes (1024 x 1024 bytes); 0 when unknown.
// - Language: the language part of the first of LC_ALL, LC_MESSAGES and LANG that is set and not
//   empty ("pt_BR.UTF-8" gives "pt", "zh_TW" gives "zh"); "C" and "POSIX" read as English ("en").
//   Lower case; empty when none is set.
// - Network: reachable when the routing table has a default route that is up (on the desktop,
//   that is what a phone's "reachable by any network" comes to). Asked each time, so a cable
//   pulled while the game runs is noticed; tests fix the answer with `fixedReachability`.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Engine;

class Device {
 public:
  int memoryMegabytes = 0;
  std::string language;
  std::optional<bool> fixedReachability;

  // The engine's device, read from the system on first use.
  static Device& Of(Engine& engine);
  // The system's values now.
  static Device FromSystem();

  bool NetworkReachable() const;

  // The pieces, for tests.
  static int MemoryMegabytesFromMeminfo(std::string_view meminfo);
  static std::string LanguageFromLocale(std::string_view locale);
  // The first locale variable set and not empty, LC_ALL, then LC_MESSAGES, then LANG.
  static std::string LocaleFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
  // Whether /proc/net/route's text has a default route (destination 0) whose flags say up.
  static bool HasDefaultRoute(std::string_view routeTable);
};

}  // namespace platform
