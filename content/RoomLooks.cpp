#include "content/RoomLooks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "content/LookParts.h"

using namespace platform;

namespace content {

using look::AddBox;
using look::AddDoor;
using look::AddFloorQuad;
using look::AddTable;
using look::AddWalls;
using look::AddWindow;
using look::At;
using look::Planks;
using look::Rgb;
using look::Yaw;

namespace {

constexpr float kTileLift = 0.0015f;  // m: the darker tiles and carpet bands over the floor's base

const Vector4 kWhite = Rgb(0.95f, 0.94f, 0.91f);
const Vector4 kSteel = Rgb(0.72f, 0.74f, 0.76f);
const Vector4 kBlack = Rgb(0.1f, 0.1f, 0.11f);
const Vector4 kPine = Rgb(0.80f, 0.62f, 0.40f);
const Vector4 kOak = Rgb(0.58f, 0.40f, 0.24f);
const Vector4 kOldWood = Rgb(0.40f, 0.29f, 0.19f);
const Vector4 kCardboard = Rgb(0.72f, 0.56f, 0.36f);
const Vector4 kTape = Rgb(0.84f, 0.72f, 0.50f);

// Candidate spots for a toy in the middle of the room: every point of a 0.6 m grid over the floor
// (kept 1.2 m from the walls), nearest first to its favourite place (fx, fz as fractions of the
// half floor), so that it lies on the infield or beside the road whatever the track's shape.
std::vector<PropSpot> Anywhere(const TrackData& t, float fx, float fz, float yaw) {
  const float hw = 0.5f * t.floorWidth - 1.2f, hd = 0.5f * t.floorDepth - 1.2f;
  const float px = fx * hw, pz = fz * hd;
  std::vector<PropSpot> spots;
  for (float x = -hw; x <= hw; x += 0.6f)
    for (float z = -hd; z <= hd; z += 0.6f) spots.push_back({x, z, yaw});
  std::stable_sort(spots.begin(), spots.end(), [&](const PropSpot& a, const PropSpot& b) {
    return std::hypot(a.x - px, a.z - pz) < std::hypot(b.x - px, b.z - pz);
  });
  return spots;
}

Environment IndoorLight(const Vector3& background, const Vector3& sunFrom, const Vector3& sunColour, float sun,
                        const Vector3& sky, const Vector3& ground, float ambient, float specular, float fogStart,
                        float fogEnd) {
  Environment env;
  env.clearColor = Vector4(background, 1.0f);
  env.sun.direction = math::Normalized(sunFrom);
  env.sun.color = sunColour;
  env.sun.intensity = sun;
  env.skyColor = sky;
  env.groundColor = ground;
  env.ambientIntensity = ambient;
  env.specular = specular;
  env.shininess = specular > 0.2f ? 48.0f : 16.0f;
  env.fog.enabled = true;
  env.fog.color = background;
  env.fog.start = fogStart;
  env.fog.end = fogEnd;
  env.shadows.distance = 10.0f;
  env.shadows.lowestGround = 0.0f;
  return env;
}

// ---- The kitchen ------------------------------------------------------------------------------

// Glazed tiles, cream and slate blue in a chequer: the cream as one sheet, the blue tiles on it.
Mesh KitchenTiles(const TrackData& t) {
  constexpr float kTile = 0.6f;
  Mesh m;
  const float x0 = -0.5f * t.floorWidth, z0 = -0.5f * t.floorDepth;
  AddFloorQuad(m, x0, z0, -x0, -z0, 0.0f, Rgb(0.90f, 0.87f, 0.78f));
  const int nx = static_cast<int>(std::ceil(t.floorWidth / kTile)), nz = static_cast<int>(std::ceil(t.floorDepth / kTile));
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < nz; ++k)
      if ((i + k) % 2)
        AddFloorQuad(m, x0 + kTile * static_cast<float>(i), z0 + kTile * static_cast<float>(k),
                     std::min(x0 + kTile * static_cast<float>(i + 1), -x0), std::min(z0 + kTile * static_cast<float>(k + 1), -z0),
                     kTileLift, Rgb(0.36f, 0.46f, 0.56f));
  return m;
}

Mesh KitchenShell(const TrackData& t) {
  Mesh m;
  const float hw = 0.5f * t.floorWidth, hd = 0.5f * t.floorDepth;
  const Vector4 paint = Rgb(0.80f, 0.87f, 0.78f);
  AddWalls(m, t.floorWidth, t.floorDepth, paint, 2.4f, kWhite);
  // White tiles behind the counters on the far wall, from the worktop to the wall cupboards.
  AddBox(m, {t.floorWidth, 0.55f, 0.012f}, Rgb(0.93f, 0.95f, 0.96f), 0.0f, 0.92f, hd - 0.006f);
  for (float y : {1.1f, 1.28f}) AddBox(m, {t.floorWidth, 0.01f, 0.016f}, Rgb(0.75f, 0.78f, 0.8f), 0.0f, y, hd - 0.008f);
  AddWindow(m, -0.1f * hw, hd, 1.5f, 1.8f, 0.75f, kWhite);
  AddDoor(m, -hw, -0.4f * hd, Rgb(0.55f, 0.68f, 0.62f), kWhite);
  // A wall clock over the door side and a calendar.
  m.Append(MeshBuilder::Cylinder(0.2f, 0.04f, 10, kWhite, Rgb(0.98f, 0.97f, 0.9f)),
           At(0.5f * hw, 1.9f, -hd + 0.02f) * glm::rotate(Matrix4(1.0f), 1.5708f, Vector3(1, 0, 0)));
  AddBox(m, {0.4f, 0.55f, 0.01f}, look::Toy(2), hw - 0.01f, 1.2f, 0.3f * hd);
  return m;
}

// The run of base cabinets with the worktop, the sink and the hob, and wall cupboards over it:
// its back to +z.
Mesh Counter() {
  Mesh m;
  constexpr float L = 4.8f;
  const Vector4 body = Rgb(0.86f, 0.89f, 0.92f), front = Rgb(0.78f, 0.84f, 0.90f);
  AddBox(m, {L - 0.1f, 0.1f, 0.52f}, kBlack, 0.0f, 0.0f, 0.02f);
  AddBox(m, {L, 0.8f, 0.6f}, body, 0.0f, 0.1f, 0.0f);
  for (int i = 0; i < 8; ++i) {
    const float x = -0.5f * L + 0.3f + 0.6f * static_cast<float>(i);
    AddBox(m, {0.56f, 0.7f, 0.012f}, front, x, 0.15f, -0.306f);
    AddBox(m, {0.12f, 0.02f, 0.03f}, kSteel, x, 0.78f, -0.32f);
  }
  AddBox(m, {L + 0.04f, 0.04f, 0.64f}, kOak, 0.0f, 0.9f, -0.01f);
  AddBox(m, {0.55f, 0.012f, 0.42f}, kSteel, -0.9f, 0.94f, 0.0f);  // the sink
  m.Append(MeshBuilder::Cylinder(0.015f, 0.28f, 6, kSteel, kSteel), At(-0.9f, 1.08f, 0.24f));
  AddBox(m, {0.6f, 0.015f, 0.5f}, kBlack, 1.2f, 0.94f, 0.0f);  // the hob
  for (float dx : {-0.15f, 0.15f})
    for (float dz : {-0.12f, 0.12f})
      m.Append(MeshBuilder::Cylinder(0.08f, 0.008f, 8, Rgb(0.25f, 0.25f, 0.27f), Rgb(0.3f, 0.3f, 0.32f)),
               At(1.2f + dx, 0.96f, dz));
  // A kettle and a jar on the worktop.
  m.Append(MeshBuilder::Cylinder(0.09f, 0.2f, 8, look::Toy(0), kSteel), At(0.3f, 1.04f, 0.05f));
  m.Append(MeshBuilder::Cylinder(0.06f, 0.16f, 6, Rgb(0.85f, 0.9f, 0.9f), kOak), At(-1.8f, 1.02f, 0.12f));
  // Wall cupboards.
  AddBox(m, {0.6f * L, 0.65f, 0.34f}, body, -0.2f * L, 1.5f, 0.13f);
  for (int i = 0; i < 5; ++i) AddBox(m, {0.54f, 0.6f, 0.012f}, front, -0.5f * L + 0.5f + 0.576f * static_cast<float>(i), 1.52f, -0.045f);
  return m;
}

Mesh Fridge() {
  Mesh m;
  AddBox(m, {0.7f, 1.8f, 0.68f}, kWhite, 0.0f, 0.0f, 0.0f);
  AddBox(m, {0.7f, 0.015f, 0.01f}, Rgb(0.7f, 0.7f, 0.7f), 0.0f, 1.15f, -0.345f);
  for (float y : {0.75f, 1.3f}) AddBox(m, {0.03f, 0.3f, 0.04f}, kSteel, 0.28f, y, -0.36f);
  for (int i = 0; i < 4; ++i)  // magnets and a drawing
    AddBox(m, {0.05f, 0.05f, 0.01f}, look::Toy(i), -0.2f + 0.1f * static_cast<float>(i), 1.45f + 0.04f * static_cast<float>(i % 2), -0.345f);
  AddBox(m, {0.28f, 0.2f, 0.006f}, Rgb(0.98f, 0.98f, 0.95f), -0.08f, 1.2f, -0.343f);
  return m;
}

Mesh KitchenChair(const Vector4& paint) {
  Mesh m;
  AddTable(m, 0.42f, 0.42f, 0.45f, 0.035f, paint, paint);
  AddBox(m, {0.42f, 0.4f, 0.03f}, paint, 0.0f, 0.45f, -0.195f);
  return m;
}

// The kitchen table with four chairs and the fruit bowl on it.
Mesh KitchenTable() {
  Mesh m;
  AddTable(m, 1.4f, 0.9f, 0.76f, 0.06f, kPine, kPine * Vector4(0.85f, 0.85f, 0.85f, 1.0f));
  const Mesh chair = KitchenChair(Rgb(0.85f, 0.35f, 0.25f));
  m.Append(chair, At(-0.35f, 0.0f, -0.62f));
  m.Append(chair, At(0.35f, 0.0f, -0.66f) * Yaw(8.0f));
  m.Append(chair, At(-0.3f, 0.0f, 0.64f) * Yaw(180.0f));
  m.Append(chair, At(0.95f, 0.0f, 0.05f) * Yaw(-100.0f));
  m.Append(MeshBuilder::Cylinder(0.16f, 0.07f, 10, kWhite, Rgb(0.9f, 0.86f, 0.8f)), At(0.1f, 0.795f, 0.0f));
  const Vector3 fruit[] = {{0.04f, 0.86f, 0.03f}, {0.16f, 0.86f, -0.05f}, {0.12f, 0.87f, 0.09f}, {0.09f, 0.92f, 0.02f}};
  for (int i = 0; i < 4; ++i)
    m.Append(MeshBuilder::Sphere(0.055f, 4, 6, i % 2 ? Rgb(0.95f, 0.55f, 0.1f) : Rgb(0.75f, 0.12f, 0.1f)), At(fruit[i]));
  AddBox(m, {0.2f, 0.035f, 0.05f}, Rgb(0.98f, 0.85f, 0.2f), 0.12f, 0.9f, -0.08f);  // a banana
  return m;
}

Mesh Bin() {
  Mesh m;
  m.Append(MeshBuilder::Cylinder(0.18f, 0.55f, 10, kSteel, kSteel), At(0.0f, 0.275f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.185f, 0.04f, 10, Rgb(0.6f, 0.62f, 0.64f), Rgb(0.8f, 0.82f, 0.84f)), At(0.0f, 0.57f, 0.0f));
  AddBox(m, {0.12f, 0.02f, 0.08f}, kBlack, 0.0f, 0.01f, -0.2f);
  return m;
}

Mesh Stool() {
  Mesh m;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) AddBox(m, {0.03f, 0.6f, 0.03f}, kOak, sx * 0.1f, 0.0f, sz * 0.1f);
  m.Append(MeshBuilder::Cylinder(0.17f, 0.04f, 10, kPine, kPine), At(0.0f, 0.62f, 0.0f));
  return m;
}

