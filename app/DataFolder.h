#pragma once
// Where the game's executable finds its data files (the tracks): in the folder $TOYRACE_DATA
// names when it is set, else in the "data" folder beside the executable itself (read from
// /proc/self/exe, so neither the working folder nor the place the game was built matters). The
// build copies content/data there, so a build tree that is moved, or the executable copied
// together with its data folder, keeps working.
//
// A data folder is usable when its "tracks" folder holds at least one .json file; anything less
// is reported in one line, naming the folder looked in and how to point the game elsewhere.
#include <string>

namespace app {

// The data folder; empty, with `error` set to one line, when there is none to use.
std::string FindDataFolder(std::string& error);

}  // namespace app
