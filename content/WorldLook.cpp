#include "content/WorldLook.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/LookParts.h"
#include "content/RoomLooks.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneEnvironment.h"

using namespace platform;

namespace content {

using look::AddBox;
using look::AddFloorQuad;
using look::AddQuad;
using look::AddTable;
using look::At;
using look::Rgb;
using look::Yaw;

namespace {

// Heights above the floor of the flat layers, far enough apart not to fight in the depth buffer
// at the chase camera's distances.
constexpr float kRugLift = 0.003f;
constexpr float kRoadLift = 0.006f;
constexpr float kPaintLift = 0.011f;  // centre line, kerbs, grid boxes
constexpr float kLineLift = 0.014f;   // the start/finish line, over the centre line

constexpr float kRoomWallHeight = 2.4f;


// The room's palette: warm woods, soft fabrics, bright toy colours.
const Vector4 kAsphalt = Rgb(0.36f, 0.37f, 0.41f);
const Vector4 kPaint = Rgb(0.96f, 0.94f, 0.86f);
const Vector4 kKerbRed = Rgb(0.86f, 0.16f, 0.12f);
const Vector4 kSkirting = Rgb(0.95f, 0.93f, 0.88f);
const Vector4 kSkirtingTop = Rgb(0.84f, 0.82f, 0.77f);
const Vector4 kWallPaint = Rgb(0.93f, 0.80f, 0.64f);
const Vector4 kDarkWood = Rgb(0.42f, 0.26f, 0.16f);
const Vector4 kMidWood = Rgb(0.62f, 0.42f, 0.26f);
using look::Toy;

// The route sampled as the road's collider is (every quarter of a waypoint spacing).
std::vector<RoutePoint> SampleRoute(const RouteCircuit& route, const TrackData& t) {
  const float length = route.Length();
  const int segments = std::max(8, static_cast<int>(std::ceil(length / (t.waypointSpacing * 0.5f))));
  std::vector<RoutePoint> pts;
  pts.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i)
    pts.push_back(route.GetRoutePoint(length * static_cast<float>(i) / static_cast<float>(segments)));
  return pts;
}

// Drops points of a closed polyline that lie within `tolerance` of the chord joining their
// neighbours: straights become one segment, curves keep their points.
std::vector<Vector3> Simplify(const std::vector<Vector3>& pts, float tolerance) {
  const std::size_t n = pts.size();
  if (n < 4) return pts;
  std::vector<Vector3> out{pts[0]};
  std::size_t anchor = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    // Could the chord from the anchor reach point i + 1 with every point between close to it?
    const std::size_t next = (i + 1) % n;
    const Vector3 a = pts[anchor], b = pts[next];
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    bool fits = i < n && next != anchor;
    for (std::size_t k = anchor + 1; fits && k <= i; ++k) {
      const Vector3 ap = pts[k % n] - a;
      const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
      fits = glm::length(ap - ab * t) <= tolerance;
    }
    if (!fits && i < n) {
      out.push_back(pts[i]);
      anchor = i;
    }
  }
  return out;
}

// The sideways direction at each point of a closed polyline, with the length that keeps a strip
// offset along it at full width through the corner (the bisector, lengthened up to twice).
std::vector<Vector3> MitredSides(const std::vector<Vector3>& pts) {
  const std::size_t n = pts.size();
  std::vector<Vector3> sides(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& prev = pts[(i + n - 1) % n];
    const Vector3& next = pts[(i + 1) % n];
    Vector3 in = pts[i] - prev, out = next - pts[i];
    in.y = out.y = 0.0f;
    const Vector3 sideIn = math::Normalized(glm::cross(math::Up, math::Normalized(in)));
    const Vector3 sideOut = math::Normalized(glm::cross(math::Up, math::Normalized(out)));
    const Vector3 bisector = math::Normalized(sideIn + sideOut);
    sides[i] = bisector / std::max(0.5f, glm::dot(bisector, sideIn));
  }
  return sides;
}