Mesh PetBowls() {
  Mesh m;
  AddFloorQuad(m, -0.3f, -0.18f, 0.3f, 0.18f, 0.002f, Rgb(0.55f, 0.75f, 0.9f));
  m.Append(MeshBuilder::Cylinder(0.1f, 0.05f, 10, look::Toy(0), Rgb(0.5f, 0.3f, 0.2f)), At(-0.13f, 0.027f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.1f, 0.05f, 10, look::Toy(1), Rgb(0.7f, 0.85f, 0.95f)), At(0.13f, 0.027f, 0.0f));
  return m;
}

// The pans a child took out of the cupboard: a stack, a lid and a wooden spoon.
Mesh PanStack() {
  Mesh m;
  float y = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float r = 0.2f - 0.04f * static_cast<float>(i), h = 0.1f;
    m.Append(MeshBuilder::Cylinder(r, h, 10, kSteel * Vector4(0.9f + 0.05f * static_cast<float>(i)), kBlack), At(0.0f, y + 0.5f * h, 0.0f));
    y += h;
  }
  AddBox(m, {0.3f, 0.03f, 0.03f}, kBlack, 0.28f, 0.0f, 0.0f);
  m.Append(MeshBuilder::Cylinder(0.17f, 0.015f, 10, kSteel, kSteel), At(-0.35f, 0.008f, 0.2f));
  AddBox(m, {0.36f, 0.02f, 0.04f}, kPine, -0.1f, 0.0f, -0.32f);
  AddBox(m, {0.08f, 0.025f, 0.07f}, kPine, -0.3f, 0.0f, -0.32f);
  return m;
}

