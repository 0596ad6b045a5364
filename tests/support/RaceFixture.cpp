/*
 * Loads the game's own scenes for race tests, records their events and finds the pieces a test
 * asks about. The lookups search the active scene on every call, so Load has to come first and a
 * later Load can't leave them with stale results. RouteMover replaces real driving: Attach puts it
 * on a car, Start finds the car's place on the route, and each FixedUpdate moves it further along.
 */
#include "tests/support/RaceFixture.h"

#include <cmath>
#include <limits>

#include "content/Scenes.h"
#include "opponents/CarAI.h"
#include "platform/physics/RigidBody.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

using namespace platform;

namespace testing_support {

RaceWorld::RaceWorld(std::uint64_t seed) : engine(EngineConfig{seed, true}) {
  engine.log().SetQuiet(true);
  content::RegisterScenes(engine);
  engine.events().AddListener([this](const Event& e) { events.push_back(e); });
}

RaceWorld::~RaceWorld() = default;

void RaceWorld::Load(const std::string& sceneName) { engine.LoadScene(sceneName); }

game::Game_Manager* RaceWorld::manager() const { return game::Game_Manager::instance.get(); }

// Null when the active scene has no start line object or that object carries no lap counter.
game::LapCounter* RaceWorld::lapCounter() const {
  GameObject* line = engine.activeScene()->Find("StartLine_lapCounter");
  return line ? line->GetComponent<game::LapCounter>() : nullptr;
}

game::CarController* RaceWorld::car(int playerNumber) const {
  for (GameObject* o : engine.activeScene()->FindGameObjectsWithTag("Car"))
    if (auto* cc = o->GetComponent<game::CarController>(); cc && cc->playerNumber == playerNumber) return cc;
  return nullptr;
}

void RaceWorld::RunUntil(double seconds, const std::function<bool()>& stop) {
  const_cast<Engine&>(engine).RunUntil(seconds, 1.0 / 60.0, stop);
}

std::vector<Event> RaceWorld::EventsNamed(const std::string& name) const {
  std::vector<Event> out;
  for (const auto& e : events)
    if (e.name == name) out.push_back(e);
  return out;
}

RouteMover* RouteMover::Attach(game::CarController& car, float speed, float lane) {
  auto* m = car.gameObject().AddComponent<RouteMover>();
  // The hand takes the wheel: the car's computer driver (if any) stays idle.
  if (auto* ai = car.GetComponent<game::CarAI>()) ai->b_Impact = true;
  // Set after the component is added, which is fine because Start reads neither speed nor lane.
  m->speed = speed;
  m->lane = lane;
  return m;
}

void RouteMover::Start() {
  if (GameObject* path = scene().Find("Track_Path")) route_ = path->GetComponent<RouteCircuit>();
  RouteCircuit* r = route_.get();
  // Written as a negated comparison so that a NaN length is turned away as well as zero. The body
  // then stays non-kinematic.
  if (!r || !(r->Length() > 0.0f)) return;
  // Start from the route point nearest the car; a car behind the zero point starts at a negative distance.
  const Vector3 here = transform().position();
  float best = std::numeric_limits<float>::max();
  // Tries the whole route in steps of 0.01, so a route of length 500 takes about 50000 samples;
  // this is done once, not per step.
  for (float d = 0.0f; d < r->Length(); d += 0.01f) {
    const float dist = math::Distance(r->GetRoutePoint(d).position, here);
    if (dist < best) {
      best = dist;
      distance = d;
    }
  }
  // On a route of length 400, a car found at 390 starts at -10, so its distance rises through 0 as
  // it crosses the start instead of beginning almost a lap ahead.
  if (distance > r->Length() * 0.5f) distance -= r->Length();
  // Kinematic, so that forces and gravity don't fight the positions written in FixedUpdate.
  if (auto* body = GetComponent<RigidBody>()) body->SetKinematic(true);
}

void RouteMover::FixedUpdate() {
  RouteCircuit* r = route_.get();
  if (!r || !moving) return;
  // Held cars (countdown) stay on the grid.
  if (auto* cc = GetComponent<game::CarController>(); cc && cc->b_CountdownActivate) return;
  // The distance is never wrapped: on a route of length 400 the second lap runs from 400 to 800,
  // and GetRoutePoint is handed those values as they are.
  distance += speed * time().deltaTime();
  const RoutePoint p = r->GetRoutePoint(distance);
  // Up crossed with the direction points to +x for a car heading along +z, so a lane of 2 shifts
  // it 2 towards +x and a negative lane shifts it the other way.
  const Vector3 side = math::Normalized(glm::cross(math::Up, p.direction));
  transform().SetPositionAndRotation(p.position + side * lane + Vector3(0.0f, 0.08f, 0.0f), math::LookRotation(p.direction));
}

}  // namespace testing_support
