// Where the power items lie: the pickup slots of the track files, read and laid out per lap on
// the road and clear of the furniture, and the waves shown lap by lap in a real race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "content/Layers.h"
#include "content/PickupContent.h"
#include "content/Scenes.h"
#include "content/TrackBuilder.h"
#include "content/TrackData.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/route/RouteCircuit.h"
#include "powers/PowerPickUp.h"
#include "powers/PowerSpawner.h"
#include "powers/PowerUpActivator.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using content::PickupSlot;
using content::TrackData;

namespace {

// Full paths of the .json files in the data folder's tracks directory. A directory iterator
// promises no order, so the sort makes the tests visit the tracks in the same order on every
// machine.
std::vector<std::string> TrackFiles() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(content::DataDir() + "/tracks"))
    if (e.path().extension() == ".json") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The floor box (x, z) a prop's mesh covers where it stands, every vertex moved into place.
struct Box2 {
  // Corners in floor terms: the y of each Vector2 holds the world z, which is why Gap compares
  // b.lo.y with p.z.
  Vector2 lo, hi;
  std::string name;
};
// One box per mesh under Room_Props, in world axes, so a prop turned at an angle gets a box wider
// than itself and the clearance check errs on the strict side. Without a Room_Props object the
// list is empty and would pass any loop over it, hence the caller's check that it holds something.
std::vector<Box2> Props(Scene& s) {
  std::vector<Box2> out;
  GameObject* holder = s.Find("Room_Props");
  if (!holder) return out;
  for (MeshRenderer* mr : holder->GetComponentsInChildren<MeshRenderer>()) {
    // Works on a copy: transforming *mr->mesh itself would move the vertices of the scene's own
    // mesh.
    Mesh placed = *mr->mesh;
    placed.Transform(mr->transform().localToWorldMatrix());
    Vector3 a, b;
    placed.Bounds(a, b);
    out.push_back({{a.x, a.z}, {b.x, b.z}, mr->gameObject().name()});
  }
  return out;
}
// Floor distance from a point to the box, 0 inside it; height is ignored. On each axis at most one
// of the two differences is positive. For a box from (1, 1) to (2, 2) and a point at x 0.7, z 2.4,
// dx is 0.3 and dz is 0.4, which gives 0.5.
float Gap(const Vector3& p, const Box2& b) {
  const float dx = std::max({b.lo.x - p.x, 0.0f, p.x - b.hi.x});
  const float dz = std::max({b.lo.y - p.z, 0.0f, p.z - b.hi.y});
  return std::sqrt(dx * dx + dz * dz);
}

// Floor distance from a point to the route's centre line, and the route distance there.
float FromCentreLine(const RouteCircuit& route, const Vector3& p, float* at = nullptr) {
  // Brute force over samples 1 cm apart. Some sample lies within 5 mm of the true nearest point,
  // so the result can exceed the real distance by that much at worst, and by far less for a point
  // well off the line. A route of length 0 returns the largest float and leaves *at unset.
  float best = std::numeric_limits<float>::max();
  for (float d = 0.0f; d < route.Length(); d += 0.01f) {
    const Vector3 q = route.GetRoutePosition(d);
    const float dist = std::hypot(q.x - p.x, q.z - p.z);
    if (dist < best) {
      best = dist;
      if (at) *at = d;
    }
  }
  return best;
}

// Puts the pickups text into a small valid two-lap track, so that an error can only come from the
// pickups. With no text the field is left out altogether, which is a different case from an empty
// list "[]". Returns the parser's error, or an empty string when the track was read.
std::string Parse(const std::string& pickups, TrackData& out) {
  const std::string text = R"({"scene": "T", "laps": 2, "corners": [{"x": -5, "z": -3, "radius": 1}, {"x": 5, "z": -3, "radius": 1},
                               {"x": 5, "z": 3, "radius": 1}, {"x": -5, "z": 3, "radius": 1}])" +
                           (pickups.empty() ? std::string() : ", \"pickups\": " + pickups) + "}";
  std::string error;
  auto t = TrackData::Parse(text, error);
  // A failed parse leaves out as it was, so a caller that reuses one TrackData still holds the
  // last good track.
  if (t) out = *t;
  return t ? std::string() : error;
}

}  // namespace

// --- The track files --------------------------------------------------------------------------