// Oranges rolled out of a dropped bag.
Mesh Oranges() {
  Mesh m;
  AddBox(m, {0.3f, 0.2f, 0.16f}, Rgb(0.85f, 0.78f, 0.62f), 0.0f, 0.0f, 0.0f);
  const Vector3 rolled[] = {{0.3f, 0.07f, 0.1f}, {0.45f, 0.07f, -0.15f}, {-0.25f, 0.07f, 0.3f}, {0.6f, 0.07f, 0.25f}};
  for (const Vector3& p : rolled) m.Append(MeshBuilder::Sphere(0.07f, 4, 7, Rgb(0.98f, 0.58f, 0.1f)), At(p));
  return m;
}

// A toy tea set on a tray: a pot and four cups.
Mesh TeaSet() {
  Mesh m;
  AddBox(m, {0.6f, 0.02f, 0.42f}, look::Toy(3), 0.0f, 0.0f, 0.0f);
  m.Append(MeshBuilder::Sphere(0.1f, 4, 8, kWhite), At(0.0f, 0.11f, 0.0f));
  for (int i = 0; i < 4; ++i)
    m.Append(MeshBuilder::Cylinder(0.04f, 0.06f, 6, look::Toy(i + 1), kWhite),
             At(0.2f * (i % 2 ? 1.0f : -1.0f), 0.05f, 0.12f * (i < 2 ? 1.0f : -1.0f)));
  return m;
}

// ---- The bedroom ------------------------------------------------------------------------------

// A soft blue carpet, its pile brushed into broad lighter and darker bands.
Mesh Carpet(const TrackData& t) {
  Mesh m;
  const float x0 = -0.5f * t.floorWidth, z0 = -0.5f * t.floorDepth;
  AddFloorQuad(m, x0, z0, -x0, -z0, 0.0f, Rgb(0.50f, 0.58f, 0.76f));
  constexpr float kBand = 1.3f;
  for (float x = x0; x < -x0; x += 2.0f * kBand)
    AddFloorQuad(m, x, z0, std::min(x + kBand, -x0), -z0, kTileLift, Rgb(0.53f, 0.61f, 0.79f));
  return m;
}

Mesh BedroomShell(const TrackData& t) {
  Mesh m;
  const float hw = 0.5f * t.floorWidth, hd = 0.5f * t.floorDepth;
  AddWalls(m, t.floorWidth, t.floorDepth, Rgb(0.96f, 0.90f, 0.70f), 2.4f, kWhite);
  // A border of stars and moons at picture height round the far and near walls.
  for (float z : {hd - 0.01f, -hd + 0.01f})
    for (float x = -hw + 0.5f; x < hw; x += 1.1f)
      AddBox(m, {0.12f, 0.12f, 0.01f}, static_cast<int>(x) % 2 ? Rgb(0.98f, 0.85f, 0.3f) : Rgb(0.55f, 0.65f, 0.9f), x, 1.7f, z);
  AddWindow(m, 0.25f * hw, hd, 0.9f, 1.6f, 1.2f, kWhite);
  // Curtains either side of the window.
  for (float dx : {-1.05f, 1.05f}) AddBox(m, {0.4f, 1.6f, 0.05f}, Rgb(0.85f, 0.35f, 0.45f), 0.25f * hw + dx, 0.7f, hd - 0.08f);
  AddDoor(m, -hw, -0.45f * hd, Rgb(0.95f, 0.95f, 0.92f), Rgb(0.85f, 0.85f, 0.82f));
  // A rocket poster on the right wall.
  AddBox(m, {0.01f, 0.9f, 0.6f}, Rgb(0.12f, 0.15f, 0.35f), hw - 0.01f, 1.2f, 0.2f * hd);
  AddBox(m, {0.012f, 0.45f, 0.12f}, kWhite, hw - 0.015f, 1.42f, 0.2f * hd);
  AddBox(m, {0.012f, 0.12f, 0.26f}, look::Toy(0), hw - 0.015f, 1.36f, 0.2f * hd);
  return m;
}

