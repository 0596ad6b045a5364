// The cars' looks: every model of the ten types as a race car and as a menu's display model.
// What matters of them: each type shows its family's tell-tale parts, neighbouring models differ
// in shape and not only in paint, every drawn part stays inside the box the road leaves a car,
// the look never touches the car's physics, and each look's meshes are built once and shared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CarLineup.h"
#include "content/CarLook.h"
#include "content/CarShapes.h"
#include "content/CarTemplates.h"
#include "content/Catalogue.h"
#include "content/Scenes.h"
#include "content/LiftedWheel.h"
#include "content/PartSpinner.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "race/CarController.h"
#include "saves/CarsList.h"

using namespace platform;
using game::CarsType;

namespace {

constexpr float kFloor = -0.11f;  // the floor in a race car's frame at rest
// Triangles a car may cost: 600 drawn (the race's own budget for a car), and 1000 drawn plus cast
// into the sun's shadow map, one car's share of the busiest track's frame.
constexpr long kCarTriangles = 600;
constexpr long kCarFrameTriangles = 1000;

struct LookId {
  CarsType type;
  int variant;
};

std::vector<LookId> AllLooks() {
  std::vector<LookId> all;
  for (int t = 0; t < game::CarsTypeCount; ++t)
    for (int v = 0; v < content::kLooksPerType[static_cast<std::size_t>(t)]; ++v) all.push_back({static_cast<CarsType>(t), v});
  return all;
}

std::string Name(const LookId& id) { return std::string(game::CarsTypeName(id.type)) + " " + std::to_string(id.variant); }

content::CarLook Look(const LookId& id) {
  content::CarLook look;
  look.type = id.type;
  look.variant = id.variant;
  return look;
}

// One drawn part of a car, placed in the frame of the car's root.
struct Part {
  const MeshRenderer* renderer;
  Matrix4 toRoot;
  std::string path;  // names from the root down, "Grp_BodyPlusBlobShadow/Body/Trim"
};

std::vector<Part> Drawn(GameObject& root) {
  std::vector<Part> out;
  const Matrix4 toRoot = root.transform().worldToLocalMatrix();
  std::vector<std::pair<Transform*, std::string>> todo{{&root.transform(), ""}};
  while (!todo.empty()) {
    auto [t, path] = todo.back();
    todo.pop_back();
    for (const MeshRenderer* mr : t->gameObject().GetComponents<MeshRenderer>())
      if (mr->mesh) out.push_back({mr, toRoot * t->localToWorldMatrix(), path});
    for (std::size_t i = 0; i < t->childCount(); ++i)
      todo.push_back({t->GetChild(i), path + (path.empty() ? "" : "/") + t->GetChild(i)->gameObject().name()});
  }
  std::sort(out.begin(), out.end(), [](const Part& a, const Part& b) { return a.path < b.path; });
  return out;
}

Mesh Placed(const Part& p) {
  Mesh m = *p.renderer->mesh;
  m.Transform(p.toRoot);
  return m;
}

bool Named(const Part& p, const std::string& name) {
  return p.path == name || (p.path.size() > name.size() && p.path.compare(p.path.size() - name.size() - 1, std::string::npos, "/" + name) == 0);
}

// Where every point of a part can be: a turning part sweeps round its axis.
void SweptBounds(const Part& p, Vector3& lo, Vector3& hi) {
  lo = Vector3(1e9f);
  hi = Vector3(-1e9f);
  const auto* spin = p.renderer->gameObject().GetComponent<content::PartSpinner>();
  for (int step = 0; step < (spin ? 24 : 1); ++step) {
    Matrix4 turn(1.0f);
    if (spin) turn = glm::rotate(Matrix4(1.0f), math::Deg2Rad * 15.0f * static_cast<float>(step), spin->axis);
    for (const Vertex& v : p.renderer->mesh->vertices) {
      const Vector3 q = Vector3(p.toRoot * turn * Vector4(v.position, 1.0f));
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  }
}

// The outline of a car seen from one side, straight on: which 1 cm cells of the view its drawn
// triangles cover (cell centres inside a triangle's projection).
using Outline = std::set<std::pair<int, int>>;

void Cover(Outline& o, Vector2 a, Vector2 b, Vector2 c) {
  auto edge = [](Vector2 p, Vector2 q, Vector2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const float area = edge(a, b, c);
  if (std::abs(area) < 1e-10f) return;
  const float cell = 0.01f;
  const int x0 = static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) / cell)), x1 = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) / cell));
  const int y0 = static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) / cell)), y1 = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) / cell));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vector2 p((static_cast<float>(x) + 0.5f) * cell, (static_cast<float>(y) + 0.5f) * cell);
      const float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
      if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f) o.insert({x, y});
    }
}

