/*
 * Moves the player's desktop choices between the settings file and DesktopSettings.
 * ReadDesktopSettings goes through the parsed entries one by one, overwriting a field for a good
 * value and logging a warning for a bad one, so a field without a usable entry keeps what the
 * caller put there. WriteDisplaySettings hands the three window keys to SettingsFile, in the
 * spelling the reader accepts.
 */
#include "app/DesktopSettings.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/files/Quote.h"
#include "platform/files/SettingsFile.h"
#include "platform/log/Log.h"
#include "platform/storage/UserFolders.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// A window side in window units, 320 to 16384.
std::optional<int> WindowSide(const std::string& text) {
  // The limit of five digits is checked before the conversion, so std::stoi cannot overflow: the
  // largest text it sees is 99999. Signs and spaces are refused as well, while leading zeros pass,
  // so "00640" is 640.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int v = std::stoi(text);
  if (v < 320 || v > 16384) return std::nullopt;
  return v;
}

}  // namespace

bool WriteDisplaySettings(const std::string& path, int width, int height, bool fullscreen, std::string& error) {
  return platform::SettingsFile::Write(path,
                                       {{"window_width", std::to_string(width)},
                                        {"window_height", std::to_string(height)},
                                        {"fullscreen", fullscreen ? "true" : "false"}},
                                       error);
}

std::string DefaultSettingsPath() {
  const std::string folder = platform::UserFolders::ConfigFolder();
  return folder.empty() ? std::string() : folder + "/settings.ini";
}

namespace {

// A file the settings name: a relative path is taken from the settings file's own folder.
std::string FromSettingsFolder(const std::string& settingsPath, const std::string& value) {
  // With settings in /cfg/settings.ini, "ca.pem" becomes /cfg/ca.pem and an absolute path stays as
  // it is. An empty value stays empty; joined to the folder it would name the folder itself.
  fs::path file(value);
  if (!value.empty() && file.is_relative()) file = fs::path(settingsPath).parent_path() / file;
  return file.string();
}

}  // namespace

bool ReadDesktopSettings(const std::string& path, bool named, DesktopSettings& out, platform::Log& log, std::string& error) {
  error.clear();
  // No path means no settings, which is a success that leaves `out` untouched.
  if (path.empty()) return true;
  std::error_code ec;
  // Looks at the link itself, not its target, so a dangling link passes here and is left to the
  // read below to report.
  if (named && !fs::exists(fs::symlink_status(path, ec))) {
    error = platform::QuoteValue(path) + ": there is no such settings file";
    return false;
  }
  std::string why;
  const std::optional<platform::SettingsFile> file = platform::SettingsFile::Read(path, why);
  if (!file) {
    // The same read failure stops the start for a file the player named, but is just a warning for
    // the default one.
    if (named) {
      error = why;
      return false;
    }
    log.Warn("Settings not read: " + why);
    return true;
  }
  for (const std::string& problem : file->problems()) log.Warn(problem);
  // Fields are assigned as the entries come, so of two entries with the same key the later good
  // one stands.
  for (const platform::SettingsEntry& e : file->entries()) {
    if (e.key == "world_time_url") {
      out.worldTimeUrl = e.value;
    } else if (e.key == "ca_bundle") {
      out.caBundle = FromSettingsFolder(path, e.value);
    } else if (e.key == "remote_config_url") {
      out.remoteConfigUrl = e.value;
    } else if (e.key == "remote_config_file") {
      out.remoteConfigFile = FromSettingsFolder(path, e.value);
    } else if (e.key == "analytics_url") {
      out.analyticsUrl = e.value;
    } else if (e.key == "rate_url") {
      out.rateUrl = e.value;
    } else if (e.key == "privacy_url") {
      out.privacyUrl = e.value;
    } else if (e.key == "support_url") {
      out.supportUrl = e.value;
    } else if (e.key == "window_width" || e.key == "window_height") {
      const std::optional<int> side = WindowSide(e.value);
      // A refused side leaves the field alone, so a bad width does not undo a good height.
      if (!side)
        log.Warn(platform::SettingsFile::Where(path, e.line) + ": " + e.key + " needs a whole number of window units from 320 to 16384, not " +
                 platform::QuoteValue(e.value) + "; the line is skipped");
      else
        (e.key == "window_width" ? out.windowWidth : out.windowHeight) = *side;
    } else if (e.key == "fullscreen") {
      if (e.value == "true" || e.value == "false")
        out.fullscreen = e.value == "true";
      else
        log.Warn(platform::SettingsFile::Where(path, e.line) + ": fullscreen is true or false, not " + platform::QuoteValue(e.value) +
                 "; the line is skipped");
    } else {
      log.Warn(platform::SettingsFile::Where(path, e.line) + ": " + platform::QuoteValue(e.key) +
               " is not a setting of the game (world_time_url, ca_bundle, remote_config_url, remote_config_file, analytics_url, rate_url, privacy_url, support_url, window_width, window_height, fullscreen); the line is skipped");
    }
  }
  return true;
}

}  // namespace app