TEST(PickupSlots, TrackFilesReadGroupsPerLapAndSayWhatIsWrongWithABadEntry) {
  TrackData t;
  ASSERT_EQ(Parse(R"([[{"at": 6.5, "offset": -0.4, "kind": "FreezeBall"}, {"at": 9, "kind": "random"}], []])", t), "");
  ASSERT_TRUE(t.pickupsGiven);
  ASSERT_EQ(t.pickups.size(), 2u);
  ASSERT_EQ(t.pickups[0].size(), 2u);
  EXPECT_FLOAT_EQ(t.pickups[0][0].distance, 6.5f);
  EXPECT_FLOAT_EQ(t.pickups[0][0].offset, -0.4f);
  EXPECT_EQ(t.pickups[0][0].kind, static_cast<int>(game::PowerPickUp::PowerType::FreezeBall));
  EXPECT_FLOAT_EQ(t.pickups[0][1].offset, 0.0f) << "no offset: the centre line";
  EXPECT_EQ(t.pickups[0][1].kind, content::kRandomPickup);
  EXPECT_TRUE(t.pickups[1].empty());
  // Replaces the track read above. The list is given but has no groups, so PickupGroups must not
  // fall back on the layout it makes up for a file without the field (see the next test).
  ASSERT_EQ(Parse("[]", t), "");
  EXPECT_TRUE(t.pickupsGiven && t.PickupGroups(40.0f).empty()) << "an empty list is a track without items";

  // A pickups text and a part of the error it must bring. Groups and items are counted from 1 in
  // the messages, so the second entry of the second list is "group 2, item 2".
  struct Bad {
    const char* pickups;
    const char* says;
  };
  const Bad bad[] = {
      {R"(5)", "pickups: expected a list of groups"},
      {R"([{"at": 3}])", "group 1: expected a list of items"},
      {R"([[{"offset": 0.2, "kind": "Nitro"}]])", "group 1, item 1: needs \"at\""},
      {R"([[], [{"at": 2, "kind": "random"}, {"at": 4, "kind": "Rocket"}]])", "group 2, item 2: unknown kind \"Rocket\""},
      {R"([[{"at": 4}]])", "unknown kind \"\""},
      {R"([[{"at": -1, "kind": "Nitro"}]])", "the distance must be 0 or more"},
      {R"([[{"at": 2, "offset": "left", "kind": "Nitro"}]])", "\"offset\" must be a number"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.pickups);
    const std::string error = Parse(b.pickups, t);
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

TEST(PickupSlots, ATrackFileWithoutPickupsGetsAGroupPerLapOnTheRoad) {
  TrackData t;
  ASSERT_EQ(Parse("", t), "");
  EXPECT_FALSE(t.pickupsGiven);
  // The file names no slots, so they are made up from the lap length passed in, 30 m here, with
  // one group for each of the fixture's two laps.
  const auto groups = t.PickupGroups(30.0f);
  ASSERT_EQ(groups.size(), 2u);
  for (const auto& g : groups) {
    EXPECT_FALSE(g.empty());
    for (const PickupSlot& s : g) {
      EXPECT_GE(s.distance, 0.0f);
      EXPECT_LT(s.distance, 30.0f);
      // The bound keeps the whole item on the road, not just its centre: with a road 2 m wide and
      // a half size of 0.2 m, say, the centre could lie up to 0.8 m from the centre line.
      EXPECT_LE(std::fabs(s.offset), 0.5f * t.roadWidth - content::kPickupHalfSize);
    }
  }
}

// Builds each track's real scene and compares it with the slots worked out again from its file, so
// a slot the builder dropped or moved off the road shows up under the file's name.
TEST(PickupSlots, EveryTrackLaysEachOfItsSlotsOnTheRoadClearOfTheFurniture) {
  for (const std::string& file : TrackFiles()) {
    SCOPED_TRACE(file);
    std::string error;
    auto data = TrackData::Load(file, error);
    ASSERT_TRUE(data) << error;
    Engine engine;
    engine.log().SetQuiet(true);
    ASSERT_GE(content::RegisterScenes(engine), 1);
    ASSERT_TRUE(engine.LoadScene(data->scene));
    Scene& s = *engine.activeScene();
    const RouteCircuit& route = *s.Find("Track_Path")->GetComponent<RouteCircuit>();
    const std::vector<Box2> props = Props(s);
    ASSERT_FALSE(props.empty());
    // Uses the length of the route as built, since slots that are made up depend on the lap
    // length.
    const auto groups = data->PickupGroups(route.Length());
    auto* activator = s.FindObjectOfType<game::PowerUpActivator>();
    ASSERT_NE(activator, nullptr);
    ASSERT_EQ(activator->powerPoints.size(), static_cast<std::size_t>(data->laps)) << "one group per lap";
    ASSERT_EQ(groups.size(), activator->powerPoints.size());
    EXPECT_TRUE(s.FindObjectsOfType<game::PowerPickUp>().empty()) << "every group is hidden until its lap";
    for (std::size_t g = 0; g < groups.size(); ++g) {
      GameObject* group = activator->powerPoints[g].get();
      ASSERT_NE(group, nullptr);
      EXPECT_FALSE(group->activeSelf());
      const Transform& holder = group->transform();
      ASSERT_GE(holder.childCount(), 1u) << "lap " << g + 1 << " offers at least one item";
      // The loop below pairs child i with slot i, which holds only while no slot was left out.
      // When this count fails, failures about the kind further down may just be the shifted
      // pairing.
      EXPECT_EQ(holder.childCount(), groups[g].size()) << "lap " << g + 1 << ": a slot was left out";
      for (std::size_t i = 0; i < holder.childCount(); ++i) {
        const GameObject& o = holder.GetChild(i)->gameObject();
        SCOPED_TRACE(o.name());
        const Vector3 p = o.transform().position();
        EXPECT_LE(FromCentreLine(route, p), 0.5f * data->roadWidth - content::kPickupHalfSize + 1e-3f) << "on the road";
        RaycastHit hit;
        // The ray starts 1 m above the item and is 2 m long, so it ends 1 m below it: for an item
        // 0.3 m up it runs from 1.3 to -0.7. The first ground surface met has to be the road, not
        // the room's floor.
        ASSERT_TRUE(s.physics().Raycast(p + Vector3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f}, hit, 2.0f, content::layers::GroundMask()));
        EXPECT_EQ(hit.gameObject->name(), "Road");
        for (const Box2& b : props) EXPECT_GE(Gap(p, b), content::kPickupPropClearance) << "near the " << b.name;
        // A fixed slot holds an item of its kind; a random one a spawner of all ten.
        const PickupSlot& slot = groups[g][i];
        // A slot's kind is either this marker or a PowerType stored as an int, so the marker has
        // to be ruled out before the kind is compared with an item's power.
        if (slot.kind == content::kRandomPickup) {
          auto* spawner = o.GetComponent<game::PowerSpawner>();
          ASSERT_NE(spawner, nullptr);
          EXPECT_EQ(spawner->powers.size(), static_cast<std::size_t>(game::kPowerKinds));
        } else {
          auto* item = o.GetComponent<game::PowerPickUp>();
          ASSERT_NE(item, nullptr);
          EXPECT_EQ(static_cast<int>(item->power), slot.kind);
          EXPECT_TRUE(o.CompareTag("PowerUp"));
        }
      }
    }
  }
}

// One slot that fits and three that fail for different reasons. Offset 0.75 is too far out for the
// road. The corners' outline measures 2 x (14 + 8.3) = 44.6 m and rounding only shortens it, so
// 500 m is past the lap. Offset -0.6 leans to the inner edge, towards the rug.
TEST(PickupSlots, ASlotOffTheRoadPastTheLapOrByTheFurnitureIsLeftOutAndTheLogSaysWhy) {
  // A rectangle whose near straight runs 1.2 m from the rug in the middle of the room: the rug
  // stays, and an item on that straight's inner edge would lie on it.
  const std::string text = R"({"scene": "Tight", "laps": 1, "startDistance": 3,
      "corners": [{"x": -7, "z": -3.3, "radius": 1.5}, {"x": 7, "z": -3.3, "radius": 1.5},
                  {"x": 7, "z": 5, "radius": 1.5}, {"x": -7, "z": 5, "radius": 1.5}],
      "pickups": [[{"at": 2, "offset": 0.3, "kind": "Nitro"}, {"at": 2, "offset": 0.75, "kind": "Nitro"},
                   {"at": 500, "kind": "random"}, {"at": 4, "offset": -0.6, "kind": "Fireball"}]]})";
  std::string error;
  auto data = TrackData::Parse(text, error);
  ASSERT_TRUE(data) << error;
  Engine engine;
  engine.log().SetQuiet(true);
  // The builder captures data by reference and runs during LoadScene, so data has to outlive that
  // call.
  engine.RegisterScene("Tight", [&](Scene& s) { content::BuildTrackScene(s, *data, {}); });
  ASSERT_TRUE(engine.LoadScene("Tight"));
  Scene& s = *engine.activeScene();
  ASSERT_NE(s.Find("Rug"), nullptr) << "the fixture needs the rug beside the road";
  auto* activator = s.FindObjectOfType<game::PowerUpActivator>();
  ASSERT_NE(activator, nullptr);
  ASSERT_EQ(activator->powerPoints.size(), 1u);
  const Transform& group = activator->powerPoints[0]->transform();
  ASSERT_EQ(group.childCount(), 1u);
  EXPECT_EQ(group.GetChild(0)->gameObject().name(), "PowerUp_Nitro_1");
  for (const char* line : {"pickup 2 of lap 1 (at 2.00 m, offset 0.75 m) lies off the road; left out",
                           "pickup 3 of lap 1 (at 500.00 m, offset 0.00 m) lies past the end of the lap",
                           "pickup 4 of lap 1 (at 4.00 m, offset -0.60 m) is within a metre of the Rug; left out"})
    EXPECT_TRUE(engine.log().Contains(line)) << line;
}