// The side (z, y), front (x, y) and top (x, z) outlines of a car's drawn parts, without its shadow.
std::array<Outline, 3> Outlines(const std::vector<Part>& parts) {
  std::array<Outline, 3> views;
  for (const Part& p : parts) {
    if (Named(p, "BlobShadow")) continue;
    const Mesh m = Placed(p);
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                    c = m.vertices[m.indices[i + 2]].position;
      Cover(views[0], {a.z, a.y}, {b.z, b.y}, {c.z, c.y});
      Cover(views[1], {a.x, a.y}, {b.x, b.y}, {c.x, c.y});
      Cover(views[2], {a.x, a.z}, {b.x, b.z}, {c.x, c.z});
    }
  }
  return views;
}

// The share of the cells covered in either car's outlines that only one of them covers.
float ShapeDifference(const std::array<Outline, 3>& a, const std::array<Outline, 3>& b) {
  std::size_t differ = 0, all = 0;
  for (std::size_t v = 0; v < 3; ++v) {
    Outline both = a[v];
    both.insert(b[v].begin(), b[v].end());
    all += both.size();
    for (const auto& c : both) differ += (a[v].count(c) != 0) != (b[v].count(c) != 0) ? 1 : 0;
  }
  return all == 0 ? 0.0f : static_cast<float>(differ) / static_cast<float>(all);
}

// A scene of every look twice over: as a race car (from the game's template, never ticked) and as
// a display model, each on a spot of its own.
struct Looks : ::testing::Test {
  Engine engine{EngineConfig{1, true, false, false}};
  std::vector<LookId> ids = AllLooks();
  std::vector<GameObject*> cars, models;

  void SetUp() override {
    engine.log().SetQuiet(true);
    engine.RegisterScene("Looks", [this](Scene& s) {
      for (std::size_t i = 0; i < ids.size(); ++i) {
        content::CarSpec spec;
        spec.name = "Car_" + Name(ids[i]);
        spec.look = Look(ids[i]);
        cars.push_back(s.Instantiate(*content::MakeCarTemplate(spec), Vector3(2.0f * static_cast<float>(i), 0.11f, 0.0f), math::Identity()));
        GameObject* spot = s.CreateObject("Spot_" + Name(ids[i]));
        spot->transform().SetPosition(Vector3(2.0f * static_cast<float>(i), 0.0f, 5.0f));
        models.push_back(content::BuildCarModel(s, Look(ids[i]), &spot->transform()));
      }
    });
    ASSERT_TRUE(engine.LoadScene("Looks"));
  }
  game::CarController& Car(std::size_t i) { return *cars[i]->GetComponent<game::CarController>(); }
  std::size_t Index(CarsType type, int variant) const {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i].type == type && ids[i].variant == variant) return i;
    return 0;
  }
};

}  // namespace