// The bed along the far wall: frame, mattress, duvet, pillow and headboard at -x.
Mesh Bed() {
  Mesh m;
  AddBox(m, {2.0f, 0.3f, 1.0f}, kPine, 0.0f, 0.0f, 0.0f);
  AddBox(m, {1.94f, 0.16f, 0.94f}, kWhite, 0.0f, 0.3f, 0.0f);
  AddBox(m, {1.4f, 0.08f, 1.0f}, Rgb(0.35f, 0.55f, 0.85f), 0.27f, 0.44f, 0.0f);
  for (float x = -0.3f; x < 0.9f; x += 0.4f) AddBox(m, {0.16f, 0.085f, 1.01f}, Rgb(0.98f, 0.85f, 0.3f), x, 0.44f, 0.0f);
  AddBox(m, {0.4f, 0.1f, 0.6f}, kWhite, -0.72f, 0.46f, 0.0f);
  AddBox(m, {0.06f, 0.9f, 1.04f}, kPine, -1.0f, 0.0f, 0.0f);
  AddBox(m, {0.06f, 0.55f, 1.04f}, kPine, 1.0f, 0.0f, 0.0f);
  return m;
}

Mesh Nightstand() {
  Mesh m;
  AddBox(m, {0.45f, 0.5f, 0.4f}, kPine, 0.0f, 0.0f, 0.0f);
  AddBox(m, {0.4f, 0.18f, 0.01f}, Rgb(0.86f, 0.7f, 0.5f), 0.0f, 0.26f, -0.2f);
  m.Append(MeshBuilder::Cylinder(0.05f, 0.25f, 6, look::Toy(1), look::Toy(1)), At(0.0f, 0.625f, 0.05f));
  m.Append(MeshBuilder::Cylinder(0.13f, 0.16f, 8, Rgb(0.98f, 0.92f, 0.7f), Rgb(0.98f, 0.92f, 0.7f)), At(0.0f, 0.82f, 0.05f));
  return m;
}

// Its back to +z.
Mesh Wardrobe() {
  Mesh m;
  AddBox(m, {1.3f, 2.0f, 0.6f}, Rgb(0.92f, 0.90f, 0.86f), 0.0f, 0.05f, 0.0f);
  AddBox(m, {1.26f, 0.05f, 0.56f}, kPine, 0.0f, 0.0f, 0.0f);
  AddBox(m, {0.01f, 1.9f, 0.02f}, Rgb(0.7f, 0.7f, 0.68f), 0.0f, 0.1f, -0.305f);
  for (float x : {-0.06f, 0.06f}) AddBox(m, {0.02f, 0.2f, 0.03f}, kPine, x, 1.0f, -0.32f);
  return m;
}

// The desk with its chair, a lamp, books and a globe; its back to +z.
Mesh Desk() {
  Mesh m;
  AddTable(m, 1.2f, 0.6f, 0.72f, 0.05f, Rgb(0.95f, 0.95f, 0.93f), look::Toy(1));
  AddBox(m, {0.4f, 0.5f, 0.5f}, Rgb(0.95f, 0.95f, 0.93f), 0.35f, 0.18f, 0.0f);
  m.Append(KitchenChair(look::Toy(0)), At(-0.15f, 0.0f, -0.55f) * Yaw(175.0f));
  m.Append(MeshBuilder::Cylinder(0.08f, 0.03f, 8, kBlack, kBlack), At(-0.45f, 0.735f, 0.15f));
  m.Append(MeshBuilder::Box({0.03f, 0.35f, 0.03f}, kBlack), At(-0.45f, 0.9f, 0.15f) * glm::rotate(Matrix4(1.0f), 0.3f, Vector3(1, 0, 0)));
  for (int i = 0; i < 3; ++i) AddBox(m, {0.06f, 0.26f, 0.2f}, look::Toy(i + 2), 0.1f + 0.07f * static_cast<float>(i), 0.72f, 0.15f);
  m.Append(MeshBuilder::Sphere(0.13f, 5, 8, Rgb(0.3f, 0.55f, 0.85f)), At(0.42f, 0.96f, 0.05f));
  return m;
}

// A round rug of rings, flat on the carpet.
Mesh RoundRug() {
  Mesh m;
  const Vector4 rings[] = {Rgb(0.95f, 0.75f, 0.3f), Rgb(0.9f, 0.45f, 0.4f), Rgb(0.96f, 0.92f, 0.8f)};
  for (int i = 0; i < 3; ++i) m.Append(MeshBuilder::Disc(1.1f - 0.3f * static_cast<float>(i), 16, rings[i], rings[i]), At(0.0f, 0.0005f * static_cast<float>(i), 0.0f));
  return m;
}

Mesh ToyBox() {
  Mesh m;
  AddBox(m, {0.8f, 0.45f, 0.45f}, look::Toy(3), 0.0f, 0.0f, 0.0f);
  for (float x : {-0.25f, 0.0f, 0.25f}) AddBox(m, {0.12f, 0.12f, 0.01f}, look::Toy(static_cast<int>(x * 8.0f) + 5), x, 0.18f, -0.23f);
  AddBox(m, {0.84f, 0.05f, 0.49f}, look::Toy(2), 0.0f, 0.45f, 0.0f);
  AddBox(m, {0.14f, 0.14f, 0.14f}, look::Toy(0), 0.15f, 0.5f, 0.05f);
  return m;
}

