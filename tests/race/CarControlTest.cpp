// The car's controls and its life around the driving model: the virtual buttons and the
// on-screen buttons that press them, the bindings read from the preferences store, the holds
// and the pause toggle, the impact sounds of contacts, and the respawn requests of the W key and
// of respawn zones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Layers.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "race/CarController.h"
#include "race/MobileButtons.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::CarController;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

// Running for this long steps the ground once, so a test can look at the state right after a
// request is handled and before later ticks change it.
constexpr double kFrame = 0.02;  // each frame of the driving ground is one physics tick

using HoldReason = CarController::HoldReason;

// The velocity is projected on the car's own forward axis, so the result is negative in reverse,
// and sliding sideways or falling adds nothing to it.
float ForwardSpeed(DrivingGround& g, std::size_t i) { return glm::dot(g.body(i).velocity(), g.car(i).transform().forward()); }

// The four virtual-button flags, in the order accelerate, brake, left, right ("1010").
std::string Flags(const CarController& c) {
  std::string s;
  for (bool b : {c.b_btn_Acce, c.b_btn_Break, c.b_btn_Left, c.b_btn_Right}) s += b ? '1' : '0';
  return s;
}
// The string is indexed without a length check, so it must hold four characters; anything but '1'
// counts as released. All four flags are overwritten at once, and the last field handed to Drive
// stays at its empty value.
void SetFlags(CarController& c, const std::string& f) {
  c.Drive({f[0] == '1', f[1] == '1', f[2] == '1', f[3] == '1', {}});
}

// Keeps the contacts its object hears: who, how fast, when.
class ContactLog : public Component {
 public:
  // `at` counts seconds since the level was loaded. `speed` is the length of the relative
  // velocity, so it has no sign and does not tell which of the two bodies was moving.
  struct Entry {
    std::string other;
    float speed;
    double at;
  };
  std::vector<Entry> entries;
  // A contact without a game object is still recorded, under an empty name, instead of
  // dereferencing null.
  void OnCollisionEnter(const Collision& c) override {
    entries.push_back({c.gameObject ? c.gameObject->name() : "", math::Magnitude(c.relativeVelocity), time().timeSinceLevelLoad()});
  }
  // Gives the first contact with that name, or null when there is none. The pointer leads into
  // `entries`, so it holds only until the next contact is added or the list is cleared.
  const Entry* With(const std::string& name) const {
    for (const auto& e : entries)
      if (e.other == name) return &e;
    return nullptr;
  }
};

}  // namespace

// --- Virtual buttons --------------------------------------------------------------------------

TEST(CarControl, VirtualButtonsSetTheirFlags) {
  using Press = void (CarController::*)();
  struct Case {
    const char* name;
    Press press;
    const char* before;  // accelerate, brake, left, right
    const char* after;
  };
  // The rows pin down rules that are not symmetric. Accelerate on clears the brake, but brake on
  // leaves accelerate set; letting go of either pedal clears both. Switching one steering side on
  // clears the other, while switching it off clears only itself: left off turns "0110" into "0100"
  // but leaves "0001" alone.
  const Case cases[] = {
      {"accelerate on", &CarController::Btn_AccelerationActivate, "0000", "1000"},
      {"accelerate on over brake", &CarController::Btn_AccelerationActivate, "0110", "1010"},
      {"accelerate off", &CarController::Btn_AccelerationDeactivate, "1001", "0001"},
      {"accelerate off releases brake", &CarController::Btn_AccelerationDeactivate, "1100", "0000"},
      {"brake on", &CarController::Btn_BreakActivate, "0000", "0100"},
      {"brake on keeps accelerate", &CarController::Btn_BreakActivate, "1010", "1110"},
      {"brake off releases accelerate", &CarController::Btn_BreakDeactivate, "1101", "0001"},
      {"left on", &CarController::Btn_LeftActivate, "1000", "1010"},
      {"left on releases right", &CarController::Btn_LeftActivate, "0001", "0010"},
      {"left off", &CarController::Btn_LeftDeactivate, "0110", "0100"},
      {"left off keeps right", &CarController::Btn_LeftDeactivate, "0001", "0001"},
      {"right on", &CarController::Btn_RightActivate, "0000", "0001"},
      {"right on releases left", &CarController::Btn_RightActivate, "1010", "1001"},
      {"right off", &CarController::Btn_RightDeactivate, "0001", "0000"},
      {"right off keeps left", &CarController::Btn_RightDeactivate, "0010", "0010"},
  };
  // One ground serves every row, because SetFlags overwrites all four flags before each press. No
  // frame runs between the press and the check, so what is compared is the work of the button
  // method alone.
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  for (const Case& c : cases) {
    SetFlags(car, c.before);
    (car.*c.press)();
    EXPECT_EQ(Flags(car), c.after) << c.name;
  }
}