TEST_F(Looks, EveryModelStaysInsideTheBoxTheRoadLeavesItAndWithinItsTriangles) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(Name(ids[i]));
    long lit = 0, cast = 0;
    for (const Part& p : Drawn(*cars[i])) {
      Vector3 lo, hi;
      SweptBounds(p, lo, hi);
      EXPECT_GE(lo.x, -content::kLookHalfWidth) << p.path;
      EXPECT_LE(hi.x, content::kLookHalfWidth) << p.path;
      EXPECT_GE(lo.z, -content::kLookHalfLength) << p.path;
      EXPECT_LE(hi.z, content::kLookHalfLength) << p.path;
      EXPECT_GE(lo.y, kFloor - 0.002f) << p.path << ": under the floor";
      EXPECT_LE(hi.y, kFloor + content::kLookHeight) << p.path;
      const auto n = static_cast<long>(p.renderer->mesh->triangleCount());
      lit += n;
      if (p.renderer->shadowCasting == ShadowCasting::On && !p.renderer->mesh->HasTransparency() && p.renderer->tint.a >= 1.0f) cast += n;
    }
    EXPECT_LE(lit, kCarTriangles);
    EXPECT_LE(lit + cast, kCarFrameTriangles);
  }
}

TEST_F(Looks, EveryWheelIsRoundAndStandsOnTheFloor) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(Name(ids[i]));
    for (const auto& holder : Car(i).Wheel_Z_Rotate) {
      const std::vector<Part> wheel = Drawn(*holder);
      ASSERT_EQ(wheel.size(), 1u);
      EXPECT_EQ(wheel[0].path, "Wheel");
      Vector3 lo, hi;
      wheel[0].renderer->mesh->Bounds(lo, hi);
      EXPECT_NEAR(hi.y - lo.y, hi.z - lo.z, 0.1f * (hi.y - lo.y)) << "round about the axle it spins on";
      EXPECT_LT(hi.x - lo.x, hi.y - lo.y);
      Placed({wheel[0].renderer, cars[i]->transform().worldToLocalMatrix() * wheel[0].renderer->transform().localToWorldMatrix(), ""}).Bounds(lo, hi);
      EXPECT_NEAR(lo.y, kFloor, 0.002f) << "its tyre on the floor";
    }
  }
}

// A bigger wheel's centre is higher than its holder's: spun with the holder it must roll on its
// own axle, not swing round the holder's like a cam.
TEST(LiftedWheels, ABigWheelRollsOnItsOwnAxleWhileItsHolderSpinsAndNotWhenNobodyWatches) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "headless");
    Engine engine{EngineConfig{1, true, false, watched}};
    engine.log().SetQuiet(true);
    GameObject* model = nullptr;
    engine.RegisterScene("One", [&](Scene& s) { model = content::BuildCarModel(s, {CarsType::MonsterTruck, 0}, nullptr); });
    ASSERT_TRUE(engine.LoadScene("One"));
    GameObject* holder = &model->transform().GetChild(1)->gameObject();  // the front left wheel's
    ASSERT_EQ(holder->name(), "Wheel_Z_Rotate");
    Transform& wheel = holder->transform().GetChild(0)->gameObject().transform();
    ASSERT_NE(wheel.gameObject().GetComponent<content::LiftedWheel>(), nullptr);
    const Vector3 centre = wheel.position();
    ASSERT_GT(centre.y, 0.06f) << "a monster truck's wheel is far bigger than the axle's height";
    for (float degrees : {90.0f, 200.0f}) {
      holder->transform().SetLocalRotation(math::AngleAxis(degrees, math::Right));
      engine.RunFrames(1);
      if (watched) {
        EXPECT_LT(math::Magnitude(wheel.position() - centre), 1e-4f) << degrees;
        // It still turns with its holder: the wheel's own frame is the holder's.
        EXPECT_GT(std::abs(glm::dot(wheel.rotation() * math::Up, math::Forward)), 0.3f) << degrees;
      } else {
        EXPECT_GT(math::Magnitude(wheel.position() - centre), 0.01f) << "headless, nothing moves it back";
      }
    }
  }
}

