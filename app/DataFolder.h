#pragma once
// Where the game's executable finds its data files (the tracks and the language files): in the
// folder $TOYRACE_DATA names when it is set, else beside the executable itself (read from
// /proc/self/exe, so neither the working folder nor the place the game was built matters):
//   <folder of the executable>/data            a build tree: the build copies content/data there
//   <folder of the executable>/../share/toyrace  an install: bin/toyrace and share/toyrace
// in that order. So a build tree that is moved, the executable copied together with its data
// folder, or an install moved to another prefix keeps working.
//
// A data folder is usable when its "tracks" folder holds at least one .json file; anything less
// is reported in one line, naming the folders looked in and how to point the game elsewhere.
#include <string>

namespace app {

// The data folder; empty, with `error` set to one line, when there is none to use.
std::string FindDataFolder(std::string& error);

// Where the game keeps what it can always make again (the HUD's painted pictures): the
// "toyrace" folder of $XDG_CACHE_HOME when that is an absolute path (the XDG base directory
// rules), else ~/.cache/toyrace; empty when no home is known either. The folder itself is made
// by whoever first writes into it.
std::string CacheFolder(const char* xdgCacheHome, const char* home);
// The same from the process's environment.
std::string CacheFolder();

}  // namespace app
