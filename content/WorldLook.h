#pragma once
// WorldLook: what the player sees of a race track and the room around it.
//
// The track's colliders and logic come from TrackBuilder; this adds their looks and the room the
// track file names ("room": the living room, the kitchen, the bedroom or the attic; RoomLooks.h):
//   "World_Look"       the root, with the scene's SceneEnvironment: the room's light (warm from the
//                      living room's window, cool kitchen daylight, the bedroom's low golden sun,
//                      the attic's skylight in the gloom), its haze and its background
//     "Floor_Boards"   the floor under the whole room: "Floor_Boards" (living room), "Floor_Tiles"
//                      (kitchen), "Floor_Carpet" (bedroom) or "Floor_Planks" (attic)
//     "Road_Surface"   the road ribbon with its dashed centre line and striped kerbs
//     "Road_Walls"     the skirting-board walls along both road edges, on the wall colliders
//     "Start_Finish"   the chequered line across the road and the four grid boxes
//     "Room"           the room's walls, skirting, windows and door (and the attic's roof and beams)
//     "Room_Props"     the room's furniture and toys; each child is one prop
// Props are purely visual: every one stands outside the road walls, where no car can reach it.
// A prop that would come within `PropClearance` of the route is left out (and the log says
// which), so a new track's corners can never put furniture on its road. The living room's props
// each have one place; the other rooms' toys, and furniture with a second wall to stand by, try
// their spots in turn and take the first clear of the road (by 0.7 m more, so that no power item
// on the road's edge comes within a metre of them) and of the props already standing.
//
// Triangle budget. In a software rasteriser (the game's floor) the whole frame, shadow pass
// included, should stay near 15,000 triangles. The flat, large things (floor, road, rug, room
// walls) cast no shadow and are built from few big faces; the props are boxes; curved shapes
// are kept to a few segments. Meshes are built once per scene load, and the repeated ones
// (boards, blocks, books) are appended into one mesh per prop so that each costs one draw call.
#include <string>
#include <vector>

#include "content/TrackData.h"
#include "platform/core/Scene.h"
#include "platform/route/RouteCircuit.h"

namespace content {

// Metres a prop keeps from the route's centre line: the road's half width, the wall and a gap.
float PropClearance(const TrackData& track);

// Builds the looks of the track in `scene`, along `route` (the track's "Track_Path").
void BuildWorldLook(platform::Scene& scene, const TrackData& track, const platform::RouteCircuit& route);

// Shortest distance in the floor plane from the route's centre line to a box on the floor
// (world x/z extents): zero when the route crosses it.
float RouteDistanceToFootprint(const platform::RouteCircuit& route, const platform::Vector2& min,
                               const platform::Vector2& max);

}  // namespace content