TEST(PartSpinners, APropellerTurnsOnlyWhileSomeoneWatches) {
  for (const bool watched : {true, false}) {
    Engine engine{EngineConfig{1, true, false, watched}};
    engine.log().SetQuiet(true);
    GameObject* model = nullptr;
    engine.RegisterScene("One", [&](Scene& s) { model = content::BuildCarModel(s, {CarsType::Planes, 0}, nullptr); });
    ASSERT_TRUE(engine.LoadScene("One"));
    std::vector<content::PartSpinner*> spinners = model->GetComponentsInChildren<content::PartSpinner>();
    ASSERT_EQ(spinners.size(), 1u);
    const Quaternion before = spinners[0]->transform().localRotation();
    engine.RunFrames(10);
    const Quaternion after = spinners[0]->transform().localRotation();
    const float turned = math::Magnitude(Vector3(after * math::Right) - Vector3(before * math::Right));
    if (watched) {
      EXPECT_GT(turned, 0.5f) << "about 120 degrees in 10 frames";
    } else {
      EXPECT_EQ(turned, 0.0f);
    }
  }
}

TEST_F(Looks, EachTypeShowsItsFamilysTellTaleParts) {
  // The widest drawn span of a part, and whether a car has a part of that name.
  auto span = [](const std::vector<Part>& parts) {
    float w = 0.0f;
    for (const Part& p : parts)
      if (!Named(p, "BlobShadow")) {
        Vector3 lo, hi;
        SweptBounds(p, lo, hi);
        w = std::max({w, -lo.x, hi.x});
      }
    return 2.0f * w;
  };
  auto find = [](const std::vector<Part>& parts, const std::string& prefix) {
    std::vector<const Part*> out;
    for (const Part& p : parts) {
      const std::string leaf = p.path.substr(p.path.rfind('/') + 1);
      if (leaf.rfind(prefix, 0) == 0) out.push_back(&p);
    }
    return out;
  };
  const float bodyWidth = 0.2f;  // the car's body collider
  const float carWheel = content::kAxleHeight;  // the radius of a wheel that fits the car's axles
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(Name(ids[i]));
    const std::vector<Part> parts = Drawn(*cars[i]);
    const content::CarShape& shape = content::CarShapeOf(ids[i].type, ids[i].variant);
    const int v = ids[i].variant;
    switch (ids[i].type) {
      case CarsType::Planes:
        if (v == 6 || v == 9 || v == 10) {
          EXPECT_LT(span(parts), 1.3f * bodyWidth) << "the limousine, the agent's car and the ghost have no wings";
        } else {
          EXPECT_GE(span(parts), 1.5f * bodyWidth) << "wings far wider than the body";
        }
        break;
      case CarsType::MonsterTruck:
        EXPECT_GE(shape.front.radius, 1.7f * carWheel);
        EXPECT_GE(shape.rear.radius, 1.7f * carWheel);
        break;
      case CarsType::Battle: {
        const auto tracks = find(parts, "Tracks"), turret = find(parts, "Turret");
        EXPECT_TRUE(!tracks.empty() || !turret.empty()) << "tracks or a turret";
        if (!turret.empty()) {
          // The turret rides on top of the hull.
          Vector3 tlo, thi, blo, bhi;
          Placed(*turret.front()).Bounds(tlo, thi);
          Placed(*find(parts, "Body").front()).Bounds(blo, bhi);
          EXPECT_GE(tlo.y, bhi.y - 0.04f);
        }
        if (!tracks.empty()) {
          // The round wheels are hidden inside the tracks.
          Vector3 klo, khi;
          Placed(*tracks.front()).Bounds(klo, khi);
          for (const Part* w : find(parts, "Wheel")) {
            Vector3 lo, hi;
            Placed(*w).Bounds(lo, hi);
            EXPECT_GE(std::min(std::abs(lo.x), std::abs(hi.x)), 0.07f);
            EXPECT_LE(std::max(std::abs(lo.x), std::abs(hi.x)), std::max(std::abs(klo.x), khi.x) + 1e-4f);
            EXPECT_LE(hi.y, khi.y + 1e-4f);
            EXPECT_GE(lo.z, klo.z - 1e-4f);
            EXPECT_LE(hi.z, khi.z + 1e-4f);
          }
        }
        break;
      }
      case CarsType::Sweet:
        if (v == 6 || v == 7) {
          const auto rotors = find(parts, "Rotor");
          ASSERT_FALSE(rotors.empty()) << "a candy helicopter has its rotor";
          const auto* spin = rotors.front()->renderer->gameObject().GetComponent<content::PartSpinner>();
          ASSERT_NE(spin, nullptr);
          EXPECT_GT(std::abs(spin->axis.y), 0.99f) << "turning about the vertical";
          EXPECT_GE(span({*rotors.front()}), bodyWidth) << "blades wider than the body";
        }
        break;
      default: break;
    }
    // Propellers turn about the car's length; every turning part has a spinner.
    for (const Part* p : find(parts, "Propeller")) {
      const auto* spin = p->renderer->gameObject().GetComponent<content::PartSpinner>();
      ASSERT_NE(spin, nullptr);
      EXPECT_GT(std::abs(spin->axis.z), 0.99f);
    }
    // Only the ghost is see-through.
    const bool ghost = ids[i].type == CarsType::Planes && v == 10;
    for (const Part& p : parts)
      if (!Named(p, "BlobShadow")) {
        EXPECT_EQ(p.renderer->tint.a < 1.0f, ghost) << p.path;
      }
  }
  // The planes that fly by propeller have one; the jets have none.
  for (int v : {0, 1, 3, 4, 5, 7}) EXPECT_FALSE(find(Drawn(*cars[Index(CarsType::Planes, v)]), "Propeller").empty()) << v;
  for (int v : {2, 8}) EXPECT_TRUE(find(Drawn(*cars[Index(CarsType::Planes, v)]), "Propeller").empty()) << v;
  // The police SUV (catalogue entry 50) carries a red and a blue lamp on its roof, its highest parts.
  {
    const std::vector<Part> parts = Drawn(*cars[Index(CarsType::Civil, 7)]);
    float roof = -1.0f, red = -1.0f, blue = -1.0f;
    for (const Part& p : parts) {
      if (Named(p, "BlobShadow")) continue;
      for (const Vertex& vx : Placed(p).vertices) {
        roof = std::max(roof, vx.position.y);
        if (vx.color.r > 0.9f && vx.color.g < 0.2f && vx.color.b < 0.2f) red = std::max(red, vx.position.y);
        if (vx.color.b > 0.9f && vx.color.r < 0.2f) blue = std::max(blue, vx.position.y);
      }
    }
    EXPECT_NEAR(red, roof, 0.001f);
    EXPECT_NEAR(blue, roof, 0.001f);
  }
}