Mesh TeddyBear() {
  Mesh m;
  const Vector4 fur = Rgb(0.68f, 0.46f, 0.28f), muzzle = Rgb(0.9f, 0.78f, 0.6f);
  m.Append(MeshBuilder::Sphere(0.16f, 5, 8, fur), At(0.0f, 0.16f, 0.0f));
  m.Append(MeshBuilder::Sphere(0.11f, 5, 8, fur), At(0.0f, 0.4f, 0.0f));
  for (float s : {-1.0f, 1.0f}) {
    m.Append(MeshBuilder::Sphere(0.045f, 3, 6, fur), At(s * 0.08f, 0.5f, 0.0f));
    m.Append(MeshBuilder::Sphere(0.06f, 3, 6, fur), At(s * 0.1f, 0.05f, -0.12f));
    m.Append(MeshBuilder::Sphere(0.055f, 3, 6, fur), At(s * 0.17f, 0.22f, -0.02f));
  }
  m.Append(MeshBuilder::Sphere(0.045f, 3, 6, muzzle), At(0.0f, 0.38f, -0.09f));
  AddBox(m, {0.12f, 0.04f, 0.02f}, look::Toy(0), 0.0f, 0.29f, -0.1f);  // the bow
  return m;
}

// A toy rocket on its launch pad: a tube, a nose, three fins.
Mesh ToyRocket() {
  Mesh m;
  m.Append(MeshBuilder::Cylinder(0.2f, 0.04f, 8, Rgb(0.4f, 0.4f, 0.45f), Rgb(0.5f, 0.5f, 0.55f)), At(0.0f, 0.02f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.08f, 0.5f, 8, kWhite, kWhite), At(0.0f, 0.3f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.05f, 0.1f, 8, look::Toy(0), look::Toy(0)), At(0.0f, 0.6f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.02f, 0.05f, 6, look::Toy(0), look::Toy(0)), At(0.0f, 0.675f, 0.0f));
  for (int i = 0; i < 3; ++i)
    m.Append(MeshBuilder::Box({0.02f, 0.16f, 0.12f}, look::Toy(1)), Yaw(120.0f * static_cast<float>(i)) * At(0.0f, 0.13f, 0.12f));
  return m;
}

// Six skittles in a triangle and the ball that will knock them over.
Mesh Skittles() {
  Mesh m;
  int k = 0;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i <= row; ++i, ++k) {
      const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(row)) * 0.14f, z = static_cast<float>(row) * 0.13f;
      m.Append(MeshBuilder::Cylinder(0.035f, 0.18f, 6, k % 2 ? kWhite : look::Toy(k), look::Toy(k)), At(x, 0.09f, z));
    }
  m.Append(MeshBuilder::Sphere(0.07f, 4, 8, look::Toy(5)), At(0.05f, 0.07f, -0.45f));
  return m;
}

// Alphabet blocks, a tower and a few fallen.
Mesh Blocks() {
  Mesh m;
  constexpr float s = 0.14f;
  for (int i = 0; i < 3; ++i)
    m.Append(MeshBuilder::Box(Vector3(s), look::Toy(i + 3)), At(0.0f, s * (static_cast<float>(i) + 0.5f), 0.0f) * Yaw(static_cast<float>(i) * 17.0f));
  m.Append(MeshBuilder::Box(Vector3(s), look::Toy(1)), At(0.26f, 0.5f * s, 0.1f) * Yaw(30.0f));
  m.Append(MeshBuilder::Box(Vector3(s), look::Toy(2)), At(-0.2f, 0.5f * s, -0.22f) * Yaw(-25.0f));
  return m;
}

// ---- The attic --------------------------------------------------------------------------------

constexpr float kKneeWall = 0.9f;  // m: the attic's low side walls under the roof's slope (at +-z)
constexpr float kRidge = 3.0f;     // m: the roof's ridge over the middle of the room

Mesh AtticPlanks(const TrackData& t) {
  const Vector4 tones[] = {Rgb(0.52f, 0.42f, 0.32f), Rgb(0.47f, 0.38f, 0.29f), Rgb(0.56f, 0.46f, 0.35f), Rgb(0.44f, 0.35f, 0.27f)};
  return Planks(t.floorWidth, t.floorDepth, {0.35f, 3.2f, 1.37f, 0.3f, 2, 3}, tones, std::size(tones));
}

// Low knee walls under the two slopes of the roof, full gable walls at the ends, rafters and
// collar beams every 1.6 m, the ridge beam and a skylight where the light comes in.
Mesh AtticShell(const TrackData& t) {
  Mesh m;
  const float hw = 0.5f * t.floorWidth, hd = 0.5f * t.floorDepth;
  const Vector4 plaster = Rgb(0.76f, 0.70f, 0.60f), beam = kOldWood, roof = Rgb(0.55f, 0.45f, 0.35f);
  AddBox(m, {t.floorWidth + 0.2f, kKneeWall, 0.1f}, plaster, 0.0f, 0.0f, hd + 0.05f);
  AddBox(m, {t.floorWidth + 0.2f, kKneeWall, 0.1f}, plaster, 0.0f, 0.0f, -hd - 0.05f);
  AddBox(m, {0.1f, kRidge, t.floorDepth}, plaster * Vector4(0.93f, 0.93f, 0.93f, 1.0f), hw + 0.05f, 0.0f, 0.0f);
  AddBox(m, {0.1f, kRidge, t.floorDepth}, plaster * Vector4(0.93f, 0.93f, 0.93f, 1.0f), -hw - 0.05f, 0.0f, 0.0f);
  const float rise = kRidge - kKneeWall, slope = std::atan2(rise, hd), run = std::hypot(rise, hd);
  for (float s : {-1.0f, 1.0f}) {
    // The roof boards of one slope: from the knee wall at z = s * hd up to the ridge.
    const Matrix4 tilt = At(0.0f, kKneeWall + 0.5f * rise, s * 0.5f * hd) * glm::rotate(Matrix4(1.0f), s * slope, Vector3(1, 0, 0));
    m.Append(MeshBuilder::Box({t.floorWidth, 0.05f, run}, roof), tilt * At(0.0f, 0.03f, 0.0f));
    for (float x = -hw + 0.3f; x < hw; x += 1.6f)
      m.Append(MeshBuilder::Box({0.1f, 0.15f, run}, beam), At(x, 0.0f, 0.0f) * tilt * At(0.0f, -0.07f, 0.0f));
  }
  // Collar beams across at 2.3 m, where the slopes are that high.
  const float collarHalf = hd * (kRidge - 2.3f) / rise;
  for (float x = -hw + 0.3f; x < hw; x += 3.2f) AddBox(m, {0.1f, 0.14f, 2.0f * collarHalf}, beam, x, 2.23f, 0.0f);
  AddBox(m, {t.floorWidth, 0.2f, 0.14f}, beam, 0.0f, kRidge - 0.28f, 0.0f);
  // The skylight in the far slope and a round window in the right gable.
  {
    const float z = 0.45f * hd, y = kKneeWall + rise * (1.0f - z / hd);
    m.Append(MeshBuilder::Box({1.2f, 0.02f, 0.9f}, Rgb(0.9f, 0.96f, 1.0f)),
             At(-0.2f * hw, y - 0.02f, z) * glm::rotate(Matrix4(1.0f), slope, Vector3(1, 0, 0)));
  }
  m.Append(MeshBuilder::Cylinder(0.4f, 0.02f, 12, Rgb(0.9f, 0.96f, 1.0f), Rgb(0.9f, 0.96f, 1.0f)),
           At(hw - 0.01f, 1.9f, 0.0f) * glm::rotate(Matrix4(1.0f), 1.5708f, Vector3(0, 0, 1)));
  AddDoor(m, -hw, 0.3f * hd, Rgb(0.5f, 0.36f, 0.24f), beam);
  return m;
}

