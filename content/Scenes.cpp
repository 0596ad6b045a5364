/*
 * Reads the track files of the data folder into a TrackSet, then gives an engine one scene builder
 * for each track that loaded. Loading and registering are separate steps, so one set can serve
 * several engines; the overload that takes a folder does both at once. A file that fails to load
 * does not stop the others: it is kept with its reason, and SceneProblem turns that reason into a
 * message when its scene is asked for.
 */
#include "content/Scenes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/CarLineup.h"
#include "content/Catalogue.h"
#include "content/TrackBuilder.h"
#include "content/TrackData.h"
#include "platform/core/Engine.h"
#include "platform/files/Quote.h"
#include "saves/CarsList.h"

namespace content {

std::string DataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TOYRACE_DATA"); env && *env) return env;
  return TOYRACE_DATA_DIR;
}

struct TrackSet {
  RaceContent race;
  std::vector<std::shared_ptr<const TrackData>> tracks;  // in file-name order
  std::vector<RejectedTrack> rejected;
  std::string error;  // the folder could not be read
};

std::shared_ptr<const TrackSet> LoadTrackSet(const std::string& dataDir) {
  namespace fs = std::filesystem;
  auto set = std::make_shared<TrackSet>();
  auto catalogue = MakeCarCatalogue();
  set->race.catalogue = catalogue;
  set->race.opponents = MakeOpponentPools(*catalogue);

  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an end iterator instead of throwing, so the
  // loop is skipped and the check below reports it.
  for (const auto& entry : fs::directory_iterator(fs::path(dataDir) / "tracks", ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    set->error = "Cannot read the game's data folder " + dataDir + ": " + ec.message();
    return set;
  }
  // Directory order is unspecified; sorting keeps the registration order the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string error, scene;
    auto track = TrackData::Load(f.string(), error, &scene);
    if (!track) {
      set->rejected.push_back({scene.empty() ? f.stem().string() : scene, error});
      continue;
    }
    set->tracks.push_back(std::make_shared<const TrackData>(std::move(*track)));
  }
  return set;
}

int RegisterScenes(platform::Engine& engine, const TrackSet& set, std::vector<RejectedTrack>* rejected) {
  RegisterCarLineup(engine);  // the contact sheet of the cars' looks: it needs no data files
  if (!set.error.empty()) {
    engine.log().Error(set.error);
    return 0;
  }
  for (const RejectedTrack& r : set.rejected) {
    if (rejected)
      rejected->push_back(r);
    else
      engine.log().Error(r.reason);
  }
  int count = 0;
  for (const std::shared_ptr<const TrackData>& data : set.tracks) {
    // The builder holds its own share of the track and a copy of the race content, so it may run
    // after the set is gone.
    engine.RegisterScene(data->scene, [data, race = set.race](platform::Scene& s) { BuildTrackScene(s, *data, race); });
    ++count;
  }
  return count;
}

int RegisterScenes(platform::Engine& engine, const std::string& dataDir, std::vector<RejectedTrack>* rejected) {
  return RegisterScenes(engine, *LoadTrackSet(dataDir), rejected);
}

std::string WhyRejected(const std::vector<RejectedTrack>& rejected, const std::string& scene) {
  for (const RejectedTrack& r : rejected)
    if (r.scene == scene) return r.reason;
  return {};
}

std::string SceneProblem(const platform::Engine& engine, const std::vector<RejectedTrack>& rejected, const std::string& scene) {
  if (engine.HasScene(scene)) return {};
  if (const std::string why = WhyRejected(rejected, scene); !why.empty())
    return "the track " + platform::QuoteValue(scene) + " cannot be raced: " + why;
  std::string list;
  for (const auto& n : engine.SceneNames()) list += "\n  " + n;
  return "there is no scene " + platform::QuoteValue(scene) + ". The scenes are:" + list;
}

}  // namespace content
