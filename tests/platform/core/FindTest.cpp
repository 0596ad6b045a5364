/*
 * Builds small scenes and checks how objects are found, cloned from templates and placed in space.
 * Scenes are registered with a builder function and come into being when loaded, so each test
 * loads one before it touches any object. The find tests share a scene with one visible car, one
 * switched off, and a child hidden by its parent. The others make their own engine and compare
 * positions worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {
// The id tells which object a component search has reached.
struct Marker : Component {
  int id = 0;
};

// The pointers stay null until SetUp loads the scene, whose builder fills them in. The builder
// captures this, and the tests use the objects as soon as LoadScene has returned.
struct FindFixture : ::testing::Test {
  Engine engine;
  GameObject* activeCar = nullptr;
  GameObject* hiddenCar = nullptr;
  GameObject* hiddenChild = nullptr;
  void SetUp() override {
    engine.RegisterScene("s", [this](Scene& s) {
      activeCar = s.CreateObject("Car_A");
      activeCar->SetTag("Car");
      activeCar->AddComponent<Marker>()->id = 1;
      hiddenCar = s.CreateObject("Car_B");
      hiddenCar->SetTag("Car");
      hiddenCar->AddComponent<Marker>()->id = 2;
      hiddenCar->SetActive(false);
      GameObject* holder = s.CreateObject("Holder");
      // Inner is never switched off itself; only its parent is. That separates an object's own
      // flag from its state in the hierarchy, which Car_B cannot do.
      hiddenChild = s.CreateObject("Inner", &holder->transform());
      hiddenChild->AddComponent<Marker>()->id = 3;
      holder->SetActive(false);
    });
    engine.LoadScene("s");
  }
  Scene& scene() { return *engine.activeScene(); }
};
}  // namespace

TEST_F(FindFixture, LookupsReturnActiveObjectsOnly) {
  EXPECT_EQ(scene().Find("Car_A"), activeCar);
  EXPECT_EQ(scene().Find("Car_B"), nullptr);
  EXPECT_EQ(scene().Find("Inner"), nullptr);  // active itself, but under an inactive parent
  EXPECT_EQ(scene().FindGameObjectsWithTag("Car"), std::vector<GameObject*>{activeCar});
  auto markers = scene().FindObjectsOfType<Marker>();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->id, 1);
  // Switching the object on is enough for the next lookup to see it.
  hiddenCar->SetActive(true);
  EXPECT_EQ(scene().FindGameObjectsWithTag("Car").size(), 2u);
  EXPECT_EQ(scene().FindWithTag("Nothing"), nullptr);
}

TEST_F(FindFixture, ChildLookupsAndComponentSearch) {
  // The fixture does not keep Holder, so it is reached through its child. The null check comes
  // first because parent() is a pointer that gets dereferenced.
  GameObject* holder = hiddenChild->transform().parent() ? &hiddenChild->transform().parent()->gameObject() : nullptr;
  ASSERT_NE(holder, nullptr);
  // Unlike the scene-wide Find, a lookup from a transform also returns children that are inactive
  // in the hierarchy.
  EXPECT_EQ(holder->transform().Find("Inner"), &hiddenChild->transform());
  EXPECT_EQ(holder->GetComponentInChildren<Marker>(), nullptr);        // inactive subtree
  EXPECT_EQ(holder->GetComponentInChildren<Marker>(true)->id, 3);      // asked to include inactive
  // The search starts at the object itself: the marker is on Inner, and Holder has none.
  EXPECT_EQ(hiddenChild->GetComponentInParent<Marker>()->id, 3);
}

TEST(Templates, InstantiatePlacesRenamesAndWakesWithPose) {
  Engine engine;
  engine.RegisterScene("s", [](Scene&) {});
  engine.LoadScene("s");
  Scene& s = *engine.activeScene();
  // Records what Awake sees, to show that the pose and the children are in place before it runs.
  // The start values differ from the expected ones, so an Awake that never ran would fail too.
  struct Probe : Component {
    Vector3 seenAtAwake{-1.0f};
    std::string childSeen;
    void Awake() override {
      seenAtAwake = transform().position();
      if (transform().childCount()) childSeen = transform().GetChild(0)->gameObject().name();
    }
  };
  auto tmpl = MakeTemplate("Car", [](Scene& sc) {
    GameObject* root = sc.CreateObject("Car");
    sc.CreateObject("Wheel", &root->transform())->transform().SetLocalPosition({0.1f, 0.0f, 0.0f});
    root->AddComponent<Probe>();
    return root;
  });
  GameObject* a = s.Instantiate(*tmpl, {1.0f, 2.0f, 3.0f}, math::Euler(0.0f, 90.0f, 0.0f));
  GameObject* b = s.Instantiate(*tmpl, {5.0f, 0.0f, 0.0f}, math::Identity());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Car(Clone)");
  EXPECT_NE(a, b);
  auto* probe = a->GetComponent<Probe>();
  // The position was stored during Awake, so setting the pose only afterwards would fail here even
  // though the object ends up in the right place.
  EXPECT_EQ(probe->seenAtAwake, Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(probe->childSeen, "Wheel");
  // The wheel's local offset is turned with the car: +x local becomes -z world at 90 degrees.
  Vector3 wheel = a->transform().GetChild(0)->position();
  // The offset (0.1, 0, 0) turns into (0, 0, -0.1); added to the car at (1, 2, 3) it gives (1, 2,
  // 2.9).
  EXPECT_NEAR(wheel.x, 1.0f, 1e-5f);
  EXPECT_NEAR(wheel.z, 3.0f - 0.1f, 1e-5f);

  GameObject* parent = s.CreateObject("Parent");
  parent->transform().SetPosition({10.0f, 0.0f, 0.0f});
  // Without a pose the clone sits at its parent's origin, so its world x is the parent's 10.
  GameObject* c = s.Instantiate(*tmpl, &parent->transform());
  EXPECT_EQ(c->transform().parent(), &parent->transform());
  EXPECT_NEAR(c->transform().position().x, 10.0f, 1e-5f);
}

TEST(TransformMath, WorldLocalRoundTripsAndEulerOrder) {
  Engine engine;
  engine.RegisterScene("s", [](Scene&) {});
  engine.LoadScene("s");
  Scene& s = *engine.activeScene();
  GameObject* p = s.CreateObject("p");
  p->transform().SetPositionAndRotation({1, 0, 0}, math::Euler(0, 90, 0));
  p->transform().SetLocalScale({2, 2, 2});
  GameObject* c = s.CreateObject("c", &p->transform());
  c->transform().SetLocalPosition({0, 0, 1});
  // +z local, scaled by 2, turned 90 degrees about y: lands on +x.
  EXPECT_NEAR(c->transform().position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(c->transform().position().z, 0.0f, 1e-5f);
  c->transform().SetPosition({1, 5, 0});
  // The parent is at height 0 and its turn about y leaves heights alone, so only the scale counts:
  // 5 / 2 = 2.5.
  EXPECT_NEAR(c->transform().localPosition().y, 2.5f, 1e-5f);
  // Re-parenting keeps the world pose.
  Vector3 before = c->transform().position();
  // To stay at world height 5 the local y has to change from 2.5 to 5, as the parent's scale no
  // longer applies.
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(glm::length(c->transform().position() - before), 0.0f, 1e-5f);
  // Euler angles apply z, then x, then y.
  Quaternion q = math::Euler(30, 40, 50);
  // In a quaternion product the rightmost factor acts first.
  Quaternion expect = math::AngleAxis(40, math::Up) * math::AngleAxis(30, math::Right) * math::AngleAxis(50, math::Forward);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::fabs(glm::dot(q, expect)), 1.0f, 1e-5f);
  Vector3 e = math::ToEuler(q);
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 40, 1e-3);
  EXPECT_NEAR(e.z, 50, 1e-3);
}