// --- A race -----------------------------------------------------------------------------------

TEST(PickupRace, TheWavesComeLapByLapAndThePlayerMeetsItemsOnEveryLap) {
  testing_support::RaceWorld w;
  w.Load();
  w.engine.RunFrame(1.0 / 60.0);  // the set-up builds the grid
  game::CarController* player = w.car(1);
  ASSERT_NE(player, nullptr);
  // Down the centre line: on RaceTrack1_1 that meets two items a lap (the middle of each row
  // and the one on the way home) and misses the ones off to the sides.
  testing_support::RouteMover::Attach(*player, 3.0f, 0.0f);
  auto* follower = player->GetComponent<game::CarPathFollow>();
  auto* activator = w.scene().FindObjectOfType<game::PowerUpActivator>();
  ASSERT_TRUE(follower && activator);
  // References of the test's own, so the checks during the race don't depend on what happens to
  // the activator's list.
  std::vector<Ref<GameObject>> groups(activator->powerPoints.begin(), activator->powerPoints.end());
  ASSERT_EQ(groups.size(), 3u);

  // The lap the player's car was on when each wave was shown, and the items left of wave 1
  // when wave 2 came.
  std::map<int, int> shownOnLap;
  std::size_t wave1Left = 0;
  // The condition is tried again and again as the race runs, and the count guard keeps only the
  // first sighting of each wave. Reaching the 90 s limit also ends the run, so the finish is
  // asserted afterwards.
  w.RunUntil(90.0, [&] {
    for (int g = 0; g < 3; ++g)
      if (!shownOnLap.count(g) && groups[static_cast<std::size_t>(g)]->activeSelf()) {
        shownOnLap[g] = follower->iLapCounter;
        // Has to be read at this moment, when wave 2 appears. childCount includes inactive
        // children, which is why the two collected items still count.
        if (g == 1) wave1Left = groups[0]->transform().childCount();
      }
    return player->raceIsFinished;
  });
  ASSERT_TRUE(player->raceIsFinished);
  // Waves are numbered from 0 and laps from 1, so wave 0 belongs to lap 1.
  EXPECT_EQ(shownOnLap, (std::map<int, int>{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(activator->counter, 3);
  EXPECT_EQ(wave1Left, 2u) << "of the first wave only the two the player took (inactive) remain";

  // Each pickup, by the lap the player was on (from the lap events before it).
  std::map<int, std::vector<std::string>> taken;
  // Relies on the events being in the order they happened: each pickup goes to the last lap the
  // player's car reported. One before the first lap event would land under 0 and make a fourth
  // entry, which the size check below catches.
  int lap = 0;
  for (const Event& e : w.events) {
    if (e.name == "lap" && e.Int("car") == 1) lap = static_cast<int>(e.Int("lap"));
    if (e.name == "pickup") {
      EXPECT_EQ(e.Int("car"), 1) << "only the player collects";
      taken[lap].push_back(e.Text("power"));
    }
  }
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[1], (std::vector<std::string>{"Nitro", "SlowDown"}));
  EXPECT_EQ(taken[2].size(), 2u);
  // Stops the test if the count is wrong, as the next line reads the second element.
  ASSERT_EQ(taken[3].size(), 2u);
  EXPECT_EQ(taken[3][1], "Nitro");
  // The last wave stays after the finish: its four side items, untouched by the opponents.
  EXPECT_EQ(w.scene().FindObjectsOfType<game::PowerPickUp>().size(), 4u);
}
