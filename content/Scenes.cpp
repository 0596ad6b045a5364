#include "content/Scenes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/Catalogue.h"
#include "content/TrackBuilder.h"
#include "content/TrackData.h"
#include "platform/core/Engine.h"
#include "platform/files/Quote.h"
#include "saves/CarsList.h"

namespace content {

std::string DataDir() {
  if (const char* env = std::getenv("TOYRACE_DATA"); env && *env) return env;
  return TOYRACE_DATA_DIR;
}

int RegisterScenes(platform::Engine& engine, const std::string& dataDir, std::vector<RejectedTrack>* rejected) {
  namespace fs = std::filesystem;
  RaceContent race;
  auto catalogue = MakeCarCatalogue();
  race.catalogue = catalogue;
  race.opponents = MakeOpponentPools(*catalogue);

  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(dataDir) / "tracks", ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    engine.log().Error("Cannot read the game's data folder " + dataDir + ": " + ec.message());
    return 0;
  }
  std::sort(files.begin(), files.end());
  int count = 0;
  for (const auto& f : files) {
    std::string error, scene;
    auto track = TrackData::Load(f.string(), error, &scene);
    if (!track) {
      if (rejected)
        rejected->push_back({scene.empty() ? f.stem().string() : scene, error});
      else
        engine.log().Error(error);
      continue;
    }
    auto data = std::make_shared<const TrackData>(std::move(*track));
    engine.RegisterScene(data->scene, [data, race](platform::Scene& s) { BuildTrackScene(s, *data, race); });
    ++count;
  }
  return count;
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