// A skirting-board wall along a closed polyline, between signed offsets `inner` and `outer`
// (right of the driving direction positive): the face toward the road, the top and the back.
void AddWallStrip(Mesh& m, const std::vector<Vector3>& pts, const std::vector<Vector3>& sides, float inner,
                  float outer, float height) {
  const float towardRoad = inner < outer ? -1.0f : 1.0f;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const Vector3 si = sides[i], sj = sides[j];
    const Vector3 ni = math::Normalized(si) * towardRoad, nj = math::Normalized(sj) * towardRoad;
    const Vector3 up(0.0f, height, 0.0f);
    const Vector3 ai = pts[i] + si * inner, aj = pts[j] + sj * inner;
    const Vector3 bi = pts[i] + si * outer, bj = pts[j] + sj * outer;
    AddQuad(m, {ai, aj, aj + up, ai + up}, {ni, nj, nj, ni}, kSkirting, ni + nj);
    AddQuad(m, {ai + up, aj + up, bj + up, bi + up}, {math::Up, math::Up, math::Up, math::Up}, kSkirtingTop, math::Up);
    AddQuad(m, {bi, bj, bj + up, bi + up}, {-ni, -nj, -nj, -ni}, kSkirting, -(ni + nj));
  }
}

GameObject* Holder(Scene& s, const std::string& name, Transform* parent) { return s.CreateObject(name, parent); }

MeshRenderer* Show(GameObject* o, Mesh mesh, ShadowCasting shadow) {
  return o->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(std::move(mesh)), Vector4(1.0f), shadow);
}

// ---- The floor, the road and its paint ------------------------------------------------------

// Wooden boards across the room, in staggered planks of three tones.
Mesh FloorBoards(const TrackData& t) {
  const Vector4 tones[] = {Rgb(0.70f, 0.54f, 0.38f), Rgb(0.63f, 0.47f, 0.32f), Rgb(0.74f, 0.58f, 0.41f),
                           Rgb(0.67f, 0.51f, 0.35f), Rgb(0.60f, 0.45f, 0.31f)};
  return look::Planks(t.floorWidth, t.floorDepth, look::PlankPattern{}, tones, std::size(tones));
}

Mesh RoadSurface(const std::vector<Vector3>& centre, const TrackData& t) {
  Mesh m;
  RibbonOptions road;
  road.width = t.roadWidth;
  road.lift = kRoadLift;
  road.leftColor = road.rightColor = kAsphalt;
  m.Append(MeshBuilder::Ribbon(centre, road));
  // The dashed centre line: stripes alternating road colour and paint.
  RibbonOptions dash = road;
  dash.width = 0.035f;
  dash.lift = kPaintLift;
  dash.stripeLength = 0.3f;
  dash.stripeColor = kPaint;
  m.Append(MeshBuilder::Ribbon(centre, dash));
  // Red and white kerbs inside both walls.
  for (float side : {-1.0f, 1.0f}) {
    RibbonOptions kerb = road;
    kerb.width = 0.1f;
    kerb.offset = side * (0.5f * t.roadWidth - 0.05f);
    kerb.lift = kPaintLift;
    kerb.leftColor = kerb.rightColor = kKerbRed;
    kerb.stripeColor = kPaint;
    kerb.stripeLength = 0.22f;
    m.Append(MeshBuilder::Ribbon(centre, kerb));
  }
  return m;
}

// The chequered start/finish line and an open box painted round each grid slot.
Mesh StartFinish(const RouteCircuit& route, const TrackData& t) {
  Mesh m;
  const Vector3 up = math::Up;
  auto paintQuad = [&](const Vector3& centre, const Vector3& along, const Vector3& side, float halfAlong, float halfSide,
                       const Vector4& colour, float lift) {
    const Vector3 c = centre + Vector3(0.0f, lift, 0.0f);
    AddQuad(m, {c - along * halfAlong - side * halfSide, c - along * halfAlong + side * halfSide,
                c + along * halfAlong + side * halfSide, c + along * halfAlong - side * halfSide},
            {up, up, up, up}, colour, up);
  };
  {
    const RoutePoint p = route.GetRoutePoint(t.startLineOffset);
    const Vector3 along = math::Normalized(Vector3(p.direction.x, 0.0f, p.direction.z));
    const Vector3 side = glm::cross(math::Up, along);
    const int across = std::max(2, static_cast<int>(std::round(t.roadWidth / 0.1f)));
    const float square = t.roadWidth / static_cast<float>(across);
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < across; ++k) {
        const Vector3 c = p.position + along * ((static_cast<float>(row) - 0.5f) * square) +
                          side * ((static_cast<float>(k) + 0.5f) * square - 0.5f * t.roadWidth);
        paintQuad(c, along, side, 0.5f * square, 0.5f * square, (row + k) % 2 ? Rgb(0.08f, 0.08f, 0.09f) : kPaint,
                  kLineLift);
      }
  }
  for (float back : t.gridRows)
    for (float lane : t.gridLanes) {
      const RoutePoint p = route.GetRoutePoint(-back);
      const Vector3 along = math::Normalized(Vector3(p.direction.x, 0.0f, p.direction.z));
      const Vector3 side = glm::cross(math::Up, along);
      const Vector3 c = p.position + side * lane;
      constexpr float kHalfWidth = 0.14f, kHalfLength = 0.26f, kLine = 0.012f;
      paintQuad(c + along * kHalfLength, along, side, kLine, kHalfWidth + kLine, kPaint, kPaintLift);
      for (float s : {-1.0f, 1.0f}) paintQuad(c + side * (s * kHalfWidth), along, side, kHalfLength, kLine, kPaint, kPaintLift);
    }
  return m;
}