TEST_F(Looks, NeighbouringModelsOfATypeDifferInShapeNotOnlyInPaint) {
  std::vector<std::array<Outline, 3>> outlines;
  for (GameObject* car : cars) outlines.push_back(Outlines(Drawn(*car)));
  float least = 1.0f;
  for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
    if (ids[i].type != ids[i + 1].type) continue;
    const float d = ShapeDifference(outlines[i], outlines[i + 1]);
    least = std::min(least, d);
    EXPECT_GE(d, 0.04f) << Name(ids[i]) << " and " << Name(ids[i + 1]) << " look alike";
  }
  RecordProperty("least_neighbour_difference", std::to_string(least));
}

TEST_F(Looks, TheLookNeverTouchesTheRaceCarsHierarchyOrColliders) {
  // Everything of a car that is not drawn: each object's path, place, layer and components, and
  // each collider's shape. The same for every look.
  auto skeleton = [](GameObject& root) {
    std::vector<std::string> lines;
    std::vector<std::pair<Transform*, std::string>> todo{{&root.transform(), root.name()}};
    while (!todo.empty()) {
      auto [t, path] = todo.back();
      todo.pop_back();
      GameObject& o = t->gameObject();
      const bool drawn = !o.GetComponents<MeshRenderer>().empty();
      if (path.find("/Body/") != std::string::npos || (drawn && path.find("/Body") == std::string::npos)) continue;
      std::ostringstream line;
      const Vector3 p = t->localPosition();
      line << path;
      if (t != &root.transform()) line << " @" << p.x << "," << p.y << "," << p.z << " layer " << o.layer() << " components " << o.components().size();
      for (const Collider* c : o.GetComponents<Collider>()) {
        const Collider::Shape sh = c->Describe();
        line << " collider " << static_cast<int>(sh.kind) << " " << sh.size.x << "x" << sh.size.y << "x" << sh.size.z << " r" << sh.radius
             << " h" << sh.height << " d" << sh.direction << (c->isTrigger ? " trigger" : "");
      }
      lines.push_back(line.str());
      for (std::size_t i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        todo.push_back({child, path + "/" + child->gameObject().name()});
      }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  auto strip = [](std::vector<std::string> lines, const std::string& name) {
    for (std::string& l : lines) l.replace(0, name.size(), "Car");
    return lines;
  };
  const std::vector<std::string> first = strip(skeleton(*cars[0]), cars[0]->name());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(Name(ids[i]));
    EXPECT_EQ(strip(skeleton(*cars[i]), cars[i]->name()), first);
    game::CarController& car = Car(i);
    // What other code looks up: the Body is the group's first child and the car's first mesh,
    // each wheel holder holds one wheel, nothing drawn carries physics.
    GameObject* group = car.Grp_BodyPlusBlobShadow.get();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->transform().GetChild(0)->gameObject().name(), "Body");
    EXPECT_EQ(car.meshes.front()->name(), "Body");
    EXPECT_EQ(car.meshes.size(), 1u);
    for (const Part& p : Drawn(*cars[i])) {
      EXPECT_TRUE(p.renderer->gameObject().GetComponents<Collider>().empty()) << p.path;
      EXPECT_EQ(p.renderer->gameObject().GetComponent<RigidBody>(), nullptr) << p.path;
    }
    for (std::size_t w = 0; w < 4; ++w) {
      EXPECT_EQ(car.Wheel_Z_Rotate[w]->transform().localPosition(), Vector3(0.0f));
      EXPECT_EQ(car.Wheel_X_Rotate[w]->transform().localPosition(), Vector3(0.0f, -0.075f, 0.0f));
    }
  }
  // The places the driving model was tuned with.
  const std::vector<std::string> expected = {"BodyCollider @0,0.02,0", "Capsule_Front @0,-0.03,0.13", "Capsule_Rear @0,-0.03,-0.13",
                                             "WheelPivot_0 @-0.08,0,0.13", "WheelPivot_3 @0.08,0,-0.13", "ColliderCarOnBack @0,0.075,0"};
  for (const std::string& e : expected)
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const std::string& l) { return l.find("Car/" + e) == 0; })) << e;
  const auto body = std::find_if(first.begin(), first.end(), [](const std::string& l) { return l.find("Car/BodyCollider ") == 0; });
  ASSERT_NE(body, first.end());
  EXPECT_NE(body->find("collider 0 0.2x0.08x0.36"), std::string::npos) << *body;
}

