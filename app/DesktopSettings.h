#pragma once
// DesktopSettings: what the player's settings file says about the network, read at start-up.
//
// The file is $XDG_CONFIG_HOME/toyrace/settings.ini (~/.config/toyrace/settings.ini), or the one
// --settings names; its format is platform/files/SettingsFile.h. Keys:
//   world_time_url  the base address of the world-time service (https:// only; "/api/ip" is
//                   appended). Not set: the game asks nobody and has no world time.
//   ca_bundle       a PEM file of the certificates to trust for it instead of the system's; a
//                   relative path is taken from the settings file's own folder.
//   remote_config_url   the https:// address of the remote settings (a JSON object such as
//                   {"DisableGame": false}), asked once at start-up with a 2 s time-out.
//   remote_config_file  a local file of the same JSON, read at start-up instead (relative: from
//                   the settings file's folder). Neither set: the game asks nobody.
//   analytics_url   the https:// address the analytics lines are sent to (POST). Not set: they
//                   are only written to the analytics file and nothing leaves the machine.
// ca_bundle holds for every address.
//   rate_url, privacy_url, support_url
//                   the pages the settings screen's Rate Us, Privacy Policy and Support buttons
//                   open (http:// or https://; the screen refuses anything else). Not set: the
//                   game's own pages below.
//   window_width, window_height, fullscreen
//                   the window the settings screen chose (sizes 320 to 16384 in window units;
//                   fullscreen true or false), written back by the game when the player changes
//                   them (WriteDisplaySettings, which keeps the file's other lines); the command
//                   line's --size and --fullscreen win for their run.
// A line the reader skips, or a key it does not know, is one warning in the log with its line
// number; the game starts all the same. The default file missing is no error; a file that is
// there but cannot be read is one warning. A file --settings names must be readable.
#include <optional>
#include <string>

namespace platform {
class Log;
}

namespace app {

struct DesktopSettings {
  std::string worldTimeUrl;
  std::string caBundle;
  std::string remoteConfigUrl;
  std::string remoteConfigFile;
  std::string analyticsUrl;
  std::string rateUrl = "https://toyrace.example/rate";
  std::string privacyUrl = "https://toyrace.example/privacy";
  std::string supportUrl = "https://toyrace.example/support";
  int windowWidth = 0;  // 0: not set
  int windowHeight = 0;
  std::optional<bool> fullscreen;
};

// The default settings file's path; empty when no home is known.
std::string DefaultSettingsPath();

// Reads `path` into `out`, logging what it skips. With `named` (the file the command line
// names), a file that is missing or unreadable is an error: false, with `error` set.
bool ReadDesktopSettings(const std::string& path, bool named, DesktopSettings& out, platform::Log& log, std::string& error);

// Writes the window's size and full-screen choice into the settings file at `path`, keeping
// its other lines; false with `error` set when it cannot.
bool WriteDisplaySettings(const std::string& path, int width, int height, bool fullscreen, std::string& error);

}  // namespace app