// ---- The room ---------------------------------------------------------------------------------

// Four walls round the floor with skirting along their feet, a window and a door.
Mesh RoomShell(const TrackData& t) {
  Mesh m;
  const float hw = 0.5f * t.floorWidth, hd = 0.5f * t.floorDepth;
  look::AddWalls(m, t.floorWidth, t.floorDepth, kWallPaint, kRoomWallHeight, kSkirting, 0.14f, 0.96f);
  // A rail round the room at chair height, the wall below it a shade deeper.
  constexpr float kRail = 0.9f;
  const Vector4 lower = kWallPaint * Vector4(0.86f, 0.84f, 0.82f, 1.0f);
  AddBox(m, {t.floorWidth, kRail, 0.012f}, lower, 0.0f, 0.0f, hd - 0.006f);
  AddBox(m, {t.floorWidth, kRail, 0.012f}, lower, 0.0f, 0.0f, -hd + 0.006f);
  AddBox(m, {0.012f, kRail, t.floorDepth}, lower, hw - 0.006f, 0.0f, 0.0f);
  AddBox(m, {0.012f, kRail, t.floorDepth}, lower, -hw + 0.006f, 0.0f, 0.0f);
  AddBox(m, {t.floorWidth, 0.05f, 0.035f}, kSkirting, 0.0f, kRail, hd - 0.018f);
  AddBox(m, {t.floorWidth, 0.05f, 0.035f}, kSkirting, 0.0f, kRail, -hd + 0.018f);
  AddBox(m, {0.035f, 0.05f, t.floorDepth}, kSkirting, hw - 0.018f, kRail, 0.0f);
  AddBox(m, {0.035f, 0.05f, t.floorDepth}, kSkirting, -hw + 0.018f, kRail, 0.0f);
  // Two framed pictures: bold blocks of colour, as a child might paint them.
  auto picture = [&](const Matrix4& place, float w, float h, int colours) {
    Mesh p;
    AddBox(p, {w + 0.1f, h + 0.1f, 0.03f}, kDarkWood, 0.0f, -0.05f, 0.0f);
    AddBox(p, {w, h, 0.01f}, kPaint, 0.0f, 0.0f, -0.02f);
    AddBox(p, {0.45f * w, 0.5f * h, 0.01f}, Toy(colours), -0.2f * w, 0.1f * h, -0.025f);
    AddBox(p, {0.35f * w, 0.35f * h, 0.01f}, Toy(colours + 1), 0.25f * w, 0.5f * h, -0.025f);
    AddBox(p, {0.8f * w, 0.12f * h, 0.01f}, Toy(colours + 3), 0.0f, 0.08f * h, -0.03f);
    m.Append(p, place);
  };
  picture(At(-0.55f * hw, 1.3f, hd - 0.03f), 1.1f, 0.8f, 0);
  picture(At(hw - 0.03f, 1.25f, 0.3f * hd) * Yaw(90.0f), 0.9f, 0.7f, 2);
  picture(At(0.3f * hw, 1.35f, -hd + 0.03f) * Yaw(180.0f), 1.2f, 0.75f, 4);
  // The window in the far wall, where the light comes from: bright panes in a white frame.
  look::AddWindow(m, 0.2f * hw, hd, 0.8f, 2.2f, 1.3f, kSkirting);
  // The door in the left wall.
  look::AddDoor(m, -hw, -0.35f * hd, kMidWood, kSkirting);
  return m;
}

