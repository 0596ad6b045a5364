#include "content/PowerContent.h"

#include "content/TrackData.h"
#include "platform/route/RouteCircuit.h"
#include "powers/NitrosHandler.h"

namespace content {

void BuildAllyContent(platform::Scene&, const TrackData&, const platform::RouteCircuit&, game::NitrosHandler&) {}

}  // namespace content
