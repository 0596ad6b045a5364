#pragma once
// LinkOpener: opens a web address in the player's browser, and holds the addresses the game's
// settings screen links to (rate the game, privacy policy, support).
//
// How it opens. The desktop's own opener, `xdg-open`, is started with the address as its one
// argument (posix_spawnp, never a shell), so nothing in the address can run as a command. The
// game does not wait for the browser: the child is reaped by a detached thread.
//
// What it opens. Only absolute http:// and https:// addresses with a host, made of printable
// ASCII with no spaces or quotes; anything else (javascript:, file:, a relative path, an
// address that starts with '-' and would read as an option, control characters) is refused
// with one log line, and nothing is started. IsOpenable is the rule on its own.
//
// Tests. The engine keeps one LinkOpener (LinkOpener::Of); its `launch` is what starts the
// opener, and a test replaces it with one that records the address, so no browser starts.
// Without a launch (a headless run) an openable address is logged and nothing starts.
// `rateUrl`, `privacyUrl` and `supportUrl` come from the desktop settings file at start-up.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Engine;
class Log;

class LinkOpener {
 public:
  // Starts the desktop's opener with `address` as its one argument; false when it could not.
  using Launch = std::function<bool(const std::string& address)>;

  std::string rateUrl;
  std::string privacyUrl;
  std::string supportUrl;
  Launch launch = SpawnXdgOpen;

  // The engine's opener, made on first use with the system launcher and no addresses.
  static LinkOpener& Of(Engine& engine);

  // Whether `address` is one the game may hand to the browser (see the header).
  static bool IsOpenable(std::string_view address);
  // Opens `address` when it is openable; otherwise, or when the launch fails, logs why. Returns
  // whether it was handed to the opener.
  bool Open(const std::string& address, Log& log) const;

  // The system launcher: xdg-open with one argument, not waited for.
  static bool SpawnXdgOpen(const std::string& address);
};

}  // namespace platform