// ---- Furniture and toys -----------------------------------------------------------------------

// A rug: a cream field, a patterned band and a deep red border, all in one plane.
Mesh Rug(float w, float d) {
  Mesh m;
  const Vector4 border = Rgb(0.62f, 0.18f, 0.16f), band = Rgb(0.85f, 0.62f, 0.28f), field = Rgb(0.90f, 0.82f, 0.64f);
  auto ring = [&](float outerX, float outerZ, float width, const Vector4& c) {
    const float ix = outerX - width, iz = outerZ - width;
    AddFloorQuad(m, -outerX, -outerZ, outerX, -iz, 0.0f, c);
    AddFloorQuad(m, -outerX, iz, outerX, outerZ, 0.0f, c);
    AddFloorQuad(m, -outerX, -iz, -ix, iz, 0.0f, c);
    AddFloorQuad(m, ix, -iz, outerX, iz, 0.0f, c);
  };
  const float hx = 0.5f * w, hz = 0.5f * d;
  ring(hx, hz, 0.3f, border);
  ring(hx - 0.3f, hz - 0.3f, 0.12f, field);
  ring(hx - 0.42f, hz - 0.42f, 0.1f, band);
  AddFloorQuad(m, -(hx - 0.52f), -(hz - 0.52f), hx - 0.52f, hz - 0.52f, 0.0f, field);
  return m;
}

Mesh Sofa() {
  Mesh m;
  const Vector4 fabric = Rgb(0.22f, 0.46f, 0.52f), cushion = Rgb(0.28f, 0.54f, 0.60f);
  for (float x : {-1.1f, 1.1f})
    for (float z : {-0.38f, 0.38f}) AddBox(m, {0.07f, 0.08f, 0.07f}, kDarkWood, x, 0.0f, z);
  AddBox(m, {2.4f, 0.26f, 0.9f}, fabric, 0.0f, 0.08f, 0.0f);
  for (float x : {-0.58f, 0.58f}) AddBox(m, {1.12f, 0.14f, 0.7f}, cushion, x, 0.34f, 0.08f);
  AddBox(m, {2.4f, 0.52f, 0.24f}, fabric, 0.0f, 0.34f, -0.33f);
  for (float x : {-1.1f, 1.1f}) AddBox(m, {0.22f, 0.36f, 0.9f}, fabric, x, 0.34f, 0.0f);
  m.Append(MeshBuilder::Box({0.42f, 0.36f, 0.14f}, Rgb(0.95f, 0.55f, 0.2f)),
           At(-0.7f, 0.6f, -0.16f) * glm::rotate(Matrix4(1.0f), 0.25f, Vector3(0, 0, 1)));
  return m;
}

Mesh CoffeeTable() {
  Mesh m;
  AddTable(m, 1.2f, 0.6f, 0.42f, 0.05f, kMidWood, kDarkWood);
  // A couple of books and a mug on top.
  AddBox(m, {0.3f, 0.04f, 0.22f}, Toy(1), -0.3f, 0.42f, 0.05f);
  AddBox(m, {0.26f, 0.035f, 0.2f}, Toy(2), -0.28f, 0.46f, 0.04f);
  m.Append(MeshBuilder::Cylinder(0.045f, 0.1f, 8, Rgb(0.95f, 0.95f, 0.92f), Rgb(0.3f, 0.18f, 0.1f)), At(0.3f, 0.47f, -0.05f));
  return m;
}

Mesh Chair() {
  Mesh m;
  AddTable(m, 0.45f, 0.45f, 0.46f, 0.04f, kMidWood, kDarkWood);
  for (float x : {-0.2f, 0.2f}) AddBox(m, {0.04f, 0.45f, 0.04f}, kDarkWood, x, 0.46f, -0.2f);
  AddBox(m, {0.44f, 0.16f, 0.03f}, kMidWood, 0.0f, 0.74f, -0.2f);
  return m;
}

