#pragma once
// RoomLooks: the rooms of the house that tracks are laid out in, each with its own look.
//
// A RoomLook is what WorldLook needs of a room: its light (the scene's Environment), its floor,
// its shell (walls, windows, door; beams and roof in the attic) and its props, furniture along
// the walls and toys in the middle. A prop may name several spots, tried in order: it takes the
// first that keeps clear of the road (PropClearance) and of the props already placed, so one
// room's furniture suits all the track shapes laid out in it. A prop with one spot stands there
// or nowhere. The living room's look is built in WorldLook.cpp; this file builds the kitchen,
// the bedroom and the attic.
#include <functional>
#include <string>
#include <vector>

#include "content/TrackData.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace content {

struct PropSpot {
  float x = 0.0f, z = 0.0f, yaw = 0.0f;  // metres from the room's centre; degrees about the vertical
};

struct RoomProp {
  std::string name;
  std::function<platform::Mesh()> build;
  std::vector<PropSpot> spots;  // tried in order
  platform::ShadowCasting shadow = platform::ShadowCasting::On;
  float lift = 0.0f;  // metres above the floor: a rug lies just over the boards
};

struct RoomLook {
  platform::Environment env;
  std::string floorName;  // "Floor_Boards", "Floor_Tiles", "Floor_Carpet", "Floor_Planks"
  platform::Mesh floor;
  platform::Mesh shell;
  std::vector<RoomProp> props;
};

RoomLook KitchenLook(const TrackData& track);
RoomLook BedroomLook(const TrackData& track);
RoomLook AtticLook(const TrackData& track);

}  // namespace content
