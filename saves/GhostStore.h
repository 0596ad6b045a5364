#pragma once
// GhostStore: the saved ghost laps of the player's profile, one file per scene,
// "ghosts/<scene>.ghost" in the profile folder. It keeps bytes only; what they hold (the lap's
// poses, its header) is the race's GhostLap.
//
// A profile opened by the app (OpenProfile) keeps ghosts on disk; without one (tests, the batch
// simulator) the first GhostStore::Of registers a store that keeps them in memory. A write goes
// to a temporary file in the same folder that is then renamed over the old one, so a crash leaves
// either the old ghost or the new one, never half of one. A file larger than kMaxGhostBytes is not
// read at all. Scene names other than letters, digits and '_' are refused, so a name never
// reaches outside the ghosts folder.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
class Log;
}  // namespace platform

namespace game {

// Bytes: an hour of 0.02 s ticks of seven floats and a header fit with room to spare.
inline constexpr std::size_t kMaxGhostBytes = 8u * 1024u * 1024u;

class GhostStore {
 public:
  // An empty folder keeps the ghosts in memory.
  GhostStore(std::string folder, platform::Log& log);

  // The store registered in the engine's services, or a new in-memory one registered now.
  static GhostStore& Of(platform::Engine& engine);
  static void Register(platform::Engine& engine, std::shared_ptr<GhostStore> store);

  // The saved bytes of `scene`'s ghost; nothing when none is saved, the name is refused or the
  // file cannot be read or is too large (said in the log).
  std::optional<std::string> Load(const std::string& scene) const;
  // Replaces `scene`'s ghost; false (said in the log) when it could not be written, in which case
  // the ghost saved before is still there.
  bool Save(const std::string& scene, const std::string& bytes);

  static bool IsSafeSceneName(const std::string& scene);
  const std::string& folder() const { return folder_; }

 private:
  std::string PathOf(const std::string& scene) const;
  std::string folder_;
  platform::Log* log_;
  std::map<std::string, std::string> memory_;
};

}  // namespace game
