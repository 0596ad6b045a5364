#include "content/GhostContent.h"

#include "content/Catalogue.h"
#include "content/CarLook.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "race/GhostCar.h"
#include "saves/CarsList.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace content {

namespace {
// The ghost wears the player's car's shape in washed-out colours, so it reads as a ghost at a
// glance and never as a rival.
Vector4 Pale(const Vector4& c) {
  constexpr float kToWhite = 0.7f;  // share of white mixed in: the paint still shows, faintly
  return Vector4(c.x + (1.0f - c.x) * kToWhite, c.y + (1.0f - c.y) * kToWhite, c.z + (1.0f - c.z) * kToWhite, c.w);
}
}  // namespace

bool IsTimeTrialScene(const std::string& sceneName) {
  static const std::string kSuffix = "_TimeTrial";
  return sceneName.size() > kSuffix.size() && sceneName.compare(sceneName.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

void AddGhostCar(Scene& s) {
  if (!IsTimeTrialScene(s.name())) return;
  GameObject* holder = s.CreateObject("GhostCar");
  auto* ghost = holder->AddComponent<game::GhostCar>();
  const int cars = static_cast<int>(MakeCarCatalogue()->Cars.size());
  CarLook look = CatalogueLook(game::SelectedCarIndex(game::PrefsStore::Of(s.engine()), cars, s.engine().log()));
  look.paint = Pale(look.paint);
  look.accent = Pale(look.accent);
  // A drawn model only: no collider, body or trigger, so nothing in the race can meet it.
  ghost->model = BuildCarModel(s, look, nullptr);
}

}  // namespace content
