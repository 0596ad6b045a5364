#include "content/PowerContent.h"

#include "content/TrackData.h"
#include "platform/route/RouteCircuit.h"
#include "powers/NitrosHandler.h"

namespace content {

void BuildAttackContent(platform::Scene&, game::NitrosHandler&) {}

}  // namespace content
