// Track files are outside input: every value is range-checked when a file is loaded, and a track
// that cannot be raced, or whose build would not be bounded, is refused with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "content/TrackData.h"
#include "platform/core/Engine.h"

using content::TrackData;
using nlohmann::json;

namespace {

// A small rectangle that loads: 10 m by 6 m, two laps.
json Base() {
  // Fields such as the countdown, the grid and the room are left out, so the fixture also relies
  // on the loader filling them in.
  return json::parse(R"({"scene": "Box", "laps": 2, "roadWidth": 1.6,
      "corners": [{"x": -5, "z": -3, "radius": 1}, {"x": 5, "z": -3, "radius": 1},
                  {"x": 5, "z": 3, "radius": 1}, {"x": -5, "z": 3, "radius": 1}]})");
}

// The corners of a zig-zag across the room: nine long legs, over 4 km of road.
json ZigZag() {
  json corners = json::array();
  // Even corners stand at x = -240 and odd ones at 240, with z rising from -240 to 240, all inside
  // the 250 m limit. Eight legs of about 484 m and the closing one of 480 m make some 4350 m.
  for (int i = 0; i < 9; ++i) corners.push_back({{"x", i % 2 ? 240 : -240}, {"z", -240 + 60 * i}, {"radius", 0.5}});
  return corners;
}

// Turns the outcome into one string: empty when the track loads, otherwise the reason it was
// refused.
std::string Problem(const json& track) {
  std::string error;
  return TrackData::Parse(track.dump(), error) ? std::string() : error;
}

}  // namespace

TEST(TrackFile, TheFixtureAndTheShippedTracksLoad) {
  // The refusal tests below change this fixture, so it has to load as it stands; otherwise a
  // refusal would not prove that the change caused it.
  EXPECT_EQ(Problem(Base()), "");
  for (const char* name : {"RaceTrack1_1", "WideTest"}) {
    std::string error;
    EXPECT_TRUE(TrackData::Load(content::DataDir() + "/tracks/" + name + ".json", error)) << error;
  }
}

