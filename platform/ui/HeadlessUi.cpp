#include "platform/ui/HeadlessUi.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/StandaloneInputModule.h"

namespace platform {

HeadlessUi& HeadlessUi::Install(Engine& engine, Vector2 screenSize) {
  if (HeadlessUi* ui = Of(engine)) {
    ui->SetScreenSize(screenSize);
    return *ui;
  }
  auto ui = std::make_shared<HeadlessUi>(engine, screenSize);
  HeadlessUi* raw = ui.get();
  engine.services().Set<HeadlessUi>(std::move(ui));
  engine.inputHook = [raw] { raw->Route(); };
  return *raw;
}

HeadlessUi* HeadlessUi::Of(Engine& engine) { return engine.services().Get<HeadlessUi>(); }

HeadlessUi::HeadlessUi(Engine& engine, Vector2 screenSize) : engine_(engine), screenSize_(screenSize) {}

// The engine's hooks outlive its services, so the hook that points here can be let go of.
HeadlessUi::~HeadlessUi() { engine_.inputHook = nullptr; }

void HeadlessUi::Route() {
  Scene* scene = engine_.activeScene();
  if (!scene) return;
  if (engine_.sceneLoadCount() != routedLoad_) {  // a new scene: forget the old one's presses
    router_.Reset();
    routedLoad_ = engine_.sceneLoadCount();
    module_ = scene->FindObjectOfType<StandaloneInputModule>();
  }
  // Nothing to route while no screen takes the keys and the pointer is still: a race's frames
  // then cost no layout (the layout of a race's HUD is most of a headless frame's UI work).
  const Input& input = engine_.input();
  const Vector2 pointer = input.pointerPosition();
  const bool pointerActive = input.pointerDown() || input.pointerHeld() || input.pointerUp() || pointer != lastPointer_;
  lastPointer_ = pointer;
  const StandaloneInputModule* module = module_.get();
  // A screen that takes the keys has something to do only while a key or a pad's stick is in
  // play: a press to act on, or a push held long enough to repeat.
  const auto stickPushed = [&] {
    const Vector2 push = UiInputRouter::PadPush(input);
    return std::max(std::abs(push.x), std::abs(push.y)) >= router_.options().navigationThreshold;
  };
  const bool screenActive = module && module->isActiveAndEnabled() && (input.anyKey() || input.anyKeyDown() || stickPushed());
  if (!pointerActive && !screenActive && !routedLastFrame_) return;
  routedLastFrame_ = pointerActive || screenActive;
  layout_.Compute(*scene, screenSize_);
  router_.Route(*scene, input, layout_, engine_.time().unscaledTime());
}

}  // namespace platform