TEST_F(Looks, TheDisplayModelIsTheRaceCarsDrawnPartsStandingOnItsParentsFloor) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(Name(ids[i]));
    const std::vector<Part> race = Drawn(*cars[i]), shown = Drawn(*models[i]);
    ASSERT_EQ(race.size(), shown.size());
    // Each drawn part of the race car has its twin in the model: the same mesh and colour in the
    // same place, the model's floor at its parent's y = 0 where the car's is 11 cm under its root.
    std::vector<bool> matched(shown.size(), false);
    for (const Part& r : race) {
      const Vector3 at = Vector3(r.toRoot[3]) - Vector3(0.0f, kFloor, 0.0f);
      bool found = false;
      for (std::size_t k = 0; k < shown.size() && !found; ++k) {
        if (matched[k] || shown[k].renderer->mesh != r.renderer->mesh || shown[k].renderer->tint != r.renderer->tint) continue;
        if (math::Magnitude(Vector3(shown[k].toRoot[3]) - at) > 1e-5f) continue;
        matched[k] = found = true;
      }
      EXPECT_TRUE(found) << r.path;
    }
    // Nothing but drawing: no body, collider, sound or driver.
    EXPECT_TRUE(models[i]->GetComponentsInChildren<RigidBody>().empty());
    EXPECT_TRUE(models[i]->GetComponentsInChildren<Collider>().empty());
    EXPECT_TRUE(models[i]->GetComponentsInChildren<AudioSource>().empty());
    EXPECT_TRUE(models[i]->GetComponentsInChildren<game::CarController>().empty());
  }
}