Mesh DiningSet() {
  Mesh m;
  AddTable(m, 0.9f, 1.6f, 0.76f, 0.06f, kMidWood, kDarkWood);
  const Mesh chair = Chair();
  m.Append(chair, At(-0.62f, 0.0f, -0.35f) * Yaw(-90.0f));
  m.Append(chair, At(-0.62f, 0.0f, 0.4f) * Yaw(-80.0f));
  m.Append(chair, At(0.0f, 0.0f, 1.05f) * Yaw(180.0f));
  // A fruit bowl and a vase on the table.
  m.Append(MeshBuilder::Cylinder(0.14f, 0.07f, 8, Rgb(0.92f, 0.9f, 0.85f), Rgb(0.9f, 0.45f, 0.15f)), At(0.05f, 0.795f, -0.2f));
  m.Append(MeshBuilder::Cylinder(0.05f, 0.22f, 6, Rgb(0.3f, 0.5f, 0.75f), Rgb(0.3f, 0.6f, 0.3f)), At(0.0f, 0.87f, 0.35f));
  return m;
}

// A bookcase against a wall: back to +z, open to -z, with rows of books.
Mesh Bookcase() {
  Mesh m;
  const float w = 1.8f, h = 1.9f, d = 0.35f;
  AddBox(m, {w, h, 0.02f}, kDarkWood, 0.0f, 0.0f, 0.5f * d - 0.01f);
  for (float x : {-0.5f * w + 0.02f, 0.5f * w - 0.02f}) AddBox(m, {0.04f, h, d}, kMidWood, x, 0.0f, 0.0f);
  const int shelves = 5;
  for (int i = 0; i < shelves; ++i) AddBox(m, {w, 0.03f, d}, kMidWood, 0.0f, static_cast<float>(i) * (h - 0.03f) / (shelves - 1), 0.0f);
  for (int shelf = 0; shelf < shelves - 1; ++shelf) {
    const float y = static_cast<float>(shelf) * (h - 0.03f) / (shelves - 1) + 0.03f;
    float x = -0.5f * w + 0.06f;
    for (int b = 0; x < 0.5f * w - 0.2f; ++b) {
      const int k = shelf * 7 + b * 3;
      const float bw = 0.08f + 0.02f * static_cast<float>(k % 3), bh = 0.26f + 0.04f * static_cast<float>(k % 4);
      AddBox(m, {bw, bh, 0.24f}, Toy(k) * Vector4(0.85f, 0.85f, 0.85f, 1.0f), x + 0.5f * bw, y, 0.0f);
      x += bw + 0.01f;
      if (b == 5 + shelf % 2) x += 0.25f;  // a gap on every shelf
    }
  }
  return m;
}

Mesh TvCabinet() {
  Mesh m;
  AddBox(m, {1.6f, 0.5f, 0.45f}, kDarkWood, 0.0f, 0.05f, 0.0f);
  for (float x : {-0.7f, 0.7f}) AddBox(m, {0.05f, 0.05f, 0.05f}, kDarkWood, x, 0.0f, 0.0f);
  AddBox(m, {0.76f, 0.04f, 0.02f}, Rgb(0.78f, 0.6f, 0.35f), -0.38f, 0.33f, -0.23f);
  AddBox(m, {0.76f, 0.04f, 0.02f}, Rgb(0.78f, 0.6f, 0.35f), 0.38f, 0.33f, -0.23f);
  AddBox(m, {0.3f, 0.04f, 0.2f}, Rgb(0.1f, 0.1f, 0.1f), 0.0f, 0.55f, 0.05f);
  AddBox(m, {1.3f, 0.75f, 0.05f}, Rgb(0.08f, 0.08f, 0.09f), 0.0f, 0.62f, 0.05f);
  AddBox(m, {1.22f, 0.67f, 0.01f}, Rgb(0.16f, 0.22f, 0.32f), 0.0f, 0.66f, 0.02f);
  return m;
}

