#pragma once
// NoNetworkHandler: the hub's no-connection warning. Once the menu walkthrough is over
// ("TutorialIndex" above 4) it checks three seconds after the hub starts whether the machine
// can reach a network and shows `failedCanvas` when it cannot; nothing else is blocked. Other
// menus show the panel through Instance when they find no network themselves.
//
// The menu's bonus timer: `menuAdDelay` counts down while no bonus has been taken; Showad marks
// it taken once the delay has run out. Nothing is displayed.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class NoNetworkHandler : public platform::Component {
 public:
  static platform::Ref<NoNetworkHandler> Instance;

  platform::Ref<platform::GameObject> failedCanvas;
  bool isWatchedAd = false;
  float menuAdDelay = 30.0f;  // seconds

  void Check();
  void OpenFailedCanvas();
  void Showad();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
