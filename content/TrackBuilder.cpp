#include "content/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/GhostContent.h"
#include "content/Layers.h"
#include "content/PauseMenu.h"
#include "content/PowerContent.h"
#include "content/RaceHud.h"
#include "content/RaceSound.h"
#include "content/ResultScreen.h"
#include "content/WorldLook.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/TickInterpolated.h"
#include "platform/route/RouteCircuit.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "powers/NitrosHandler.h"
#include "race/Cam_Follow.h"
#include "race/CarPathFollow.h"
#include "race/Countdown.h"
#include "race/DifficultyManager.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "race/PauseManager.h"
#include "race/respawnOrder.h"

using namespace platform;

namespace content {

namespace {

// Metres of unseen wall behind each road wall's visible thickness (see WallSegment).
constexpr float kWallBacking = 0.15f;
// Metres above the road that a road wall's solid part reaches, whatever the height of the
// skirting board drawn for it. A computer driver looks for walls with rays from its car's wheel
// ray points, which ride 0.16 to 0.18 m above the road, over the top of a 0.12 m board: with
// walls no taller than the board, only the nose ray saw them and a car steered into them blind.
constexpr float kWallReach = 0.25f;

GameObject* Make(Scene& s, const std::string& name, Transform* parent = nullptr, int layer = layers::Default,
                 const char* tag = nullptr) {
  GameObject* o = s.CreateObject(name, parent);
  o->SetLayer(layer);
  if (tag) o->SetTag(tag);
  return o;
}

// A static box along the floor between a and b, the points where its inner face meets the road's
// edge; `side` points away from the road. Each piece is cut to its own edge's length, so on the
// outside of a bend, where the edge is longer than the centre line, neighbouring pieces still
// meet. The box reaches `depth` behind the wall's visible face, unseen, so that a car thrown hard
// into it meets a solid block rather than a board it could pass through in one physics tick, and
// up to kWallReach, so that the cars' obstacle rays meet it.
void WallSegment(Scene& s, Transform* parent, const Vector3& a, const Vector3& b, const Vector3& side, float depth,
                 const TrackData& t, int index) {
  const Vector3 d = b - a;
  const float len = glm::length(d);
  if (len < 1e-4f) return;
  const Vector3 dir = d / len;
  GameObject* w = Make(s, "Wall_" + std::to_string(index), parent, layers::Wall, "Wall");
  const float height = std::max(t.wallHeight, kWallReach);
  w->transform().SetPositionAndRotation((a + b) * 0.5f + side * (depth * 0.5f) + Vector3(0.0f, height * 0.5f, 0.0f),
                                        math::LookRotation(dir));
  auto* box = w->AddComponent<BoxCollider>();
  // A little longer than the piece so that neighbours close the corners.
  box->size = Vector3(depth, height, len + t.wallThickness);
}

}  // namespace

void BuildTrackScene(Scene& s, const TrackData& t, const RaceContent& race) {
  std::string error;
  const std::vector<Vector3> centre = t.CentreLine(error);
  if (centre.size() < 3) {
    s.engine().log().Error("Track " + t.scene + ": " + (error.empty() ? "no centre line" : error));
    return;
  }

  // The room.
  GameObject* floor = Make(s, "Floor", nullptr, layers::Road);
  floor->transform().SetPosition({0.0f, -0.05f, 0.0f});
  floor->AddComponent<BoxCollider>()->size = Vector3(t.floorWidth, 0.1f, t.floorDepth);

  // The route.
  GameObject* path = Make(s, "Track_Path");
  for (std::size_t i = 0; i < centre.size(); ++i) {
    GameObject* wp = Make(s, "Waypoint_" + std::to_string(i), &path->transform());
    wp->transform().SetPosition(centre[i]);
  }
  auto* route = path->AddComponent<RouteCircuit>();
  route->SetWaypoints(centre);
  const float length = route->Length();

  // The road: a ribbon under the cars, sampled along the route, and walls on both sides.
  GameObject* road = Make(s, "Road", nullptr, layers::Road);
  GameObject* walls = Make(s, "Walls");
  {
    const int segments = std::max(8, static_cast<int>(std::ceil(length / (t.waypointSpacing * 0.5f))));
    const float half = t.roadWidth * 0.5f + t.wallThickness;
    std::vector<Vector3> verts;
    std::vector<int> idx;
    std::vector<Vector3> pts, sides;
    for (int i = 0; i < segments; ++i) {
      const RoutePoint p = route->GetRoutePoint(length * static_cast<float>(i) / static_cast<float>(segments));
      const Vector3 side = math::Normalized(glm::cross(math::Up, p.direction));
      verts.push_back(p.position + side * half + Vector3(0.0f, 0.002f, 0.0f));
      verts.push_back(p.position - side * half + Vector3(0.0f, 0.002f, 0.0f));
      pts.push_back(p.position);
      sides.push_back(side);
    }
    for (int i = 0; i < segments; ++i) {
      const int a = 2 * i, b = 2 * i + 1, c = 2 * ((i + 1) % segments), d = 2 * ((i + 1) % segments) + 1;
      idx.insert(idx.end(), {a, b, c, b, d, c});  // counter-clockwise seen from above: faces up
    }
    auto* mesh = road->AddComponent<MeshCollider>();
    mesh->SetMesh(verts, idx);
    const float edge = t.roadWidth * 0.5f;
    const float depth = t.wallThickness + kWallBacking;
    for (int i = 0; i < segments; ++i) {
      const auto ia = static_cast<std::size_t>(i), ib = static_cast<std::size_t>((i + 1) % segments);
      WallSegment(s, &walls->transform(), pts[ia] + sides[ia] * edge, pts[ib] + sides[ib] * edge, sides[ia], depth, t, 2 * i);
      WallSegment(s, &walls->transform(), pts[ia] - sides[ia] * edge, pts[ib] - sides[ib] * edge, -sides[ia], depth, t, 2 * i + 1);
    }
  }

  BuildWorldLook(s, t, *route);

  // Respawn checkpoints, numbered from 1 along the route.
  {
    const int count = std::max(1, static_cast<int>(std::floor(length / t.checkpointSpacing)));
    GameObject* holder = Make(s, "Checkpoints");
    for (int i = 0; i < count; ++i) {
      const RoutePoint p = route->GetRoutePoint(length * static_cast<float>(i) / static_cast<float>(count) + 0.5f);
      GameObject* cp = Make(s, std::to_string(i + 1), &holder->transform(), layers::Default, "Checkpoint");
      cp->transform().SetPositionAndRotation(p.position, math::LookRotation(p.direction));
    }
  }
  Make(s, "RespawnOrderList")->AddComponent<game::respawnOrder>();

  // Grid: rows behind the route's zero point, lanes across the road.
  {
    int slot = 1;
    for (float back : t.gridRows)
      for (float lane : t.gridLanes) {
        const RoutePoint p = route->GetRoutePoint(-back);
        const Vector3 side = math::Normalized(glm::cross(math::Up, p.direction));
        GameObject* sp = Make(s, "Start_Position_0" + std::to_string(slot++));
        // Lanes are given left to right across the driving direction.
        sp->transform().SetPositionAndRotation(p.position + side * lane, math::LookRotation(p.direction));
      }
  }

  // Route markers for every grid slot, each with its sideways steering target.
  const int slots = static_cast<int>(t.gridRows.size() * t.gridLanes.size());
  for (int n = 1; n <= slots; ++n) {
    GameObject* marker = Make(s, "P" + std::to_string(n) + "_Target");
    marker->transform().SetPosition(route->GetRoutePoint(game::CarPathFollow::kMarkerLead).position);
    Make(s, "P" + std::to_string(n) + "_Target_Part2", &marker->transform());
  }

  const RaceHud hud = BuildRaceHud(s);
  BuildRaceSound(s);
  if (GameObject* powersObj = s.Find("NitrosHandler"))
    if (auto* powers = powersObj->GetComponent<game::NitrosHandler>()) {
      BuildPowerHud(s, *powers);
      BuildAttackContent(s, *powers);
      BuildAllyContent(s, t, *route, *powers);
    }
  BuildPickups(s, t, *route);

  // The race manager with its countdown and difficulty tables.
  GameObject* gmObj = Make(s, "Game_Manager");
  auto* gm = gmObj->AddComponent<game::Game_Manager>();
  auto* cd = gmObj->AddComponent<game::Countdown>();
  gmObj->AddComponent<AudioSource>();
  auto* diff = gmObj->AddComponent<game::DifficultyManager>();
  gm->levelIndex = t.levelIndex;
  gm->inventoryItemCar = race.opponents;
  gm->playerCarsList = race.catalogue;
  gm->Player1Position = hud.positionBlock;
  gm->Player1LapCounter = hud.lapBlock;
  gm->canvasMobileInputs = hud.mobileButtons;
  cd->txt_Countdown = hud.countdown;
  cd->list_Txt = t.countdown;
  // A short beep per step and a longer one for the last ("GO!").
  for (std::size_t i = 0; i < t.countdown.size(); ++i) {
    const bool last = i + 1 == t.countdown.size();
    cd->list_Audio.push_back(std::make_shared<const AudioClip>(AudioClip{last ? "countdown_go" : "countdown_beep", last ? 0.6f : 0.25f, nullptr}));
  }
  {
    game::_difficulties d;
    const TrackDifficulty& src = t.difficulty;
    d.addGlobalSpeedOffset = src.addGlobalSpeedOffset;
    d.waypointSuccesRate = src.waypointSuccesRate;
    d.waypointMinTarget = src.waypointMinTarget;
    d.waypointMaxTarget = src.waypointMaxTarget;
    d.speedSuccesRate = src.speedSuccesRate;
    d.speedOffset = src.speedOffset;
    d.rotationSuccesRate = src.rotationSuccesRate;
    d.rotationOffset = src.rotationOffset;
    diff->difficulties.push_back(d);
    diff->selectedDifficulty = 0;
  }

  // The start/finish line: a volume across the road, `startLineOffset` past the route's zero point.
  {
    const RoutePoint p = route->GetRoutePoint(t.startLineOffset);
    GameObject* line = Make(s, "StartLine_lapCounter", nullptr, layers::IgnoreRaycast, "TriggerStart");
    line->transform().SetPositionAndRotation(p.position + Vector3(0.0f, 0.15f, 0.0f), math::LookRotation(p.direction));
    auto* box = line->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(t.roadWidth + 2.0f * t.wallThickness, 0.3f, t.startLineDepth);
    auto* lc = line->AddComponent<game::LapCounter>();
    lc->gameManager = gm;
    lc->lapNumber = t.laps;
    lc->Track = route;
    lc->Txt_P1 = hud.position;
    lc->Txt_P1_Lap = hud.lap;
    lc->Txt_Timer = hud.timer;
  }

  // The chase camera and the pause broadcaster.
  GameObject* cam = Make(s, "Main Camera", nullptr, layers::Default, "CarCamera");
  auto* follow = cam->AddComponent<game::Cam_Follow>();
  follow->distance = 1.3f;        // m: three car lengths behind a 0.4 m car, the road ahead in view
  follow->height = 0.55f;         // m: looks down over the roof onto the next corner
  follow->rotationDamping = 4.0f; // per s: swings round behind a turning car in about half a second
  follow->heightDamping = 3.0f;   // per s: softer, so bumps and landings do not shake the view
  follow->obstacleMask = LayerMask::Of(layers::Wall) | LayerMask::Of(layers::Prop);  // never behind a wall or a chair leg
  follow->obstacleMargin = 0.05f; // m: in front of the obstacle, clear of the near plane
  auto* lens = cam->AddComponent<SceneCamera>();
  lens->fieldOfView = 60.0f;      // degrees: a natural view at the window's 16:9
  lens->nearClip = 0.02f;         // m: the camera may sit a few centimetres from a wall
  cam->AddComponent<TickInterpolated>();  // moved in the physics tick, drawn smoothly between ticks
  gm->cam_P1 = follow;
  Make(s, "PauseManager")->AddComponent<game::PauseManager>();

  // The selection the keyboard and a pad move on the race's screens (pause menu, result board).
  GameObject* ui = Make(s, "EventSystem");
  gm->eventSystem = ui->AddComponent<EventSystem>();
  auto* module = ui->AddComponent<StandaloneInputModule>();
  module->SetEnabled(false);  // the arrows steer the car; a screen that shows switches it on
  gm->inputModule = module;

  // The pause menu with the pause itself (keys, clock, the application going to the background).
  BuildPauseMenu(s);
  // The result board, the reward screen and the bonus card the race ends with.
  BuildResultScreen(s, t);
  // The ghost of the best lap, on the time-trial tracks.
  AddGhostCar(s);
}

}  // namespace content
