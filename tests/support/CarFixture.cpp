/*
 * Sets up a scene of floor, checkpoints, respawn queue and cars, then steps the engine through it
 * by hand. The constructor only silences the log and starts recording events; Build registers and
 * loads the scene, and car, body and queue have something to return only after that. Run, RunUntil
 * and SecondsUntil all advance time through RunFrame, so nothing moves between calls. The event
 * listener and the scene builder both hold this object's address, so it has to stay where it was
 * made while the engine runs.
 */
#include "tests/support/CarFixture.h"

#include "content/Layers.h"
#include "opponents/CarAI.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "race/respawnOrder.h"

using namespace platform;

namespace testing_support {

DrivingGround::DrivingGround(std::uint64_t seed, bool developerKeys) : engine(EngineConfig{seed, true, developerKeys}) {
  engine.log().SetQuiet(true);
  engine.events().AddListener([this](const Event& e) { events.push_back(e); });
}

GameObject* DrivingGround::Wall(Scene& s, const Vector3& centre, const Vector3& size) {
  GameObject* w = s.CreateObject("Wall");
  w->SetLayer(content::layers::Wall);
  w->SetTag("Wall");
  w->transform().SetPosition(centre);
  w->AddComponent<BoxCollider>()->size = size;
  return w;
}

void DrivingGround::Build(const std::vector<CarSpot>& spots, const std::function<void(Scene&)>& extra,
                          const content::CarTuning& tuning) {
  // The cars of an earlier Build are dropped here, but the recorded events are kept, so
  // EventsNamed can return events from before this call.
  cars.clear();
  const TemplateRef carTemplate = content::MakeCarTemplate(content::CarSpec{}, tuning);
  // The template, the spots and the extra step are captured by value because the engine keeps the
  // builder under its name; the caller's arguments may be gone if it runs again.
  engine.RegisterScene("Ground", [&, carTemplate, spots, extra](Scene& s) {
    GameObject* floor = s.CreateObject("Floor");
    floor->SetLayer(content::layers::Road);
    // The box is 1 m thick and centred at -0.5, which puts its top face at height 0.
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->size = Vector3(60.0f, 1.0f, 60.0f);
    GameObject* holder = s.CreateObject("Checkpoints");
    for (int i = 1; i <= 6; ++i) {
      GameObject* cp = s.CreateObject(std::to_string(i), &holder->transform());
      cp->SetTag("Checkpoint");
      cp->transform().SetPosition({0.0f, 0.0f, 4.0f * static_cast<float>(i)});
    }
    s.CreateObject("RespawnOrderList")->AddComponent<game::respawnOrder>();
    int n = 1;
    for (const CarSpot& spot : spots) {
      s.BeginBuild();
      GameObject* car = s.Instantiate(*carTemplate, spot.position, math::Euler(0.0f, spot.yawDegrees, 0.0f));
      auto* cc = car->GetComponent<game::CarController>();
      // Player numbers start at 1 while the cars vector starts at 0, so car(0) is player 1.
      cc->SetPlayerNumber(n++);
      cc->b_InitInputWhenGameStart = false;
      car->GetComponent<game::CarAI>()->SetEnabled(spot.computerDriven);
      s.EndBuild();
      cars.push_back(cc);
    }
    if (extra) extra(s);
  });
  engine.LoadScene("Ground");
}

game::respawnOrder& DrivingGround::queue() {
  return *scene().Find("RespawnOrderList")->GetComponent<game::respawnOrder>();
}

void DrivingGround::Run(double seconds, double frame) {
  // Adding 0.5 rounds to the nearest frame count instead of cutting down: 0.33 s at 1/60 s is 19.8
  // frames, so 20 are run.
  const auto frames = static_cast<int>(seconds / frame + 0.5);
  for (int i = 0; i < frames; ++i) engine.RunFrame(frame);
}

void DrivingGround::RunUntil(const std::function<bool()>& stop, double maxSeconds, double frame) {
  // The condition is tested before each frame, so no frame runs when it already holds.
  // SecondsUntil tests after the frame and so runs at least one.
  for (double t = 0.0; t < maxSeconds && !stop(); t += frame) engine.RunFrame(frame);
}

double DrivingGround::SecondsUntil(const std::function<bool()>& stop, double maxSeconds, double frame) {
  const double start = Now();
  // The small margin keeps rounding in the repeated sum from letting one more frame in when t
  // lands just under the limit.
  for (double t = 0.0; t < maxSeconds - 1e-9; t += frame) {
    engine.RunFrame(frame);
    if (stop()) return Now() - start;
  }
  return -1.0;
}

platform::RigidBody& DrivingGround::body(std::size_t i) { return *car(i).GetComponent<RigidBody>(); }

void DrivingGround::Key(KeyCode key, bool down) { engine.input().SetKey(key, down); }

std::vector<Event> DrivingGround::EventsNamed(const std::string& name) const {
  std::vector<Event> out;
  for (const auto& e : events)
    if (e.name == name) out.push_back(e);
  return out;
}

}  // namespace testing_support