TEST(TrackFile, EveryValueOutOfItsRangeIsRefusedNamingTheField) {
  struct Case {
    const char* patch;  // merged into the fixture
    // A part of the message, found anywhere in it, so an entry can leave out what may vary, such
    // as the last digits of a count.
    const char* says;
  };
  // Several cases rest on arithmetic. Nine rows by eight lanes give 72 slots. A lane at 0.75 m is
  // only 0.05 m from the edge of a road 1.6 m wide. The square with 400 m sides has a lap of
  // nearly 1600 m, under the 2000 m limit: at 0.1 m spacing that is about 16000 points, and at 0.5
  // m over 3000 checkpoints. The checkpoint case sets waypoints 2 m apart to keep its centre line
  // short. The small triangle's edges add up to about 6.5 m, less than the offset of 9.
  const Case cases[] = {
      // What makes a race at all: laps, a countdown, a grid.
      {R"({"laps": 0})", R"("laps" must be a whole number from 1 to 99, not '0')"},
      {R"({"laps": 2.5})", R"("laps" must be a whole number from 1 to 99, not '2.5')"},
      {R"({"laps": 1e12})", R"("laps" must be a whole number from 1 to 99)"},
      {R"({"laps": "three"})", R"("laps" must be a whole number from 1 to 99, not '"three"')"},
      {R"({"countdown": []})", "without a countdown the race never starts"},
      {R"({"countdown": ["3", 2]})", R"("countdown": entry 2 must be a text of at most 32 bytes)"},
      {R"({"countdown": "GO!"})", R"("countdown" must be a list of 1 to 10 texts)"},
      {R"({"gridRows": []})", "without a grid no car has a place"},
      {R"({"gridLanes": []})", "without a grid no car has a place"},
      {R"({"gridLanes": [-0.35, 0.75]})", R"("gridLanes": lane 2 at 0.75 m puts a car off the road)"},
      {R"({"gridRows": [1, 2, 3, 4, 5, 6, 7, 8, 9], "gridLanes": [-0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6, 0.65]})",
       "the grid has 72 slots"},
      {R"({"gridRows": [0.7, 80]})", R"("gridRows": entry 2 must be a number of metres from 0 to 50)"},
      // Sizes and spacings.
      {R"({"roadWidth": 0})", R"("roadWidth" must be a number of metres from 0.4 to 8, not '0')"},
      {R"({"roadWidth": 1e30})", R"("roadWidth" must be a number of metres from 0.4 to 8, not '1e+30')"},
      {R"({"wallHeight": -1})", R"("wallHeight" must be a number of metres)"},
      {R"({"waypointSpacing": 1e-6})", R"("waypointSpacing" must be a number of metres from 0.1 to 5)"},
      {R"({"arcStepDegrees": 0})", R"("arcStepDegrees" must be a number of degrees from 1 to 45)"},
      {R"({"checkpointSpacing": 0.01})", R"("checkpointSpacing" must be a number of metres from 0.5 to 200)"},
      {R"({"startLineDepth": 100})", R"("startLineDepth" must be a number of metres)"},
      {R"({"floorSize": [24]})", R"("floorSize" must be a list of 2 numbers, not 1)"},
      {R"({"floorSize": [1e30, 16]})", R"("floorSize": entry 1 must be a number of metres from 1 to 500)"},
      {R"({"levelIndex": -1})", R"("levelIndex" must be a whole number from 0 to 1000)"},
      // The scene's name.
      {R"({"scene": ""})", R"("scene" must be a name of 1 to 64 letters)"},
      {R"({"scene": "two words"})", R"("scene" must be a name of 1 to 64 letters)"},
      {R"({"scene": 42})", R"("scene" must be a name of 1 to 64 letters)"},
      {R"({"scene": null})", R"("scene" is missing)"},
      // The room round the road: one of the house's four, by its exact name.
      {R"({"room": "Garage"})", R"("room" must be one of LivingRoom, Kitchen, Bedroom, Attic, not '"Garage"')"},
      {R"({"room": "kitchen"})", R"("room" must be one of LivingRoom, Kitchen, Bedroom, Attic, not '"kitchen"')"},
      {R"({"room": ""})", R"("room" must be one of LivingRoom, Kitchen, Bedroom, Attic, not '""')"},
      {R"({"room": 2})", R"("room" must be one of LivingRoom, Kitchen, Bedroom, Attic, not '2')"},
      {R"({"room": ["Attic"]})", R"("room" must be one of LivingRoom, Kitchen, Bedroom, Attic, not '["Attic"]')"},
      // Corners.
      {R"({"corners": [{"x": -5, "z": -3, "radius": 1}, {"x": 5, "z": -3, "radius": 1}]})",
       R"("corners" must be a list of 3 to 128 corners, not 2)"},
      {R"({"corners": [{"x": -5, "z": -3, "radius": 1}, {"x": -5, "z": -3, "radius": 1}, {"x": 5, "z": 3, "radius": 1}, {"x": -5, "z": 3, "radius": 1}]})",
       "corner 1 and corner 2 stand on one place"},
      {R"({"corners": [{"x": -5, "z": -3, "radius": 1}, {"x": 0, "z": -3, "radius": 1}, {"x": 5, "z": -3, "radius": 1}, {"x": 5, "z": 3, "radius": 1}, {"x": -5, "z": 3, "radius": 1}]})",
       "corner 2 lies on the straight line between its neighbours"},
      {R"({"corners": [{"x": -5, "z": -3, "radius": 1}, {"x": 5, "z": -3, "radius": 1}, {"x": 0, "z": -3, "radius": 1}, {"x": 0, "z": 3, "radius": 1}]})",
       "corner 2 turns the road back on itself"},
      {R"({"corners": [{"x": -5, "z": -3, "radius": 9}, {"x": 5, "z": -3, "radius": 1}, {"x": 5, "z": 3, "radius": 1}, {"x": -5, "z": 3, "radius": 1}]})",
       "corner 1: radius 9 m is too large for its edges"},
      {R"({"corners": [{"x": -5, "z": -3, "radius": 0}, {"x": 5, "z": -3, "radius": 1}, {"x": 5, "z": 3, "radius": 1}]})",
       R"(corner 1: "radius" must be a number of metres from 0.1 to 100, not '0')"},
      {R"({"corners": [{"x": -5, "radius": 1}, {"x": 5, "z": -3, "radius": 1}, {"x": 5, "z": 3, "radius": 1}]})",
       R"(corner 1: needs "x", "z" and "radius")"},
      {R"({"corners": [{"x": 1e300, "z": -3, "radius": 1}, {"x": 5, "z": -3, "radius": 1}, {"x": 5, "z": 3, "radius": 1}]})",
       R"(corner 1: "x" must be a number of metres from -250 to 250)"},
      // What the build makes stays bounded.
      {R"({"waypointSpacing": 0.1, "arcStepDegrees": 1, "corners": [{"x": -200, "z": -200, "radius": 1}, {"x": 200, "z": -200, "radius": 1}, {"x": 200, "z": 200, "radius": 1}, {"x": -200, "z": 200, "radius": 1}]})",
       "the centre line needs 16"},
      {R"({"checkpointSpacing": 0.5, "waypointSpacing": 2, "corners": [{"x": -200, "z": -200, "radius": 1}, {"x": 200, "z": -200, "radius": 1}, {"x": 200, "z": 200, "radius": 1}, {"x": -200, "z": 200, "radius": 1}]})",
       "the lap holds more than 1000 checkpoints"},
      {R"({"startLineOffset": 9, "corners": [{"x": -1, "z": -1, "radius": 0.1}, {"x": 1, "z": -1, "radius": 0.1}, {"x": 0, "z": 1, "radius": 0.1}]})",
       R"("startLineOffset" 9 m lies beyond the lap)"},
      // The opponents' rows and the power items.
      {R"({"difficulty": {"waypointSuccesRate": [40, 150]}})",
       R"(difficulty: "waypointSuccesRate": entry 2 must be a whole number from 0 to 100, not '150')"},
      {R"({"difficulty": {"speedOffset": [1e9]}})", R"(difficulty: "speedOffset": entry 1 must be a number of units/s)"},
      {R"({"difficulty": {"waypointMaxTarget": [2]}})", R"(difficulty: "waypointMaxTarget": entry 1 must be a number of metres from -0.8 to 0.8)"},
      {R"({"difficulty": [1, 2]})", R"("difficulty" must be an object of lists)"},
      {R"({"pickups": [[{"at": -1}]]})", "pickups: group 1, item 1: the distance must be 0 or more (at most 10000 m)"},
      {R"({"pickups": [[{"at": 2, "offset": 1e20, "kind": "Nitro"}]]})", "the offset within 100 m of the centre line"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one patch does not carry over into the next.
    json track = Base();
    // A merge patch replaces a list whole, so a "corners" patch drops all four of the fixture's
    // corners. A null removes the key, which is why a null scene is reported as missing and not as
    // a wrong value.
    track.merge_patch(json::parse(c.patch));
    const std::string error = Problem(track);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.patch << "\n  says: " << error;
  }
}

TEST(TrackFile, EachRoomIsReadByItsNameAndATrackWithoutOneIsInTheLivingRoom) {
  struct Case {
    const char* patch;
    content::TrackRoom room;
  };
  // The empty patch changes nothing, so its track has no "room" field and shows the default.
  const Case cases[] = {
      {"{}", content::TrackRoom::LivingRoom},
      {R"({"room": "LivingRoom"})", content::TrackRoom::LivingRoom},
      {R"({"room": "Kitchen"})", content::TrackRoom::Kitchen},
      {R"({"room": "Bedroom"})", content::TrackRoom::Bedroom},
      {R"({"room": "Attic"})", content::TrackRoom::Attic},
  };
  for (const Case& c : cases) {
    json track = Base();
    track.merge_patch(json::parse(c.patch));
    std::string error;
    const auto t = TrackData::Parse(track.dump(), error);
    // Stops the test here on a refusal, because the next line reads the room out of the parsed
    // track.
    ASSERT_TRUE(t) << c.patch << ": " << error;
    EXPECT_EQ(t->room, c.room) << c.patch;
  }
}

TEST(TrackFile, ALapOfKilometresAndTooManyItemGroupsAreRefused) {
  json longLap = Base();
  longLap["corners"] = ZigZag();
  // The widest spacing allowed keeps this lap to roughly 870 points, so its length is what gets it
  // refused and not the size of its centre line.
  longLap["waypointSpacing"] = 5;
  EXPECT_NE(Problem(longLap).find("more than 2000 m"), std::string::npos) << Problem(longLap);
  json items = Base();
  items["pickups"] = json::array();
  // One group more than the limit of 1000. The groups are empty, so no single item can be the
  // cause of the refusal.
  for (int g = 0; g < 1001; ++g) items["pickups"].push_back(json::array());
  EXPECT_NE(Problem(items).find("one per lap (at most 1000)"), std::string::npos) << Problem(items);
}

TEST(TrackFile, WhatIsNotATrackFileIsRefusedWithoutReadingIt) {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  // A variable that is set but empty counts as unset, and the folder then goes under /tmp.
  const std::filesystem::path dir = std::filesystem::path(base && *base ? base : "/tmp") / "trackfile-kinds";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // 400000 open brackets stay below the 1 MB limit, so this file gets past the size check and
  // tests how the parser copes with very deep nesting.
  std::ofstream((dir / "deep.json").string()) << std::string(400000, '[');
  // The file has to exist before resize_file can grow it; 2u << 20 makes it 2097152 bytes, twice
  // the limit.
  std::ofstream((dir / "big.json").string()).close();
  std::filesystem::resize_file(dir / "big.json", 2u << 20);
  struct Case {
    std::string path;
    const char* says;
  };
  // The last two are refused for what they are, whatever they hold. /dev/zero has no end, so a
  // loader that tried to read it through would not come back.
  const Case cases[] = {
      {(dir / "deep.json").string(), "not a valid track description (JSON)"},
      {(dir / "big.json").string(), "is larger than 1 MB"},
      {dir.string(), "is a folder"},
      {"/dev/zero", "is a character device"},
  };
  for (const Case& c : cases) {
    // `scene` starts with a marker text, so the check below shows that a failed load leaves the
    // caller's string alone when no scene name could be read.
    std::string error, scene = "unchanged";
    EXPECT_FALSE(TrackData::Load(c.path, error, &scene)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(scene, "unchanged");
  }
}

TEST(TrackFile, RegistrationLeavesOutABadFileAndKeepsItsReason) {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(base && *base ? base : "/tmp") / "trackfile-register";
  // Clears what an earlier run left, since a stray track file would change the count of registered
  // scenes.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "tracks");
  // This file is sound JSON with a scene name and only its laps are wrong, so its reason is kept
  // under "NoLaps" and not under the file name "a".
  json noLaps = Base();
  noLaps["scene"] = "NoLaps";
  noLaps["laps"] = 0;
  std::ofstream((dir / "tracks" / "a.json").string()) << noLaps.dump();
  // A lone brace cannot be parsed, so there is no scene name to take from it.
  std::ofstream((dir / "tracks" / "Broken.json").string()) << "{";
  std::ofstream((dir / "tracks" / "box.json").string()) << Base().dump();
  platform::Engine engine;
  std::vector<content::RejectedTrack> rejected;
  // Counts the scenes that were registered: one of the three files. The other two go to `rejected`
  // and do not stop the good one from loading.
  EXPECT_EQ(content::RegisterScenes(engine, dir.string(), &rejected), 1);
  EXPECT_TRUE(engine.HasScene("Box"));
  EXPECT_FALSE(engine.HasScene("NoLaps"));
  EXPECT_NE(content::WhyRejected(rejected, "NoLaps").find(R"("laps" must be a whole number from 1 to 99)"), std::string::npos);
  EXPECT_NE(content::WhyRejected(rejected, "Broken").find("not a valid track description"), std::string::npos)
      << "a file whose scene cannot be read goes by its file name";
  // An empty reason means that the name is not among the rejected ones.
  EXPECT_EQ(content::WhyRejected(rejected, "Box"), "");
  EXPECT_TRUE(engine.log().lines().empty()) << "the caller reports them";
}
