#pragma once
// UserFolders: where the game keeps the player's files on a Linux desktop.
//
//   DataFolder      saved progress and settings: $XDG_DATA_HOME/toyrace, else
//                   ~/.local/share/toyrace (the XDG base directory rules), else ./toyrace-profile
//                   when no home is known.
//   StateFolder     the game's records (its log, the analytics file): $XDG_STATE_HOME/toyrace,
//                   else ~/.local/state/toyrace, else ./toyrace-state when no home is known.
//   PicturesFolder  where F12 puts screenshots: the user's pictures folder as xdg-user-dirs names
//                   it (XDG_PICTURES_DIR in the environment, else in
//                   ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs, else ~/Pictures when it exists),
//                   in a "toyrace" folder of its own; when there is none (or it is set to the home
//                   folder itself, the xdg way of saying "no such folder"), the data folder's
//                   "screenshots" folder.
//   ConfigFolder    the player's own settings (settings.ini): $XDG_CONFIG_HOME/toyrace, else
//                   ~/.config/toyrace; empty when no home is known (no settings then).
//   NewScreenshotPath  a fresh file name in a folder: toyrace-YYYY-MM-DD_HH-MM-SS.png, with -2,
//                   -3 ... added when a shot of that second already exists; the folder is made.
//
// The environment is read through a lookup function so tests can set it without touching the
// process's own. user-dirs.dirs lines look like XDG_PICTURES_DIR="$HOME/Pictures": only
// "$HOME/..." and absolute paths are taken, as the xdg-user-dirs format allows.
#include <functional>
#include <string>

#include "platform/clock/DateTime.h"

namespace platform {

class UserFolders {
 public:
  // Returns the variable's value, or null when it is unset.
  using EnvLookup = std::function<const char*(const char*)>;
  static EnvLookup ProcessEnvironment();

  static std::string DataFolder(const EnvLookup& env = ProcessEnvironment());
  static std::string StateFolder(const EnvLookup& env = ProcessEnvironment());
  static std::string PicturesFolder(const EnvLookup& env = ProcessEnvironment());
  static std::string ConfigFolder(const EnvLookup& env = ProcessEnvironment());
  // Empty with `error` set when the folder cannot be made.
  static std::string NewScreenshotPath(const std::string& folder, const DateTime& now, std::string& error);
};

}  // namespace platform
