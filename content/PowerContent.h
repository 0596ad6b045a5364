#pragma once
// PowerContent: the authored pieces of the race's powers, built into a track scene.
//
//   BuildPowerHud       the power wheel (a radial layout of the ten power buttons with their count
//                       labels and key hints), the quick power button, the nitro button with its
//                       gauge, the tank's fire button and the reward icon; the nitro and power
//                       sounds. Wires them into the scene's NitrosHandler.
//   BuildPickups        the waves of power items laid along the route, one group per lap, and the
//                       scene's PowerUpActivator.
//   BuildAttackContent  the fire and freeze projectiles, their bursts and the effects the hit cars
//                       show, the thunder effect.
//   BuildAllyContent    the bull, horse and tank models, the bull's hit sphere, the police squad,
//                       the agent's car and its missile, the child and his spawn points.
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"

namespace platform {
class RouteCircuit;
}
namespace game {
class NitrosHandler;
}

namespace content {

struct TrackData;

void BuildPowerHud(platform::Scene& scene, game::NitrosHandler& powers);
void BuildPickups(platform::Scene& scene, const TrackData& track, const platform::RouteCircuit& route);
void BuildAttackContent(platform::Scene& scene, game::NitrosHandler& powers);
// The fire ball's burst where it hits and the flames it leaves on a car (the agent's missiles
// burn too).
platform::TemplateRef FireHitBurst();
platform::TemplateRef BurningCarEffect();

void BuildAllyContent(platform::Scene& scene, const TrackData& track, const platform::RouteCircuit& route,
                      game::NitrosHandler& powers);

}  // namespace content
