// The shipped data folder holds a raceable track for every level: the scene the level table names,
// numbered with its level, with three laps for the sixteen races and two for the time trials, in
// the room of the house its name says, and furnished without a prop or an item left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/TrackData.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "progression/Levels.h"

using content::TrackData;
using content::TrackRoom;

namespace {

// RaceTrack<house room>_<layout>[_TimeTrial]: rooms 1 to 4 are the living room, the kitchen, the
// bedroom and the attic.
TrackRoom RoomOfScene(const std::string& scene) {
  const std::string prefix = "RaceTrack";
  const char n = scene.size() > prefix.size() ? scene[prefix.size()] : '1';
  switch (n) {
    case '2': return TrackRoom::Kitchen;
    case '3': return TrackRoom::Bedroom;
    case '4': return TrackRoom::Attic;
    default: return TrackRoom::LivingRoom;
  }
}

struct LevelTracks : ::testing::Test {
  platform::Engine engine;
  std::vector<content::RejectedTrack> rejected;
  void SetUp() override {
    engine.log().SetQuiet(true);
    content::RegisterScenes(engine, content::DataDir(), &rejected);
  }
};

}  // namespace

TEST_F(LevelTracks, EveryLevelsSceneIsRegisteredAndItsFileCarriesItsLevelLapsAndRoom) {
  for (const content::RejectedTrack& r : rejected) ADD_FAILURE() << r.scene << ": " << r.reason;
  for (int level = 1; level <= game::LevelCount; ++level) {
    const std::string scene = game::LevelNumberToNameConverter(level);
    SCOPED_TRACE("level " + std::to_string(level) + ", " + scene);
    EXPECT_TRUE(engine.HasScene(scene));
    std::string error;
    const auto track = TrackData::Load(content::DataDir() + "/tracks/" + scene + ".json", error);
    ASSERT_TRUE(track) << error;
    EXPECT_EQ(track->scene, scene);
    EXPECT_EQ(track->levelIndex, level);
    EXPECT_EQ(track->laps, game::IsTimeTrialLevel(level) ? 2 : 3);
    EXPECT_EQ(track->room, RoomOfScene(scene));
    // A race has its opponents' rows: three, one per opponent of the grid of four.
    EXPECT_EQ(track->difficulty.addGlobalSpeedOffset.size(), 3u);
  }
}

TEST_F(LevelTracks, EveryLevelsSceneStandsItsFurnitureAndItemsClearOfTheRoad) {
  for (int level = 1; level <= game::LevelCount; ++level) {
    const std::string scene = game::LevelNumberToNameConverter(level);
    const std::size_t before = engine.log().lines().size();
    ASSERT_TRUE(engine.LoadScene(scene)) << scene;
    const std::vector<std::string>& lines = engine.log().lines();
    for (std::size_t i = before; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].find("left out"), std::string::npos) << scene << ": " << lines[i];
    EXPECT_NE(engine.activeScene()->Find("Room_Props"), nullptr) << scene;
  }
}
