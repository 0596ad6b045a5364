#pragma once
// Zev_Skid: the skid marks of one car.
//
// A trail (an instance of `ObjTrail`, a TrailRenderer) is laid under each wheel while the car's
// skid sound is audible, so the marks on the floor match what the player hears. The driving model
// mutes and unmutes the skid sound of a human-driven car; for a computer-driven car this component
// unmutes it while its driver reports a hard contact (CarAI.b_Impact, through CarDriver).
//
// Every physics tick, after the driving model:
//   - a skid starts (the sound is audible now and was muted the tick before): a new trail is made
//     under each wheel group, at the floor below the wheel;
//   - each wheel keeps its trail while the sound is audible, its ground ray (from the wheel group,
//     down, `rayDistance` long) hits, and so does the front ray of `Front_Ray` when the car has
//     one; otherwise the trail is let go: it stays where it lies, stops emitting and fades out
//     over its lifetime, then removes itself (the trail template sets autodestruct). A car that
//     is respawning marks nothing.
// A wheel that loses its trail mid-skid marks again only from the next skid.
//
// At most `maxDetachedTrails` let-go trails of this car live at once; beyond that the oldest is
// removed, so a long race of short skids cannot pile up trails faster than they fade.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace game {

class CarController;
class CarDriver;

class Zev_Skid : public platform::Component {
 public:
  bool Auto = true;                // set itself up at start
  float rayDistance = 0.3f;        // ground rays; the car's SpringHeight once set up
  float OffsetYPosition = 0.16f;   // height correction of a new trail
  platform::Ref<platform::AudioSource> carSkidSound;  // the child "a_Skid"
  platform::TemplateRef ObjTrail;                     // one skid trail
  bool lastFrameSkid = false;      // the skid sound was muted in the previous tick
  platform::Ref<platform::GameObject> currentTrail;   // not used
  std::vector<platform::Ref<platform::GameObject>> Grp_Wheels;        // parents of the wheel holders
  std::vector<platform::Ref<platform::GameObject>> listCurrentTrail;  // each wheel's trail, or none
  platform::Ref<CarController> carController;
  platform::Ref<CarDriver> carAI;
  platform::Ref<platform::GameObject> Front_Ray;  // the child "Front_Ray_SlowCar", if any

  // Let-go trails of this car that may live at once.
  std::size_t maxDetachedTrails = 48;

  // Finds the sound, the front ray, the controller, the driver and the wheel groups on the car.
  void SetUp();
  // Let-go trails of this car still in the scene.
  std::size_t detachedTrails();

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void Detach(std::size_t wheel);

  std::vector<platform::Ref<platform::GameObject>> holders_;   // the wheel holder under each group
  std::vector<std::size_t> wheelIndex_;  // the car's wheel (front pair first) of each group
  std::vector<platform::Ref<platform::GameObject>> detached_;  // oldest first
};

}  // namespace game
