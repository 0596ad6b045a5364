/*
 * Turns environment variables into the folder paths for saves, records, settings and screenshots.
 * An XDG variable counts only when it holds an absolute path; otherwise the path is built under
 * HOME, and without a home the data and state folders become relative names. The pictures folder
 * has a longer chain of sources and ends in the data folder. Only NewScreenshotPath creates
 * anything on disk; the others just work out a path.
 */
#include "platform/storage/UserFolders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/files/TextFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// An empty lookup function, an unset variable and an empty value all come out as an empty string,
// so callers test for one case.
std::string Get(const UserFolders::EnvLookup& env, const char* name) {
  const char* v = env ? env(name) : nullptr;
  return v ? std::string(v) : std::string();
}

// "$HOME/Pictures" or "/abs/path" (quotes already removed); empty for anything else.
std::string ExpandUserDir(const std::string& value, const std::string& home) {
  if (value.rfind("$HOME", 0) == 0) {
    if (home.empty()) return {};
    // 5 is the length of "$HOME". With home "/home/ann", "$HOME/Pictures" gives
    // "/home/ann/Pictures", and "$HOME" alone gives the home itself, which PicturesFolder then
    // turns down.
    const std::string rest = value.substr(5);
    if (!rest.empty() && rest[0] != '/') return {};  // $HOMEX is another variable
    return home + rest;
  }
  if (!value.empty() && value[0] == '/') return value;
  return {};
}

std::string PicturesFromUserDirsFile(const std::string& file, const std::string& home) {
  // The desktop's file, outside the game's control: read only when it is a small regular file.
  std::string error;
  const std::optional<std::string> text = ReadTextFile(file, 64 * 1024, error);
  // A file that cannot be read just means no answer here, so the error text is dropped and
  // PicturesFolder tries its next source.
  if (!text) return {};
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    std::size_t i = line.find_first_not_of(" \t");
    // The key must be the first thing after any indent, so a line commented out with # does not
    // match.
    if (i == std::string::npos || line.compare(i, key.size(), key) != 0) continue;
    std::string v = line.substr(i + key.size());
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
    // The size check stops a single quote mark from serving as both the opening and the closing
    // one. The first line with the key decides: a malformed value ends the search.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return {};
    return ExpandUserDir(v.substr(1, v.size() - 2), home);
  }
  return {};
}

// The desktop's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config; empty without a home.
std::string ConfigHome(const UserFolders::EnvLookup& env) {
  const std::string config = Get(env, "XDG_CONFIG_HOME");
  if (!config.empty() && config[0] == '/') return config;
  const std::string home = Get(env, "HOME");
  return home.empty() ? std::string() : home + "/.config";
}

// The same folder written two ways ("/home/ann/", "/home/ann/." and "/home/ann").
bool SamePlace(const std::string& a, const std::string& b) {
  // The added slash gives both paths the same ending before they are normalised: "/home/ann" and
  // "/home/ann/." both become "/home/ann/". Only the text is compared, so symbolic links are not
  // followed.
  return fs::path(a + "/").lexically_normal() == fs::path(b + "/").lexically_normal();
}

}  // namespace

UserFolders::EnvLookup UserFolders::ProcessEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string UserFolders::DataFolder(const EnvLookup& env) {
  const std::string xdg = Get(env, "XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/toyrace";
  const std::string home = Get(env, "HOME");
  if (!home.empty()) return home + "/.local/share/toyrace";
  return "toyrace-profile";
}

std::string UserFolders::StateFolder(const EnvLookup& env) {
  const std::string xdg = Get(env, "XDG_STATE_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/toyrace";
  const std::string home = Get(env, "HOME");
  if (!home.empty()) return home + "/.local/state/toyrace";
  return "toyrace-state";
}

std::string UserFolders::PicturesFolder(const EnvLookup& env) {
  const std::string home = Get(env, "HOME");
  std::string pictures = ExpandUserDir(Get(env, "XDG_PICTURES_DIR"), home);
  if (pictures.empty()) {
    const std::string config = ConfigHome(env);
    if (!config.empty()) pictures = PicturesFromUserDirsFile(config + "/user-dirs.dirs", home);
  }
  // ~/Pictures is a guess rather than a setting, so it is used only if it exists; a configured
  // folder is taken without that check.
  if (pictures.empty() && !home.empty()) {
    std::error_code ec;
    if (fs::is_directory(home + "/Pictures", ec)) pictures = home + "/Pictures";
  }
  // The home test covers whichever source gave the path, so screenshots never get a "toyrace"
  // folder directly in the home by this route.
  if (pictures.empty() || (!home.empty() && SamePlace(pictures, home))) return DataFolder(env) + "/screenshots";
  return pictures + "/toyrace";
}

std::string UserFolders::ConfigFolder(const EnvLookup& env) {
  const std::string config = ConfigHome(env);
  return config.empty() ? std::string() : config + "/toyrace";
}

std::string UserFolders::NewScreenshotPath(const std::string& folder, const DateTime& now, std::string& error) {
  error.clear();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    error = "cannot make the screenshot folder " + folder + ": " + (ec ? ec.message() : "not a folder");
    return {};
  }
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "toyrace-%04d-%02d-%02d_%02d-%02d-%02d", now.Year(), now.Month(), now.Day(),
                now.Hour(), now.Minute(), now.Second());
  std::string path = folder + "/" + stamp + ".png";
  // The first clash gets "-2", the next "-3". The name is only chosen, not reserved: a caller must
  // write the file before asking for another name in the same second, or it gets the same path
  // again.
  for (int n = 2; fs::exists(path, ec); ++n) path = folder + "/" + stamp + "-" + std::to_string(n) + ".png";
  return path;
}

}  // namespace platform
