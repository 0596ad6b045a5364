#pragma once
// GarageScreen: the hub's garage ("Canvas_Cars", game::CarSelectionHandler) and the display
// models of the turntable.
//
//   Canvas_Cars          the open floor round the car (a press there turns the table), the
//                        previous / next car arrows beside the car, Select or the buy buttons
//                        under it, the car's panel on the left (type badge between the previous /
//                        next type buttons, name, type, caption, rating stars, five stat bars,
//                        the ownership line), Back, the balances, the refusal line and the
//                        new-car banner
//   Canvas_FreeGold      the offer of the bonus card for gold, over the garage
//   Canvas_GarageBonus   the bonus card itself
//   Car Selection Camera the garage's view: the car to the right of the panel
//
// Display models. Every catalogue entry has one inactive holder under the turntable's seat,
// "Showroom_Model_<i>", with a ShowroomModel that builds the car's drawn parts the first time the
// holder is shown and keeps them: the hub builds the player's car at load and the garage one car
// per car browsed to, never the whole catalogue at once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/ui/Tweens.h"

namespace game {
class MainMenuHandler;
}

namespace content {

// The display model of catalogue entry `catalogueIndex`'s car under `parent`, standing on the
// parent's y = 0: the drawn parts its race car has (its propellers and rotors turning), without
// physics, driver or sounds. Nothing for an index outside the catalogue.
void BuildShowroomModel(platform::Scene& scene, int catalogueIndex, platform::Transform* parent);

// Builds its object's display model the first time the object is shown.
class ShowroomModel : public platform::Component {
 public:
  int catalogueIndex = 0;
  bool built() const { return built_; }

 protected:
  void OnEnable() override;

 private:
  bool built_ = false;
};

// Lays its shown children out in a row centred on itself, `gap` apart (the garage's Select or buy
// buttons under the car, however many the car offers).
class CentredRow : public platform::Component {
 public:
  float gap = 20.0f;  // canvas units between two buttons

 protected:
  void LateUpdate() override;
};

// The turntable of the hub and what stands on it.
struct Showroom {
  platform::GameObject* table = nullptr;  // turns (game::RotationHandler); the drag turns it too
  platform::GameObject* seat = nullptr;   // holds the display models
  std::vector<platform::GameObject*> models;  // one holder per catalogue entry, in order
};

// One inactive model holder per catalogue entry under `seat`, in order, and `shown` among them
// active (none for an index outside the catalogue).
std::vector<platform::GameObject*> BuildDisplayModels(platform::Scene& scene, platform::Transform* seat, int shown);

// Builds the garage into the hub: its screens, its camera, and the CarSelectionHandler wired to
// the hub's `carCanvas`, `carSelectionCamera` and `carSelectionHandler`.
void BuildGarageScreen(platform::Scene& scene, game::MainMenuHandler* hub, platform::Tweens* tweens, const Showroom& showroom);

}  // namespace content
