#include "platform/ui/HeadlessUi.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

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
  }
  layout_.Compute(*scene, screenSize_);
  router_.Route(*scene, engine_.input(), layout_, engine_.time().unscaledTime());
}

}  // namespace platform