TEST_F(Looks, EachLookIsBuiltOnceAndSharedByEveryCarOfThatLook) {
  // A second car of the first look, and a model of it, draw the very same meshes as the first.
  Scene& s = *engine.activeScene();
  GameObject* again = content::BuildCarModel(s, Look(ids[0]), nullptr);
  const std::vector<Part> a = Drawn(*models[0]), b = Drawn(*again);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].renderer->mesh, b[k].renderer->mesh) << a[k].path;
  // Every look has a body of its own.
  std::set<const Mesh*> bodies;
  for (std::size_t i = 0; i < ids.size(); ++i) bodies.insert(Car(i).meshes.front()->GetComponent<MeshRenderer>()->mesh.get());
  EXPECT_EQ(bodies.size(), ids.size());
  // A model number out of range is a model of its type, not a new look.
  EXPECT_EQ(&content::CarShapeOf(CarsType::Sweet, 8 + 3), &content::CarShapeOf(CarsType::Sweet, 3));
  EXPECT_EQ(&content::CarShapeOf(CarsType::Sweet, -1), &content::CarShapeOf(CarsType::Sweet, 7));
  EXPECT_EQ(&content::CarShapeOf(static_cast<CarsType>(42), 2), &content::CarShapeOf(CarsType::Antique, 2));
}

// The contact sheet shows the catalogue's cars first, then the models its types will have, so
// that every look is on it once however short the catalogue still is.
TEST(CarLineup, TheSheetShowsEveryLookOnceTheCataloguesCarsFirst) {
  const std::vector<content::CarLook> looks = content::LineupLooks();
  ASSERT_EQ(looks.size(), static_cast<std::size_t>(content::kCatalogueSize));
  const std::size_t known = content::MakeCarCatalogue()->Cars.size();
  std::set<std::pair<int, int>> seen;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    seen.insert({static_cast<int>(looks[i].type), content::LookVariant(looks[i].type, looks[i].variant)});
    if (i < known) {
      EXPECT_EQ(looks[i].paint, content::CatalogueLook(static_cast<int>(i)).paint) << i;
    }
  }
  EXPECT_EQ(seen.size(), looks.size()) << "no look twice, none left out";
  // Registered with the game's scenes, it builds one display model per cell.
  Engine engine;
  engine.log().SetQuiet(true);
  content::RegisterScenes(engine);
  ASSERT_TRUE(engine.LoadScene("CarLineup"));
  int models = 0;
  for (int n = 0; n < content::kCatalogueSize; ++n) {
    GameObject* cell = engine.activeScene()->Find("Lineup_Cell_" + std::to_string(n));
    ASSERT_NE(cell, nullptr) << n;
    for (std::size_t k = 0; k < cell->transform().childCount(); ++k) models += cell->transform().GetChild(k)->gameObject().name() == "CarModel" ? 1 : 0;
  }
  EXPECT_EQ(models, content::kCatalogueSize);
}