// Cardboard boxes stacked and taped, one flap open.
Mesh BoxStack(int variant) {
  Mesh m;
  const Vector3 boxes[][2] = {{{0.7f, 0.5f, 0.55f}, {0.0f, 0.0f, 0.0f}},
                              {{0.6f, 0.42f, 0.5f}, {0.04f, 0.5f, 0.02f}},
                              {{0.5f, 0.4f, 0.45f}, {0.75f, 0.0f, 0.05f}},
                              {{0.38f, 0.3f, 0.34f}, {-0.02f, 0.92f, 0.0f}}};
  const int count = variant % 2 ? 3 : 4;
  for (int i = 0; i < count; ++i) {
    const Vector3 size = boxes[i][0], at = boxes[i][1];
    const Vector4 tone = kCardboard * Vector4(0.92f + 0.04f * static_cast<float>((i + variant) % 3), 1.0f, 1.0f, 1.0f);
    m.Append(MeshBuilder::Box(size, tone), At(at + Vector3(0.0f, 0.5f * size.y, 0.0f)) * Yaw(static_cast<float>((i * 7 + variant * 5) % 12) - 6.0f));
    AddBox(m, {size.x + 0.005f, 0.005f, 0.08f}, kTape, at.x, at.y + size.y, at.z);
  }
  m.Append(MeshBuilder::Box({0.5f, 0.01f, 0.2f}, kCardboard), At(0.75f, 0.45f, -0.28f) * glm::rotate(Matrix4(1.0f), -0.6f, Vector3(1, 0, 0)));
  return m;
}

// An old sea trunk with iron bands.
Mesh Trunk() {
  Mesh m;
  AddBox(m, {1.0f, 0.5f, 0.55f}, Rgb(0.35f, 0.22f, 0.14f), 0.0f, 0.0f, 0.0f);
  m.Append(MeshBuilder::Cylinder(0.275f, 1.0f, 8, Rgb(0.38f, 0.24f, 0.15f), Rgb(0.33f, 0.2f, 0.13f)),
           At(0.0f, 0.5f, 0.0f) * glm::rotate(Matrix4(1.0f), 1.5708f, Vector3(0, 0, 1)) * glm::scale(Matrix4(1.0f), Vector3(0.5f, 1.0f, 1.0f)));
  for (float x : {-0.35f, 0.35f}) AddBox(m, {0.06f, 0.52f, 0.57f}, Rgb(0.25f, 0.25f, 0.27f), x, 0.0f, 0.0f);
  AddBox(m, {0.1f, 0.12f, 0.02f}, Rgb(0.8f, 0.65f, 0.25f), 0.0f, 0.36f, -0.285f);
  return m;
}

// A standard lamp with a fringed shade gone crooked.
Mesh OldLamp() {
  Mesh m;
  m.Append(MeshBuilder::Cylinder(0.16f, 0.04f, 8, kOldWood, kOldWood), At(0.0f, 0.02f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.02f, 1.5f, 5, Rgb(0.7f, 0.6f, 0.35f), kOldWood), At(0.0f, 0.77f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.25f, 0.3f, 8, Rgb(0.85f, 0.72f, 0.55f), Rgb(0.95f, 0.85f, 0.6f)),
           At(0.0f, 1.6f, 0.0f) * glm::rotate(Matrix4(1.0f), 0.18f, Vector3(1, 0, 0)));
  return m;
}

