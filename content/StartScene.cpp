/*
 * Registers, under kStartScene, a builder that lays out a canvas with a title and a smaller line,
 * then creates one object for the start-up components and hands them what they need.
 */
#include "content/StartScene.h"

#include "content/MenuKit.h"
#include "platform/core/Scene.h"
#include "shell/Initialization.h"
#include "shell/RemoteConfig.h"

using namespace platform;

namespace content {

namespace {

void BuildStartScene(Scene& s) {
  GameObject* canvas = menu::Screen(s, "Canvas_Start", 0);
  menu::Box(menu::Fill(s, "Background", &canvas->transform()), Vector4(0.08f, 0.09f, 0.13f, 1.0f));
  GameObject* title = menu::Element(s, "MainText", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {1000.0f, 140.0f});
  menu::Label(title, "TOY RACE", 96.0f, TextAnchor::MiddleCenter, menu::kTitle);
  // Both texts are centred on the screen: the title spans y -30 to 110, this line -85 to -35,
  // leaving a gap of 5.
  menu::Label(menu::Element(s, "SubText", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -60.0f}, {1000.0f, 50.0f}),
              menu::Sentence("toy cars racing around the house"), 30.0f, TextAnchor::MiddleCenter, menu::kMuted);

  GameObject* start = s.CreateObject("Initialization");
  auto* remote = start->AddComponent<game::RemoteConfig>();
  auto* init = start->AddComponent<game::Initialization>();
  init->remoteConfig = remote;
  // Takes the title's whole object, not its label component.
  init->mainText = title;
}

}  // namespace

void RegisterStartScene(Engine& engine) { engine.RegisterScene(kStartScene, BuildStartScene); }

}  // namespace content
