#include "platform/ui/SceneFader.h"

#include <algorithm>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace platform {

namespace {

// The cover's component: steps the fader once a frame with the frame's game time.
class FadeCover : public Component {
 public:
  SceneFader* fader = nullptr;

 protected:
  void Update() override {
    if (fader) fader->Step(time().deltaTime());
  }
};

}  // namespace

SceneFader::SceneFader(Engine& engine) : engine_(engine) {
  listener_ = engine_.onSceneLoaded.AddListener([this](Scene& s) { SceneLoaded(s); });
}

SceneFader::~SceneFader() { engine_.onSceneLoaded.RemoveListener(listener_); }

SceneFader& SceneFader::Of(Engine& engine) {
  if (SceneFader* f = engine.services().Get<SceneFader>()) return *f;
  auto made = std::make_shared<SceneFader>(engine);
  engine.services().Set<SceneFader>(made);
  return *made;
}

bool SceneFader::FadeToScene(const std::string& scene, Vector4 colour, float speed) {
  if (busy() || !(speed > 0.0f) || !engine_.HasScene(scene)) return false;
  Scene* current = engine_.activeScene();
  target_ = scene;
  colour_ = colour;
  speed_ = speed;
  alpha_ = 0.0f;
  loadAsked_ = false;
  phase_ = Phase::FadingOut;
  if (current) {
    MakeCover(*current);
  } else {
    // Nothing on screen to cover: load at once, and fade the new scene in.
    loadAsked_ = true;
    alpha_ = 1.0f;
    engine_.LoadScene(target_);
  }
  return true;
}

void SceneFader::MakeCover(Scene& scene) {
  GameObject* o = scene.CreateObject("SceneFader");
  auto* canvas = o->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  GameObject* fill = scene.CreateObject("SceneFader_Cover", &o->transform());
  fill->AddComponent<Image>();  // fills the canvas: no RectTransform
  o->AddComponent<FadeCover>()->fader = this;
  cover_ = o;
  Paint();
}

void SceneFader::Paint() {
  GameObject* o = cover_.get();
  if (!o) return;
  if (Transform* child = o->transform().GetChild(0))
    if (GameObject* fill = &child->gameObject())
      if (Image* image = fill->GetComponent<Image>()) {
        image->color = Vector4(colour_.x, colour_.y, colour_.z, colour_.w * alpha_);
        image->raycastTarget = true;
      }
}

void SceneFader::Step(float deltaSeconds) {
  const float d = std::max(0.0f, deltaSeconds) * speed_;
  if (phase_ == Phase::FadingOut) {
    if (loadAsked_) return;
    alpha_ = std::min(1.0f, alpha_ + d);
    Paint();
    if (alpha_ >= 1.0f) {
      loadAsked_ = true;
      engine_.LoadScene(target_);
    }
  } else if (phase_ == Phase::FadingIn) {
    alpha_ = std::max(0.0f, alpha_ - d);
    Paint();
    if (alpha_ <= 0.0f) {
      phase_ = Phase::Idle;
      if (GameObject* o = cover_.get()) o->scene().Destroy(o);
      cover_ = {};
    }
  }
}

void SceneFader::SceneLoaded(Scene& scene) {
  // A scene that asked for a change while it was being built: its own cover is already up.
  if (phase_ == Phase::FadingOut && !loadAsked_)
    if (GameObject* o = cover_.get(); o && &o->scene() == &scene) return;
  if (phase_ == Phase::FadingOut && loadAsked_ && scene.name() == target_) {
    phase_ = Phase::FadingIn;
    alpha_ = 1.0f;
    MakeCover(scene);
    return;
  }
  // Another load cut in: the new scene starts clear.
  phase_ = Phase::Idle;
  alpha_ = 0.0f;
  cover_ = {};
}

}  // namespace platform
