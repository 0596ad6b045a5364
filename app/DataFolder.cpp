/*
 * Picks the folder the game reads its data from and the one it may cache in. The data search tries
 * an environment override, then two places relative to the running executable, and takes a folder
 * only when HoldsTracks finds a track file in it. Failures come back as an empty string, with an
 * error text from the data search.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

bool HoldsTracks(const fs::path& folder) {
  std::error_code ec;
  // The error code keeps a missing or unreadable folder from throwing; it ends the loop and counts
  // as no tracks.
  for (fs::directory_iterator it(folder / "tracks", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") return true;
  return false;
}

}  // namespace

std::string FindDataFolder(std::string& error) {
  // An empty variable counts as unset. A set one is final: if it holds no tracks, the search fails
  // and does not fall back.
  if (const char* env = std::getenv("TOYRACE_DATA"); env && *env) {
    if (HoldsTracks(env)) return env;
    error = std::string("no game data in TOYRACE_DATA=") + env + " (it needs a tracks folder of .json track files)";
    return {};
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find the game's own executable (/proc/self/exe: " + ec.message() +
            "); set TOYRACE_DATA to the game's data folder";
    return {};
  }
  const fs::path besideGame = exe.parent_path() / "data";
  // Resolves ".." in the text alone: /usr/bin/toyrace gives /usr/share/toyrace.
  const fs::path installed = (exe.parent_path() / ".." / "share" / "toyrace").lexically_normal();
  for (const fs::path& folder : {besideGame, installed})
    if (HoldsTracks(folder)) return folder.string();
  error = "the game's data folder is missing: no track files in " + (besideGame / "tracks").string() + " nor in " +
          (installed / "tracks").string() +
          " (the data folder belongs beside the executable, or in ../share/toyrace from its folder once installed; "
          "TOYRACE_DATA names another)";
  return {};
}

std::string CacheFolder(const char* xdgCacheHome, const char* home) {
  if (xdgCacheHome && xdgCacheHome[0] == '/') return (fs::path(xdgCacheHome) / "toyrace").string();
  if (home && home[0] == '/') return (fs::path(home) / ".cache" / "toyrace").string();
  return {};
}

std::string CacheFolder() { return CacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); }

}  // namespace app