TEST(CarControl, RespawnButtonIsRefusedDuringTheCountdownAfterTheFinishAndWhileRespawning) {
  struct Case {
    const char* name;
    void (*set)(CarController&);
    bool accepted;
  };
  // Each row puts the car in one state in which the button must be refused, except the first,
  // which leaves the car as it is and shows that the button works at all.
  const Case cases[] = {
      {"free", [](CarController&) {}, true},
      {"countdown", [](CarController& c) { c.SetCountdownActive(true); }, false},
      {"finished", [](CarController& c) { c.MarkRaceFinished(); }, false},
      {"respawning", [](CarController& c) { c.RespawnTheCar("request"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    g.Run(0.5);
    c.set(car);
    // Counted after the state is set, because the "respawning" row has already logged a respawn
    // event of its own; only events that follow the button press may decide the result.
    const std::size_t before = g.EventsNamed("respawn").size();
    car.Btn_Respawn();
    // The button itself only raises this flag, and a refusal shows at once as a flag that stays
    // down. The respawn and its event come with the next tick, which also clears the flag.
    EXPECT_EQ(car.b_RespawnMobile, c.accepted);
    g.Run(kFrame);
    const auto events = g.EventsNamed("respawn");
    if (c.accepted) {
      ASSERT_EQ(events.size(), before + 1);
      EXPECT_EQ(events.back().Text("cause"), "command");
      EXPECT_FALSE(car.b_RespawnMobile);  // used up
    } else {
      EXPECT_EQ(events.size(), before);
    }
  }
}

// --- On-screen buttons ------------------------------------------------------------------------

namespace {

// The on-screen driving buttons on their canvas, one role each.
struct MobileControls {
  Button* left = nullptr;
  Button* right = nullptr;
  Button* accelerate = nullptr;
  Button* brake = nullptr;
  Button* respawn = nullptr;

  // Has the signature of the scene callback that DrivingGround::Build takes, and runs while the
  // scene is being made. It is static because the pointers of an instance can be looked up only
  // once the buttons exist.
  static void Build(Scene& s) {
    GameObject* canvas = s.CreateObject("Canvas_MobileButtons");
    canvas->AddComponent<game::InitMobileInputs>();
    const char* names[] = {"Btn_Left", "Btn_Right", "Btn_Accelerate", "Btn_Brake", "Btn_Respawn"};
    for (int i = 0; i < 5; ++i) {
      GameObject* b = s.CreateObject(names[i], &canvas->transform());
      b->AddComponent<Button>();
      auto* m = b->AddComponent<game::MobileButtons>();
      // Exactly one role is true for each button, chosen by its index in `names`; reordering the
      // names without these five lines would give the buttons each other's roles.
      m->btn_Left = i == 0;
      m->btn_Right = i == 1;
      m->btn_Accelerate = i == 2;
      m->btn_Break = i == 3;
      m->btn_Respawn = i == 4;
    }
  }
  // Looks the buttons up by name and dereferences the results unchecked, so Build must have run on
  // this same scene and the names here must match the ones there.
  explicit MobileControls(Scene& s) {
    auto button = [&s](const char* name) { return s.Find(name)->GetComponent<Button>(); };
    left = button("Btn_Left");
    right = button("Btn_Right");
    accelerate = button("Btn_Accelerate");
    brake = button("Btn_Brake");
    respawn = button("Btn_Respawn");
  }
};

// A driving ground with the on-screen buttons, driving the player's car (which hands itself to
// them when it reads its bindings).
struct MobileGround {
  // Declared first and so destroyed last: `car` and the pointers in `controls` lead into the scene
  // that this ground keeps alive.
  DrivingGround g;
  CarController* car = nullptr;
  std::unique_ptr<MobileControls> controls;
  MobileGround() {
    g.Build({CarSpot{}}, MobileControls::Build);
    car = &g.car(0);
    // Called by hand so that the car is connected to the button group before any press. Without
    // that link a press would have no car to act on; the pointer test checks it through the
    // group's carController.
    car->UpdateCarInputs();
    g.Run(0.5);
    controls = std::make_unique<MobileControls>(g.scene());
  }
};

}  // namespace

TEST(MobileButtons, PointerDownPressesAndPointerUpReleasesTheButtonsRole) {
  struct Case {
    const char* name;
    // A pointer to member lets the table name a button before any ground exists; it is applied to
    // the controls of the fresh MobileGround that each row builds.
    Button* MobileControls::*button;
    const char* down;  // flags after pointer down: accelerate, brake, left, right
    const char* up;
  };
  const Case cases[] = {
      {"left", &MobileControls::left, "0010", "0000"},
      {"right", &MobileControls::right, "0001", "0000"},
      {"accelerate", &MobileControls::accelerate, "1000", "0000"},
      {"brake", &MobileControls::brake, "0100", "0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobileGround m;
    auto* group = m.g.scene().Find("Canvas_MobileButtons")->GetComponent<game::InitMobileInputs>();
    // Checked first, so that a missing link between the buttons and the car fails here and not as
    // a puzzling set of flags below.
    ASSERT_EQ(group->carController.get(), m.car);
    Button* b = (*m.controls).*c.button;
    ASSERT_TRUE(b->PointerDown());
    EXPECT_EQ(Flags(*m.car), c.down);
    ASSERT_TRUE(b->PointerUp());
    EXPECT_EQ(Flags(*m.car), c.up);
  }
}

// The on-screen side of the rule that letting go of either pedal clears both flags, here with real
// pointer events on two buttons at once.
TEST(MobileButtons, ReleasingOnePedalReleasesTheOther) {
  struct Case {
    const char* name;
    Button* MobileControls::*held;      // pressed first and never released
    Button* MobileControls::*released;  // pressed and released while the first is held
  };
  const Case cases[] = {
      {"brake released while accelerate held", &MobileControls::accelerate, &MobileControls::brake},
      {"accelerate released while brake held", &MobileControls::brake, &MobileControls::accelerate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobileGround m;
    ((*m.controls).*c.held)->PointerDown();
    ((*m.controls).*c.released)->PointerDown();
    ((*m.controls).*c.released)->PointerUp();
    // The first button never gets a pointer up, yet its flag is gone as well. In the first row the
    // flags go from "1000" to "1100" while both are pressed, and to "0000" when the brake is let
    // go.
    EXPECT_EQ(Flags(*m.car), "0000");
  }
}

TEST(MobileButtons, ReleasingBrakeWhileAccelerateIsHeldStopsTheAcceleration) {
  MobileGround m;
  m.controls->accelerate->PointerDown();
  m.g.Run(1.0);
  // The speed at the moment the brake is touched is the yardstick for the slowing down at the end;
  // the check below it makes sure the car was really under way.
  const float cruising = ForwardSpeed(m.g, 0);
  ASSERT_GT(cruising, 2.0f);
  EXPECT_GT(m.car->Input_Acceleration, 0.9f);
  // A touch on the brake, the thumb still on the accelerate button.
  m.controls->brake->PointerDown();
  // One tick with both pedals down, so that the car has seen the brake before it is let go.
  m.g.Run(kFrame);
  m.controls->brake->PointerUp();
  m.g.Run(0.5);
  // Nothing sends a second pointer down for the accelerate button, so its flag stays cleared
  // although it was never released, and the car stops accelerating until the button is pressed
  // again.
  EXPECT_FALSE(m.car->b_btn_Acce);
  EXPECT_FALSE(m.car->b_CarAccelerate);
  EXPECT_EQ(m.car->Input_Acceleration, 0.0f);
  // With no acceleration the car must lose at least 0.3 units per second in half a second: from
  // 3.0, for example, to below 2.7.
  EXPECT_LT(ForwardSpeed(m.g, 0), cruising - 0.3f);
}

TEST(MobileButtons, RespawnButtonRespawnsThePlayersCar) {
  MobileGround m;
  m.controls->respawn->PointerDown();
  m.controls->respawn->PointerUp();
  m.g.Run(kFrame);
  const auto events = m.g.EventsNamed("respawn");
  // A full tap, pointer down and then up, asks for one respawn, not one for each of the two
  // pointer events.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Text("cause"), "command");
  EXPECT_TRUE(m.car->b_CarIsRespawning);
}

// --- Bindings ---------------------------------------------------------------------------------

TEST(CarBindings, KeyNamesMatchExactly) {
  struct Case {
    const char* name;
    KeyCode code;
  };
  // The whole name must match, case and spaces included. Anything else gives KeyCode::None, the
  // same result as the name "None" itself, so a caller cannot tell a wrong name from a key left
  // unbound on purpose.
  const Case cases[] = {
      {"LeftArrow", KeyCode::LeftArrow},
      {"H", KeyCode::H},
      {"Alpha1", KeyCode::Alpha1},
      {"Joystick1Button19", KeyCode::Joystick1Button19},
      {"JoystickButton0", KeyCode::JoystickButton0},
      {"None", KeyCode::None},
      {"", KeyCode::None},
      {"leftarrow", KeyCode::None},
      {"LeftArrow ", KeyCode::None},
      {"Left", KeyCode::None},
      {"1", KeyCode::None},
      {"Joystick5Button0", KeyCode::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CarController::FindTheKeyCodeUpdate(c.name), c.code) << "'" << c.name << "'";
}

TEST(CarBindings, CarsReadTheirPlayersBindingsFromThePreferences) {
  // Pins the spelling of a stored key: player number, device and action joined by underscores. The
  // test builds its other keys with this same helper, so it would not notice a changed format by
  // itself.
  ASSERT_EQ(game::keys::Binding(1, "Desktop", "Left"), "PP_1_Desktop_Left");
  // Declared before the ground, so the ground and its engine are destroyed before the directory
  // that holds the profile.
  testing_storage::TempDir dir;
  DrivingGround g;
  game::OpenProfile(g.engine, dir.File("profile"), Synchronous::Normal);
  {
    // The bindings must be stored before the ground is built, because the cars read them when they
    // start.
    game::PrefsStore& prefs = game::PrefsStore::Of(g.engine);
    // The order of the actions ties the tables together: entry i of each key list is stored under
    // action i, so "I" becomes player 1's Acceleration and "K" the Break.
    const char* actions[] = {"Left", "Right", "Acceleration", "Break", "Respawn"};
    const char* desktop1[] = {"J", "L", "I", "K", "R"};
    // The last two entries are bad on purpose, an unknown name and an empty one, to show that each
    // leaves its key unbound and does not fall back to a default.
    const char* desktop2[] = {"A", "D", "Alpha2", "Bogus", ""};
    const char* pad1[] = {"Joystick1Axis1", "Joystick1Axis2", "Joystick1Axis6", "Joystick1Axis5", "Joystick1Button3"};
    for (int i = 0; i < 5; ++i) {
      prefs.SetString(game::keys::Binding(1, "Desktop", actions[i]), desktop1[i]);
      prefs.SetString(game::keys::Binding(2, "Desktop", actions[i]), desktop2[i]);
      // Pad bindings are stored for player 1 only; player 2's pad is left without any to show what
      // a missing entry reads as.
      prefs.SetString(game::keys::Binding(1, "Pad", actions[i]), pad1[i]);
    }
  }
  // Three human cars that read their bindings when they start: players 1 and 2, and one with no
  // player (-1) that keeps the defaults.
  g.Build({CarSpot{{-2.0f, 0.2f, 0.0f}}, CarSpot{{0.0f, 0.2f, 0.0f}}, CarSpot{{2.0f, 0.2f, 0.0f}}}, [](Scene& s) {
    for (CarController* cc : s.FindObjectsOfType<CarController>()) {
      // Set while the scene is being built, before the cars start, since that is when the choice
      // is looked at.
      cc->b_InitInputWhenGameStart = true;
      if (cc->playerNumber == 3) cc->SetPlayerNumber(-1);
    }
  });
  g.Run(0.5);
  CarController& p1 = g.car(0);
  CarController& p2 = g.car(1);
  CarController& none = g.car(2);
  EXPECT_EQ(p1.key_Left, KeyCode::J);
  EXPECT_EQ(p1.key_Right, KeyCode::L);
  // The Acceleration action lands in key_Up and Break in key_Down, so these two check the mapping
  // between action and field as well as the stored value.
  EXPECT_EQ(p1.key_Up, KeyCode::I);
  EXPECT_EQ(p1.key_Down, KeyCode::K);
  EXPECT_EQ(p1.key_Respawn, KeyCode::R);
  EXPECT_EQ(p1.Input_Left, "Joystick1Axis1");
  EXPECT_EQ(p1.Input_Right, "Joystick1Axis2");
  EXPECT_EQ(p1.Input_Accelerator, "Joystick1Axis6");
  EXPECT_EQ(p1.Input_Break, "Joystick1Axis5");
  EXPECT_EQ(p1.Respawn, "Joystick1Button3");
  EXPECT_EQ(p2.key_Left, KeyCode::A);
  EXPECT_EQ(p2.key_Right, KeyCode::D);
  EXPECT_EQ(p2.key_Up, KeyCode::Alpha2);
  EXPECT_EQ(p2.key_Down, KeyCode::None);     // an unknown name
  EXPECT_EQ(p2.key_Respawn, KeyCode::None);  // an empty one
  EXPECT_EQ(p2.Input_Accelerator, "");       // nothing stored for its pad
  EXPECT_EQ(none.key_Up, KeyCode::UpArrow);
  // Compare with player 2 above: a player with nothing stored ends up with an empty axis name,
  // whereas a car without a player never reads the store and keeps "Vertical".
  EXPECT_EQ(none.Input_Accelerator, "Vertical");

  // The keys drive: the arrows move only the car without a player, I only player 1's car.
  g.Key(KeyCode::UpArrow, true);
  g.Run(0.5);
  g.Key(KeyCode::UpArrow, false);
  // Player 1's car has given up the arrows for its stored keys; a binding replaces the default key
  // and is not added to it.
  EXPECT_LT(ForwardSpeed(g, 0), 0.05f);
  EXPECT_LT(ForwardSpeed(g, 1), 0.05f);
  EXPECT_GT(ForwardSpeed(g, 2), 1.0f);
  g.Key(KeyCode::I, true);
  g.Run(0.5);
  EXPECT_GT(ForwardSpeed(g, 0), 1.0f);
  EXPECT_LT(ForwardSpeed(g, 1), 0.05f);
  g.Key(KeyCode::I, false);
  // R is player 1's respawn key (keys reach the physics tick of the frame after the press).
  g.Key(KeyCode::R, true);
  g.Run(2 * kFrame);
  const auto events = g.EventsNamed("respawn");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Int("car"), 1);
}

// --- Holds ------------------------------------------------------------------------------------

TEST(CarHolds, PauseKeepsTheVelocityOfACarInMidAirAndGivesItBack) {
  DrivingGround g;
  // Two metres up, the car is still falling when it is paused, so there is a velocity to lose. A
  // car at rest would pass the checks below even if nothing were kept.
  g.Build({CarSpot{{0.0f, 2.0f, 0.0f}}});
  CarController& car = g.car(0);
  RigidBody& body = g.body(0);
  g.Run(0.3);
  const Vector3 kept = body.velocity();
  ASSERT_LT(kept.y, -2.0f);  // falling
  car.Pause();
  EXPECT_TRUE(car.b_Pause);
  // A kinematic body is not moved by forces or gravity, which holds the car in place; its velocity
  // therefore has to be remembered elsewhere and put back on release.
  EXPECT_TRUE(body.isKinematic());
  const Vector3 at = car.transform().position();
  g.Run(1.0);
  EXPECT_LT(math::Distance(car.transform().position(), at), 1e-5f);
  EXPECT_TRUE(body.isKinematic());
  EXPECT_TRUE(g.EventsNamed("respawn").empty());  // no stuck check while paused

  // Pause is a toggle: the same call that held the car now lets it go.
  car.Pause();
  EXPECT_FALSE(car.b_Pause);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_LT(math::Distance(body.velocity(), kept), 1e-5f);
  g.Run(kFrame);
  // The limit is half of one tick's travel at the kept speed. With a fall of 2.9 units per second
  // that is 2.9 x 0.02 x 0.5 = 0.029, which a car starting again from rest would not reach in one
  // tick.
  EXPECT_LT(car.transform().position().y, at.y + kept.y * kFrame * 0.5f);  // falling on
}

TEST(CarHolds, CarHeldForTwoReasonsIsLetGoOnlyWhenBothLetGo) {
  struct Case {
    const char* name;
    HoldReason first;  // lets go first
    HoldReason second;
  };
  // Both orders are tried, because the car must stay held by whichever reason is left, not by the
  // one that came first or last.
  const Case cases[] = {
      {"pause first", HoldReason::PauseBroadcast, HoldReason::Freeze},
      {"freeze first", HoldReason::Freeze, HoldReason::PauseBroadcast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    g.Build({CarSpot{{0.0f, 2.0f, 0.0f}}});
    CarController& car = g.car(0);
    RigidBody& body = g.body(0);
    g.Run(0.3);
    const Vector3 kept = body.velocity();
    // Pause toggles the PauseBroadcast hold, while SetHold states its value outright. That is why
    // the release steps below call Pause for one reason and SetHold for the other.
    car.Pause();
    car.SetHold(HoldReason::Freeze, true);
    EXPECT_TRUE(car.IsHeldBy(HoldReason::PauseBroadcast));
    EXPECT_TRUE(car.IsHeldBy(HoldReason::Freeze));
    const Vector3 at = car.transform().position();

    if (c.first == HoldReason::PauseBroadcast) car.Pause(); else car.SetHold(c.first, false);
    EXPECT_FALSE(car.IsHeldBy(c.first));
    g.Run(0.5);
    // b_Pause stands for the car being held by at least one reason, so it stays true after the
    // first release, and the body stays kinematic with it.
    EXPECT_TRUE(car.b_Pause);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_LT(math::Distance(car.transform().position(), at), 1e-5f);

    if (c.second == HoldReason::PauseBroadcast) car.Pause(); else car.SetHold(c.second, false);
    EXPECT_FALSE(car.b_Pause);
    EXPECT_FALSE(body.isKinematic());
    // The velocity given back is the one from before the first hold. The second hold arrives when
    // the body is already stopped, so saving the velocity again at that point would lose it.
    EXPECT_LT(math::Distance(body.velocity(), kept), 1e-5f);
    g.Run(0.1);
    EXPECT_LT(car.transform().position().y, at.y - 0.1f);
  }
}

TEST(CarHolds, HeldCarCannotBeRespawned) {
  for (HoldReason reason : {HoldReason::PauseBroadcast, HoldReason::Freeze}) {
    SCOPED_TRACE(reason == HoldReason::Freeze ? "frozen" : "paused");
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    g.Run(0.5);
    car.SetHold(reason, true);
    // A request made during a hold is dropped without a trace: no flag, no count, and the car's
    // body stays visible.
    car.RespawnTheCar("request");
    EXPECT_FALSE(car.b_CarIsRespawning);
    EXPECT_EQ(car.respawnCount(), 0);
    EXPECT_TRUE(car.Grp_BodyPlusBlobShadow->activeSelf());
    g.Run(0.5);
    EXPECT_TRUE(g.EventsNamed("respawn").empty());
    car.SetHold(reason, false);
    car.RespawnTheCar("request");
    EXPECT_TRUE(car.b_CarIsRespawning);
    // The half second before the release left no event, so this single one belongs to the second
    // request and the refused one was not kept for later.
    EXPECT_EQ(g.EventsNamed("respawn").size(), 1u);
  }
}

TEST(CarHolds, PauseHoldsTheCarsSounds) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  g.Run(1.0);
  AudioSource* motor = car.audio_.get();
  AudioSource* skid = car.objSkid_Sound.get();
  AudioSource* impact = car.obj_CarImpact_Sound.get();
  ASSERT_TRUE(motor && skid && impact);
  // Nothing has been hit in this test, so the impact sound is started by hand to have a clip in
  // the middle of playing when the pause comes.
  impact->Play();
  for (AudioSource* s : {motor, skid, impact}) ASSERT_TRUE(s->isPlaying());

  car.Pause();
  for (AudioSource* s : {motor, skid, impact}) {
    EXPECT_TRUE(s->isPaused());
    EXPECT_FALSE(s->isPlaying());
  }
  g.Run(1.0);  // longer than the impact clip
  car.Pause();
  for (AudioSource* s : {motor, skid, impact}) {
    EXPECT_FALSE(s->isPaused());
    EXPECT_TRUE(s->isPlaying());  // the impact goes on where it stopped
  }
  // What was left of the clip when it was paused is shorter than 0.4 s, so it now runs out. A clip
  // held by the pause for good, or one that looped, would still be active here.
  g.Run(0.4);
  EXPECT_FALSE(impact->isPlaying());
}

// --- Contacts ---------------------------------------------------------------------------------

TEST(CarContacts, ImpactVolumeFollowsTheRelativeSpeedAndWhatWasHit) {
  struct Case {
    const char* name;
    bool hitsACar;    // else a wall
    float speed;      // driven straight at it, units per second
    float share;      // expected volume as a share of impactVolumeMax; < 0: no sound
  };
  // At a speed of 2 a wall sounds half as loud as a car, 0.2 against 0.4 of the maximum. At 6 a
  // car reaches the full volume while a wall gives no sound of this kind at all, which the
  // negative share marks.
  const Case cases[] = {
      {"car at 2", true, 2.0f, 0.4f},
      {"car at 6", true, 6.0f, 1.0f},
      {"wall at 2", false, 2.0f, 0.2f},
      {"wall at 6", false, 6.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    // The car at the origin faces +z; ahead of it, 1.2 m off, another car or a wall.
    std::vector<CarSpot> spots{CarSpot{}};
    // The gap of 1.2 m comes out the same for both targets, with a car reaching 0.2 m each way
    // from its middle: 1.6 - 0.2 - 0.2 for a car, and 1.5 - 0.1 - 0.2 for the wall, which is 0.2 m
    // thick.
    if (c.hitsACar) spots.push_back(CarSpot{{0.0f, 0.2f, 1.6f}});
    g.Build(spots, [&c](Scene& s) {
      if (!c.hitsACar) DrivingGround::Wall(s, {0.0f, 0.25f, 1.5f}, {4.0f, 0.5f, 0.2f});
    });
    CarController& car = g.car(0);
    car.SetOwnValue(game::CarValue::TopSpeed, 10.0f);  // above the impact speeds
    auto* log = car.gameObject().AddComponent<ContactLog>();
    g.Run(1.0);
    AudioSource* impact = car.obj_CarImpact_Sound.get();
    ASSERT_FALSE(impact->isPlaying());
    const int played = impact->playCount();
    const std::string target = c.hitsACar ? g.car(1).gameObject().name() : "Wall";
    // Contacts made while the car settled are dropped, so that only the drive towards the target
    // counts.
    log->entries.clear();

    const double took = g.SecondsUntil(
        [&] {
          if (log->With(target)) return true;
          // The condition also does the driving: until the contact is logged, each check sets the
          // velocity again and stops any turning. Drag and gravity thus cannot change the impact
          // speed, which is checked to within 1 percent. At 2 units per second the 1.2 m take
          // about 0.6 s, well inside the limit of 2 s.
          g.body(0).SetVelocity({0.0f, 0.0f, c.speed});
          g.body(0).SetAngularVelocity(Vector3(0.0f));
          return false;
        },
        2.0);
    ASSERT_GT(took, 0.0) << "no contact";
    const ContactLog::Entry* hit = log->With(target);
    EXPECT_NEAR(hit->speed, c.speed, 0.01f * c.speed);
    if (c.share < 0.0f) {
      EXPECT_EQ(impact->playCount(), played);
      EXPECT_FALSE(impact->isPlaying());
    } else {
      // The count shows that the hit started the sound once; isPlaying alone would not reveal a
      // second start.
      EXPECT_EQ(impact->playCount(), played + 1);
      EXPECT_TRUE(impact->isPlaying());
      EXPECT_NEAR(impact->volume, car.impactVolumeMax * c.share, car.impactVolumeMax * c.share * 0.02f);
    }
    if (c.hitsACar) {  // the car that was hit hears it the same
      AudioSource* other = g.car(1).obj_CarImpact_Sound.get();
      EXPECT_TRUE(other->isPlaying());
      // Both cars hear the same relative speed, so the one standing still must reach the same
      // volume as the one that drove into it.
      EXPECT_NEAR(other->volume, impact->volume, 1e-4f);
    }
  }
}

// --- Respawn requests -------------------------------------------------------------------------

TEST(CarControl, WKeyRespawnsEveryCarNotRespawningOrPausedOnlyWithTheDeveloperKeys) {
  for (const bool dev : {true, false}) {
    SCOPED_TRACE(dev ? "developer keys on" : "developer keys off");
    DrivingGround g(1, dev);
    g.Build({CarSpot{{-2.0f, 0.2f, 0.0f}}, CarSpot{{0.0f, 0.2f, 0.0f}}, CarSpot{{2.0f, 0.2f, 0.0f}, 0.0f, true},
             CarSpot{{4.0f, 0.2f, 0.0f}}});
    g.Run(0.5);
    // Indexes here start at 0 and car numbers in the events at 1: the paused car is number 2 and
    // the one already respawning is number 4, which leaves 1 and 3 for the W key.
    g.car(1).Pause();
    g.car(3).RespawnTheCar("request");
    g.Run(0.2);
    g.Key(KeyCode::W, true);
    g.Run(kFrame);
    g.Key(KeyCode::W, false);
    std::vector<std::int64_t> all;
    // The earlier request for car 4 has logged an event too; the cause "all" picks out only those
    // that came from the key.
    for (const auto& e : g.EventsNamed("respawn"))
      if (e.Text("cause") == "all") all.push_back(e.Int("car"));
    EXPECT_EQ(all, dev ? (std::vector<std::int64_t>{1, 3}) : std::vector<std::int64_t>{});
    EXPECT_EQ(g.car(0).b_CarIsRespawning, dev);
    EXPECT_FALSE(g.car(1).b_CarIsRespawning);
    EXPECT_EQ(g.car(2).b_CarIsRespawning, dev);
    // Still the one respawn it was asked for before the key press: a car in the middle of a
    // respawn is not started on another.
    EXPECT_EQ(g.car(3).respawnCount(), 1);
  }
}

TEST(CarControl, RespawnZoneRespawnsACarDrivingIntoIt) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}}}, [](Scene& s) {
    GameObject* zone = s.CreateObject("Zone");
    zone->SetTag("RespawnZone");
    zone->SetLayer(content::layers::IgnoreRaycast);
    zone->transform().SetPosition({0.0f, 0.5f, 2.0f});
    auto* box = zone->AddComponent<BoxCollider>();
    // As a trigger the box reports the car without blocking it; a solid box would stop the car at
    // its front like a wall.
    box->isTrigger = true;
    box->size = Vector3(4.0f, 1.0f, 1.0f);
  });
  CarController& car = g.car(0);
  g.Run(0.5);
  // The key is held down until the zone answers, since the car has to cover more than a metre
  // under its own power.
  g.Key(KeyCode::UpArrow, true);
  const double took = g.SecondsUntil([&] { return !g.EventsNamed("respawn").empty(); }, 3.0);
  ASSERT_GT(took, 0.0) << "the car never entered the zone";
  const auto events = g.EventsNamed("respawn");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Text("cause"), "zone");
  // It was entering the zone (front of the zone at z = 1.5, the car 0.2 m long each way).
  EXPECT_NEAR(car.transform().position().z, 1.3f, 0.15f);
  // The respawn has begun but has not yet moved the car, which is why its position can still be
  // checked against the place where it entered the zone.
  EXPECT_TRUE(car.b_CarIsRespawning);
}
