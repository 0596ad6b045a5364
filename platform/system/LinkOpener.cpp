/*
 * Checks a web address and hands it to the desktop's opener. Open runs IsOpenable first, then
 * calls whatever `launch` holds, and logs the outcome on each path. By default that is
 * SpawnXdgOpen, which reports only whether the process started, not whether a browser showed the
 * page.
 */
#include "platform/system/LinkOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <memory>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/files/Quote.h"
#include "platform/log/Log.h"

extern char** environ;

namespace platform {

LinkOpener& LinkOpener::Of(Engine& engine) {
  if (LinkOpener* l = engine.services().Get<LinkOpener>()) return *l;
  auto made = std::make_shared<LinkOpener>();
  engine.services().Set<LinkOpener>(made);
  return *made;
}

bool LinkOpener::IsOpenable(std::string_view address) {
  std::string_view rest;
  if (address.substr(0, 7) == "http://") rest = address.substr(7);
  else if (address.substr(0, 8) == "https://") rest = address.substr(8);
  else return false;
  // A host comes first: "https://" alone or "https:///path" names nothing.
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  for (char c : address) {
    // Unsigned, so that bytes from 0x80 up compare as large values and fall under the 0x7f test.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  }
  return true;
}

bool LinkOpener::Open(const std::string& address, Log& log) const {
  if (!IsOpenable(address)) {
    log.Warn("Not opening " + QuoteValue(address) + ": only http:// and https:// addresses are opened");
    return false;
  }
  // Calling an empty std::function would throw, so a run without a launcher has to leave here.
  if (!launch) {
    log.Info("Not opening " + QuoteValue(address) + ": this run has no browser to open it in");
    return false;
  }
  if (!launch(address)) {
    log.Warn("Could not open " + QuoteValue(address) + ": xdg-open did not start");
    return false;
  }
  log.Info("Opening " + address + " in the browser");
  return true;
}

bool LinkOpener::SpawnXdgOpen(const std::string& address) {
  std::string program = "xdg-open";
  // argv needs writable char pointers, hence the local copies.
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns an error number, not -1, so anything but 0 is a failure.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open returns once the browser has the address; its exit is collected off the game thread.
  std::thread([pid] {
    // Without this wait the finished child would stay a zombie for as long as the game runs.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace platform