// The toy chest with its lid propped open and blocks tumbled out in front.
Mesh ToyChest() {
  Mesh m;
  AddBox(m, {0.9f, 0.5f, 0.55f}, Rgb(0.35f, 0.55f, 0.8f), 0.0f, 0.0f, 0.0f);
  AddBox(m, {0.94f, 0.06f, 0.04f}, Rgb(0.98f, 0.8f, 0.2f), 0.0f, 0.25f, -0.28f);
  m.Append(MeshBuilder::Box({0.94f, 0.05f, 0.58f}, Rgb(0.95f, 0.35f, 0.3f)),
           At(0.0f, 0.72f, 0.47f) * glm::rotate(Matrix4(1.0f), -1.2f, Vector3(1, 0, 0)));
  const Vector3 blocks[] = {{-0.3f, 0.0f, -0.55f}, {0.05f, 0.0f, -0.7f}, {0.4f, 0.0f, -0.5f}, {-0.15f, 0.0f, -0.95f}, {-0.3f, 0.12f, -0.55f}};
  for (int i = 0; i < 5; ++i)
    m.Append(MeshBuilder::Box(Vector3(0.12f), Toy(i + 2)),
             At(blocks[i] + Vector3(0.0f, 0.06f, 0.0f)) * Yaw(static_cast<float>(i) * 23.0f));
  return m;
}

// A tower of alphabet blocks with a couple fallen beside it.
Mesh BlockTower() {
  Mesh m;
  constexpr float s = 0.15f;
  for (int i = 0; i < 4; ++i)
    m.Append(MeshBuilder::Box(Vector3(s), Toy(i)), At(0.0f, s * (static_cast<float>(i) + 0.5f), 0.0f) * Yaw(static_cast<float>(i) * 14.0f));
  m.Append(MeshBuilder::Box(Vector3(s), Toy(4)), At(0.28f, 0.5f * s, 0.12f) * Yaw(35.0f));
  m.Append(MeshBuilder::Box(Vector3(s), Toy(5)), At(0.2f, 0.5f * s, -0.24f) * Yaw(-20.0f));
  return m;
}

Mesh Ball() {
  Mesh m = MeshBuilder::Sphere(0.22f, 6, 10, Rgb(0.95f, 0.25f, 0.3f));
  m.Transform(At(0.0f, 0.22f, 0.0f));
  // A yellow band round it, a flattened second sphere barely larger.
  m.Append(MeshBuilder::Sphere(0.225f, 3, 10, Rgb(0.98f, 0.85f, 0.2f)),
           At(0.0f, 0.22f, 0.0f) * glm::scale(Matrix4(1.0f), Vector3(1.0f, 0.25f, 1.0f)));
  return m;
}

Mesh BookPile() {
  Mesh m;
  float y = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const float h = 0.04f + 0.01f * static_cast<float>(i % 2);
    m.Append(MeshBuilder::Box({0.34f - 0.03f * static_cast<float>(i), h, 0.25f - 0.015f * static_cast<float>(i)}, Toy(i * 2 + 1)),
             At(0.0f, y + 0.5f * h, 0.0f) * Yaw(static_cast<float>(i * 17 % 40) - 20.0f));
    y += h;
  }
  // One book open on the floor beside the pile.
  AddBox(m, {0.38f, 0.015f, 0.26f}, kPaint, 0.45f, 0.0f, 0.05f);
  return m;
}

// Stacking rings on a peg.
Mesh RingStacker() {
  Mesh m;
  AddBox(m, {0.3f, 0.04f, 0.3f}, Toy(2), 0.0f, 0.0f, 0.0f);
  m.Append(MeshBuilder::Cylinder(0.02f, 0.36f, 6, kMidWood, kMidWood), At(0.0f, 0.22f, 0.0f));
  float y = 0.04f;
  for (int i = 0; i < 4; ++i) {
    const float r = 0.13f - 0.025f * static_cast<float>(i), h = 0.06f;
    m.Append(MeshBuilder::Cylinder(r, h, 8, Toy(i), Toy(i)), At(0.0f, y + 0.5f * h, 0.0f));
    y += h;
  }
  return m;
}

Mesh PottedPlant() {
  Mesh m;
  m.Append(MeshBuilder::Cylinder(0.22f, 0.42f, 8, Rgb(0.8f, 0.42f, 0.25f), Rgb(0.35f, 0.24f, 0.16f)), At(0.0f, 0.21f, 0.0f));
  const Vector3 leaves[] = {{0.0f, 0.75f, 0.0f}, {0.16f, 0.62f, 0.08f}, {-0.12f, 0.6f, -0.1f}, {0.02f, 1.0f, 0.04f}};
  for (int i = 0; i < 4; ++i)
    m.Append(MeshBuilder::Sphere(0.26f - 0.03f * static_cast<float>(i), 4, 7, Rgb(0.22f, 0.5f + 0.06f * static_cast<float>(i), 0.25f)), At(leaves[i]));
  return m;
}