// A dapple-grey rocking horse on its curved rockers.
Mesh RockingHorse() {
  Mesh m;
  const Vector4 coat = Rgb(0.85f, 0.84f, 0.80f), mane = Rgb(0.3f, 0.2f, 0.15f), red = Rgb(0.75f, 0.15f, 0.12f);
  for (float s : {-1.0f, 1.0f})
    for (int k = -2; k <= 2; ++k)  // each rocker: five short pieces along an arc
      m.Append(MeshBuilder::Box({0.03f, 0.03f, 0.18f}, red),
               At(s * 0.12f, 0.04f + 0.012f * static_cast<float>(k * k), 0.17f * static_cast<float>(k)) *
                   glm::rotate(Matrix4(1.0f), 0.14f * static_cast<float>(k), Vector3(1, 0, 0)));
  for (float sx : {-0.1f, 0.1f})
    for (float sz : {-0.22f, 0.22f}) AddBox(m, {0.04f, 0.3f, 0.04f}, coat, sx, 0.05f, sz);
  AddBox(m, {0.2f, 0.2f, 0.6f}, coat, 0.0f, 0.35f, 0.0f);
  m.Append(MeshBuilder::Box({0.14f, 0.32f, 0.14f}, coat), At(0.0f, 0.62f, -0.3f) * glm::rotate(Matrix4(1.0f), -0.4f, Vector3(1, 0, 0)));
  AddBox(m, {0.12f, 0.12f, 0.22f}, coat, 0.0f, 0.72f, -0.42f);
  AddBox(m, {0.04f, 0.25f, 0.2f}, mane, 0.0f, 0.58f, -0.22f);
  AddBox(m, {0.22f, 0.03f, 0.2f}, red, 0.0f, 0.55f, 0.02f);  // the saddle
  AddBox(m, {0.05f, 0.2f, 0.05f}, mane, 0.0f, 0.35f, 0.32f); // the tail
  return m;
}

Mesh Suitcases() {
  Mesh m;
  AddBox(m, {0.7f, 0.22f, 0.48f}, Rgb(0.45f, 0.30f, 0.22f), 0.0f, 0.0f, 0.0f);
  m.Append(MeshBuilder::Box({0.58f, 0.18f, 0.4f}, Rgb(0.30f, 0.40f, 0.32f)), At(0.03f, 0.31f, 0.0f) * Yaw(8.0f));
  for (float x : {-0.2f, 0.2f}) AddBox(m, {0.05f, 0.225f, 0.49f}, Rgb(0.7f, 0.6f, 0.4f), x, 0.0f, 0.0f);
  AddBox(m, {0.16f, 0.03f, 0.03f}, kBlack, 0.03f, 0.4f, -0.19f);
  return m;
}

// A worn armchair with a sheet half over it.
Mesh OldChair() {
  Mesh m;
  const Vector4 cloth = Rgb(0.55f, 0.32f, 0.30f), sheet = Rgb(0.88f, 0.86f, 0.80f);
  AddBox(m, {0.8f, 0.4f, 0.75f}, cloth, 0.0f, 0.06f, 0.0f);
  AddBox(m, {0.8f, 0.5f, 0.16f}, cloth, 0.0f, 0.46f, 0.3f);
  for (float x : {-0.34f, 0.34f}) AddBox(m, {0.12f, 0.22f, 0.7f}, cloth, x, 0.46f, 0.0f);
  for (float sx : {-0.34f, 0.34f})
    for (float sz : {-0.3f, 0.3f}) AddBox(m, {0.05f, 0.06f, 0.05f}, kOldWood, sx, 0.0f, sz);
  m.Append(MeshBuilder::Box({0.84f, 0.02f, 0.6f}, sheet), At(0.05f, 0.85f, 0.2f) * glm::rotate(Matrix4(1.0f), -0.35f, Vector3(1, 0, 0)));
  return m;
}

// A toy train of an engine and two wagons, on a short piece of track.
Mesh ToyTrain() {
  Mesh m;
  for (float x : {-0.05f, 0.05f}) AddBox(m, {0.015f, 0.01f, 1.1f}, kSteel, x, 0.0f, 0.0f);
  for (float z = -0.5f; z <= 0.5f; z += 0.12f) AddBox(m, {0.16f, 0.008f, 0.03f}, kOldWood, 0.0f, 0.0f, z);
  AddBox(m, {0.12f, 0.1f, 0.26f}, look::Toy(0), 0.0f, 0.02f, -0.3f);
  AddBox(m, {0.12f, 0.08f, 0.08f}, kBlack, 0.0f, 0.12f, -0.22f);
  m.Append(MeshBuilder::Cylinder(0.02f, 0.07f, 6, kBlack, kBlack), At(0.0f, 0.155f, -0.38f));
  AddBox(m, {0.12f, 0.08f, 0.22f}, look::Toy(1), 0.0f, 0.02f, 0.0f);
  AddBox(m, {0.12f, 0.08f, 0.22f}, look::Toy(3), 0.0f, 0.02f, 0.27f);
  return m;
}

Mesh Globe() {
  Mesh m;
  m.Append(MeshBuilder::Cylinder(0.12f, 0.03f, 8, kOldWood, kOldWood), At(0.0f, 0.015f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.015f, 0.3f, 5, kOldWood, kOldWood), At(0.0f, 0.18f, 0.0f));
  m.Append(MeshBuilder::Sphere(0.2f, 6, 10, Rgb(0.35f, 0.55f, 0.65f)), At(0.0f, 0.5f, 0.0f));
  m.Append(MeshBuilder::Sphere(0.205f, 3, 6, Rgb(0.55f, 0.6f, 0.35f)),
           At(0.0f, 0.52f, 0.0f) * glm::scale(Matrix4(1.0f), Vector3(0.6f, 0.4f, 0.7f)));
  return m;
}

}  // namespace

