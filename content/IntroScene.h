#pragma once
// IntroScene: the story's opening, shown to a new player before the tutorial race.
//
// Three children (simple shapes, gently swaying) sit on the floor of their room with their old
// toy cars; one car rolls slowly across the rug while the camera dollies in. At 10 s the
// TimelineActivator slows the game, then shows "Timeline", the cut-scene: the camera cuts between
// the children while their lines play in three speech bubbles near the top ("Dialogue",
// DialogueHandler); when the last bubble hides (16.5 s in) the intro fades to the tutorial race.
// The hub's music plays under it, down to half pitch in the slow motion and fading out after.
// Escape skips: straight to the tutorial race.
//
//   "Intro_Room"        floor, walls and rug in the hub room's colours (SceneEnvironment)
//   "Child1".."Child3"  the children; "OldCar1".."OldCar3" their cars, tagged "Car"
//   "Main Camera"       the dolly, then the cuts
//   "TimelineActivator" with "Intro_Music"; "Timeline" (hidden until the cut-scene starts)
//   "Canvas_Dialogue"   "DialogueBox1".."DialogueBox3", each with its "DialogueText<n>"
//
// Until the tutorial race exists the scene is registered as kIntroPreviewScene: the start-up
// sends a first run to any scene named "IntroScene", and a new player must not end up in an
// intro that leads nowhere. Setting kIntroIsLive registers it under its own name.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace content {

inline constexpr bool kIntroIsLive = false;
inline constexpr const char* kIntroScene = "IntroScene";
inline constexpr const char* kIntroPreviewScene = "IntroScenePreview";

void BuildIntroScene(platform::Scene& scene);
// Registers the intro under kIntroScene when it is live, else under kIntroPreviewScene.
void RegisterIntroScene(platform::Engine& engine);

}  // namespace content