Mesh FloorLamp() {
  Mesh m;
  m.Append(MeshBuilder::Cylinder(0.18f, 0.03f, 8, kDarkWood, kDarkWood), At(0.0f, 0.015f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.02f, 1.4f, 5, Rgb(0.7f, 0.65f, 0.55f), kDarkWood), At(0.0f, 0.72f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.24f, 0.3f, 8, Rgb(0.98f, 0.9f, 0.7f), Rgb(0.98f, 0.9f, 0.7f)), At(0.0f, 1.5f, 0.0f));
  return m;
}

}  // namespace

float PropClearance(const TrackData& track) { return 0.5f * track.roadWidth + track.wallThickness + 0.15f; }

float RouteDistanceToFootprint(const RouteCircuit& route, const Vector2& min, const Vector2& max) {
  const float length = route.Length();
  const int steps = std::max(16, static_cast<int>(std::ceil(length / 0.1f)));
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < steps; ++i) {
    const Vector3 p = route.GetRoutePosition(length * static_cast<float>(i) / static_cast<float>(steps));
    const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
    const float dz = std::max({min.y - p.z, 0.0f, p.z - max.y});
    best = std::min(best, std::sqrt(dx * dx + dz * dz));
  }
  return best;
}

namespace {

// The living room: warm light from the window, wooden boards, the sofa, the dining set and the
// toys on the rug. Every prop has its one place.
RoomLook LivingRoomLook(const TrackData& t) {
  RoomLook r;
  Environment& env = r.env;
  env.clearColor = {0.86f, 0.78f, 0.68f, 1.0f};  // the ceiling's warm white above the walls
  env.sun.direction = math::Normalized(Vector3(0.3f, -0.85f, -0.45f));  // from the window, high
  env.sun.color = {1.0f, 0.93f, 0.82f};
  env.sun.intensity = 1.05f;
  env.skyColor = {0.92f, 0.90f, 0.86f};
  env.groundColor = {0.56f, 0.40f, 0.27f};  // light bounced off the wooden floor
  env.ambientIntensity = 0.55f;
  env.specular = 0.18f;
  env.shininess = 32.0f;
  env.fog.enabled = true;
  env.fog.color = {0.86f, 0.78f, 0.68f};
  env.fog.start = 9.0f;
  env.fog.end = 60.0f;
  env.shadows.distance = 10.0f;
  env.shadows.lowestGround = 0.0f;
  r.floorName = "Floor_Boards";
  r.floor = FloorBoards(t);
  r.shell = RoomShell(t);
  // Placed from the room's walls (furniture) or its middle (the rug and the toys on it).
  const float hw = 0.5f * t.floorWidth, hd = 0.5f * t.floorDepth;
  r.props = {
      {"Rug", [] { return Rug(9.0f, 4.6f); }, {{0.0f, 0.2f, 0.0f}}, ShadowCasting::Off, kRugLift},
      {"Sofa", Sofa, {{-3.5f, -hd + 0.6f, 0.0f}}},
      {"CoffeeTable", CoffeeTable, {{-3.4f, -hd + 1.85f, 0.0f}}},
      {"TvCabinet", TvCabinet, {{4.0f, -hd + 0.3f, 180.0f}}},
      {"DiningSet", DiningSet, {{hw - 1.6f, -0.6f, 0.0f}}},
      {"Bookcase", Bookcase, {{-4.5f, hd - 0.2f, 180.0f}}},
      {"ToyChest", ToyChest, {{-hw + 1.3f, 1.6f, 90.0f}}},
      {"PottedPlant", PottedPlant, {{hw - 0.6f, hd - 0.6f, 0.0f}}},
      {"FloorLamp", FloorLamp, {{-hw + 0.5f, hd - 0.5f, 0.0f}}},
      {"BlockTower", BlockTower, {{-2.6f, 0.4f, 20.0f}}},
      {"Ball", Ball, {{2.4f, -1.0f, 0.0f}}},
      {"BookPile", BookPile, {{0.8f, 1.5f, -15.0f}}},
      {"RingStacker", RingStacker, {{-0.6f, -1.2f, 0.0f}}},
  };
  return r;
}

RoomLook LookOf(const TrackData& t) {
  switch (t.room) {
    case TrackRoom::Kitchen: return KitchenLook(t);
    case TrackRoom::Bedroom: return BedroomLook(t);
    case TrackRoom::Attic: return AtticLook(t);
    case TrackRoom::LivingRoom: break;
  }
  return LivingRoomLook(t);
}

// Metres more than PropClearance that a prop with a choice of spots keeps from the route's
// centre line: a power item on the road's edge then stays a metre clear of it too.
constexpr float kMovableExtraClearance = 0.7f;
// Metres kept between the footprints of two props where a prop has a choice of spots.
constexpr float kPropGap = 0.1f;

struct Placed {
  Vector2 lo, hi;
};

bool Overlaps(const Vector2& lo, const Vector2& hi, const std::vector<Placed>& solid) {
  for (const Placed& p : solid)
    if (lo.x < p.hi.x + kPropGap && hi.x > p.lo.x - kPropGap && lo.y < p.hi.y + kPropGap && hi.y > p.lo.y - kPropGap)
      return true;
  return false;
}

}  // namespace