RoomLook KitchenLook(const TrackData& t) {
  const float hw = 0.5f * t.floorWidth, hd = 0.5f * t.floorDepth;
  RoomLook r;
  // Daylight from the window over the sink: cool, bright, bounced off glazed tiles.
  r.env = IndoorLight({0.88f, 0.90f, 0.90f}, {-0.2f, -0.85f, -0.45f}, {1.0f, 0.98f, 0.94f}, 1.1f, {0.90f, 0.93f, 0.95f},
                      {0.70f, 0.68f, 0.62f}, 0.58f, 0.3f, 9.0f, 60.0f);
  r.floorName = "Floor_Tiles";
  r.floor = KitchenTiles(t);
  r.shell = KitchenShell(t);
  const float counterX = -0.1f * hw;
  r.props = {
      {"Counter", Counter, {{counterX, hd - 0.32f, 0.0f}}},
      {"Fridge", Fridge, {{counterX + 2.9f, hd - 0.36f, 0.0f}}},
      {"Bin", Bin, {{counterX - 2.7f, hd - 0.3f, 0.0f}, {-hw + 0.3f, hd - 0.3f, 0.0f}}},
      {"KitchenTable", KitchenTable, {{-hw + 1.4f, -hd + 1.3f, 0.0f}, {hw - 1.4f, -hd + 1.3f, 0.0f}, {hw - 1.4f, 0.0f, 90.0f}}},
      {"Stool", Stool, {{hw - 0.4f, 0.3f * hd, 0.0f}, {hw - 0.4f, -0.5f * hd, 0.0f}, {-hw + 0.4f, 0.4f * hd, 0.0f}}},
      {"PetBowls", PetBowls, {{0.4f * hw, -hd + 0.3f, 0.0f}, {-0.2f * hw, -hd + 0.3f, 0.0f}, {hw - 0.3f, -0.7f * hd, 90.0f}}},
      {"PanStack", PanStack, Anywhere(t, -0.3f, 0.1f, 15.0f)},
      {"Oranges", Oranges, Anywhere(t, 0.35f, -0.2f, -30.0f)},
      {"TeaSet", TeaSet, Anywhere(t, 0.05f, 0.45f, 10.0f)},
  };
  return r;
}

RoomLook BedroomLook(const TrackData& t) {
  const float hw = 0.5f * t.floorWidth, hd = 0.5f * t.floorDepth;
  RoomLook r;
  // Late afternoon through the curtains: low, golden, soft on the carpet.
  r.env = IndoorLight({0.80f, 0.80f, 0.90f}, {0.5f, -0.65f, -0.55f}, {1.0f, 0.86f, 0.70f}, 0.98f, {0.84f, 0.85f, 0.95f},
                      {0.52f, 0.55f, 0.70f}, 0.6f, 0.1f, 9.0f, 55.0f);
  r.floorName = "Floor_Carpet";
  r.floor = Carpet(t);
  r.shell = BedroomShell(t);
  r.props = {
      {"Bed", Bed, {{-hw + 1.1f, hd - 0.55f, 0.0f}, {-hw + 1.1f, -hd + 0.55f, 0.0f}}},
      {"Nightstand", Nightstand, {{-hw + 2.45f, hd - 0.3f, 0.0f}, {-hw + 0.3f, hd - 1.45f, 90.0f}}},
      {"Wardrobe", Wardrobe, {{hw - 0.9f, hd - 0.32f, 0.0f}, {hw - 0.32f, 0.3f * hd, 90.0f}}},
      {"Desk", Desk, {{0.35f * hw, -hd + 0.32f, 180.0f}, {-0.3f * hw, -hd + 0.32f, 180.0f}, {hw - 0.32f, -0.4f * hd, -90.0f}}},
      {"ToyBox", ToyBox, {{-hw + 0.3f, -0.1f * hd, 90.0f}, {hw - 0.3f, 0.0f, -90.0f}, {0.0f, hd - 0.3f, 0.0f}}},
      {"Rug", RoundRug, Anywhere(t, 0.0f, 0.0f, 0.0f), ShadowCasting::Off, 0.003f},
      {"TeddyBear", TeddyBear, Anywhere(t, -0.25f, 0.15f, 20.0f)},
      {"ToyRocket", ToyRocket, Anywhere(t, 0.3f, 0.2f, 0.0f)},
      {"Skittles", Skittles, Anywhere(t, 0.2f, -0.3f, 10.0f)},
      {"Blocks", Blocks, Anywhere(t, -0.35f, -0.25f, -20.0f)},
  };
  return r;
}

RoomLook AtticLook(const TrackData& t) {
  const float hw = 0.5f * t.floorWidth, hd = 0.5f * t.floorDepth;
  RoomLook r;
  // One shaft of light from the skylight, a dusty gloom round it.
  r.env = IndoorLight({0.42f, 0.36f, 0.31f}, {0.15f, -0.95f, -0.3f}, {1.0f, 0.90f, 0.72f}, 1.0f, {0.70f, 0.62f, 0.52f},
                      {0.42f, 0.32f, 0.23f}, 0.5f, 0.1f, 7.0f, 40.0f);
  r.floorName = "Floor_Planks";
  r.floor = AtticPlanks(t);
  r.shell = AtticShell(t);
  r.props = {
      {"Boxes", [] { return BoxStack(0); }, {{-hw + 0.6f, -hd + 0.6f, 10.0f}, {-hw + 0.6f, hd - 0.6f, 0.0f}}},
      {"Boxes_2", [] { return BoxStack(1); }, {{hw - 1.0f, hd - 0.5f, -8.0f}, {hw - 1.0f, -hd + 0.5f, 5.0f}}},
      {"Trunk", Trunk, {{0.2f * hw, hd - 0.45f, 180.0f}, {-0.3f * hw, -hd + 0.45f, 0.0f}}},
      {"OldLamp", OldLamp, {{-hw + 0.4f, 0.5f * hd, 0.0f}, {hw - 0.4f, 0.2f * hd, 0.0f}}},
      {"Suitcases", Suitcases, {{0.3f * hw, -hd + 0.4f, 0.0f}, {-0.4f * hw, hd - 0.4f, 180.0f}}},
      {"OldChair", OldChair, {{hw - 0.6f, -0.45f * hd, -90.0f}, {-hw + 0.6f, -0.1f * hd, 90.0f}}},
      {"RockingHorse", RockingHorse, Anywhere(t, -0.2f, 0.0f, 60.0f)},
      {"Globe", Globe, Anywhere(t, 0.3f, 0.15f, 0.0f)},
      {"ToyTrain", ToyTrain, Anywhere(t, 0.1f, -0.3f, 75.0f)},
  };
  return r;
}

}  // namespace content
