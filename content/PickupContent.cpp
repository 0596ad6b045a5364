#include "content/PowerContent.h"

#include "content/TrackData.h"
#include "platform/route/RouteCircuit.h"
#include "powers/NitrosHandler.h"

namespace content {

void BuildPickups(platform::Scene&, const TrackData&, const platform::RouteCircuit&) {}

}  // namespace content