void BuildWorldLook(Scene& s, const TrackData& t, const RouteCircuit& route) {
  if (route.Length() <= 0.0f) return;
  RoomLook room = LookOf(t);
  GameObject* root = s.CreateObject("World_Look");
  root->AddComponent<SceneEnvironment>(room.env);

  Transform* parent = &root->transform();
  Show(Holder(s, room.floorName, parent), std::move(room.floor), ShadowCasting::Off);

  const std::vector<RoutePoint> samples = SampleRoute(route, t);
  std::vector<Vector3> centre;
  centre.reserve(samples.size());
  for (const RoutePoint& p : samples) centre.push_back(p.position);
  // Straights become single segments (curves keep their points, to within 3 mm): the road's
  // strips and walls then cost triangles by their corners and stripes, not by the lap's length.
  const std::vector<Vector3> line = Simplify(centre, 0.003f);
  Show(Holder(s, "Road_Surface", parent), RoadSurface(line, t), ShadowCasting::Off);

  {
    // On the walls' colliders: their inner faces stand at the road's edge.
    const std::vector<Vector3> sides = MitredSides(line);
    const float inner = 0.5f * t.roadWidth, outer = inner + t.wallThickness;
    Mesh walls;
    AddWallStrip(walls, line, sides, inner, outer, t.wallHeight);
    AddWallStrip(walls, line, sides, -inner, -outer, t.wallHeight);
    Show(Holder(s, "Road_Walls", parent), std::move(walls), ShadowCasting::On);
  }
  Show(Holder(s, "Start_Finish", parent), StartFinish(route, t), ShadowCasting::Off);
  Show(Holder(s, "Room", parent), std::move(room.shell), ShadowCasting::Off);

  GameObject* holder = Holder(s, "Room_Props", parent);
  const float clearance = PropClearance(t);
  std::vector<Placed> solid;  // the footprints of the props standing on the floor so far
  for (const RoomProp& p : room.props) {
    Mesh mesh = p.build();
    const bool movable = p.spots.size() > 1;
    const bool flat = p.lift > 0.0f;
    bool placed = false;
    for (const PropSpot& spot : p.spots) {
      const Quaternion turn = math::Euler(0.0f, spot.yaw, 0.0f);
      const Matrix4 place = At(spot.x, p.lift, spot.z) * glm::mat4_cast(turn);
      // The footprint the prop will cover, to keep it off the road.
      Vector3 lo, hi;
      Mesh footprint = mesh;
      footprint.Transform(place);
      footprint.Bounds(lo, hi);
      const Vector2 lo2(lo.x, lo.z), hi2(hi.x, hi.z);
      if (movable && Overlaps(lo2, hi2, solid)) continue;
      if (RouteDistanceToFootprint(route, lo2, hi2) < clearance + (movable ? kMovableExtraClearance : 0.0f)) continue;
      GameObject* o = Holder(s, p.name, &holder->transform());
      o->transform().SetPositionAndRotation({spot.x, p.lift, spot.z}, turn);
      Show(o, std::move(mesh), p.shadow);
      if (!flat) solid.push_back({lo2, hi2});
      placed = true;
      break;
    }
    if (!placed)
      s.engine().log().Warn("Track " + t.scene + ": the " + p.name +
                            (movable ? " finds no place clear of the road; left out" : " would stand on the road; left out"));
  }
}

}  // namespace content
