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

std::string DefaultSettingsPath() {
  const std::string folder = platform::UserFolders::ConfigFolder();
  return folder.empty() ? std::string() : folder + "/settings.ini";
}

bool ReadDesktopSettings(const std::string& path, bool named, DesktopSettings& out, platform::Log& log, std::string& error) {
  error.clear();
  if (path.empty()) return true;
  std::error_code ec;
  if (named && !fs::exists(fs::symlink_status(path, ec))) {
    error = platform::QuoteValue(path) + ": there is no such settings file";
    return false;
  }
  std::string why;
  const std::optional<platform::SettingsFile> file = platform::SettingsFile::Read(path, why);
  if (!file) {
    if (named) {
      error = why;
      return false;
    }
    log.Warn("Settings not read: " + why);
    return true;
  }
  for (const std::string& problem : file->problems()) log.Warn(problem);
  for (const platform::SettingsEntry& e : file->entries()) {
    if (e.key == "world_time_url") {
      out.worldTimeUrl = e.value;
    } else if (e.key == "ca_bundle") {
      fs::path bundle(e.value);
      if (!e.value.empty() && bundle.is_relative()) bundle = fs::path(path).parent_path() / bundle;
      out.caBundle = bundle.string();
    } else if (e.key == "rate_url") {
      out.rateUrl = e.value;
    } else if (e.key == "privacy_url") {
      out.privacyUrl = e.value;
    } else if (e.key == "support_url") {
      out.supportUrl = e.value;
    } else {
      log.Warn(platform::SettingsFile::Where(path, e.line) + ": " + platform::QuoteValue(e.key) +
               " is not a setting of the game (world_time_url, ca_bundle, rate_url, privacy_url, support_url); the line is skipped");
    }
  }
  return true;
}

}  // namespace app
