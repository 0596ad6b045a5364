#pragma once
// Scenes: registers every scene of the game with the engine, by name.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace content {

// The folder of the game's data files: $TOYRACE_DATA when set, else content/data in the source
// tree (what tests and benchmarks read; the game's executable reads the copy beside itself,
// app/DataFolder.h).
std::string DataDir();

// A track file RegisterScenes left out, and why.
struct RejectedTrack {
  std::string scene;   // the file's scene name when it could be read, else the file's name without ".json"
  std::string reason;  // one line, starting with the quoted path
};

// The track files of a data folder, read and checked once (TrackData::Load), with the cars they
// race: a batch of races registers them in each race's fresh engine without reading them again.
struct TrackSet;
std::shared_ptr<const TrackSet> LoadTrackSet(const std::string& dataDir = DataDir());

// Registers the track scenes described in <dataDir>/tracks/*.json. A track file that cannot be read
// or cannot be raced (TrackData::Load) is left out: added to `rejected` when given, for the caller
// to report, else reported with one log line. Returns the number of scenes registered.
int RegisterScenes(platform::Engine& engine, const TrackSet& tracks, std::vector<RejectedTrack>* rejected = nullptr);
int RegisterScenes(platform::Engine& engine, const std::string& dataDir = DataDir(),
                   std::vector<RejectedTrack>* rejected = nullptr);

// Why `scene` is not registered: the reason of the rejected file that names it, or empty.
std::string WhyRejected(const std::vector<RejectedTrack>& rejected, const std::string& scene);

// Empty when `scene` is registered; else the one line that says why it cannot be played: the
// track that names it cannot be raced (with the reason), or there is no such scene (with the
// scenes there are).
std::string SceneProblem(const platform::Engine& engine, const std::vector<RejectedTrack>& rejected, const std::string& scene);

}  // namespace content
