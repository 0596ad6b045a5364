#pragma once
// PowerDemo: the demonstration clips of the power screen's information panel. They are not
// video files: each is a short loop drawn with a few dozen UI rectangles on a small stage (a sky,
// a road with moving lane marks, the player's blue car and a red rival), posed anew each frame
// from the clip's time:
//   "Fireball"     a fire ball flies from the blue car to the red one, which burns and stops
//   "Freeze"       an ice ball flies across and the red car is shut in a block of ice
//   "Nitros"       the nitro flame lights behind the blue car and it bursts ahead of the red one
//   "Slow Down"    a storm cloud with lightning hangs over the red car, which crawls
//   "Bull Power"   a bull charges in and knocks the red car into the air
//   "Horse Power"  a horse gallops past the red car
//   "Tank Power"   a tank fires a shell that bursts on the red car
// The stage's game::PowerUpVideoPlayer keeps the clip's clock (it plays the selected clip and
// stops when the panel closes); the PowerDemo on the same object poses the parts while it plays,
// so a stage out of sight costs nothing. A name without a clip shows the still stage.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "progression/PowerUpVideoPlayer.h"

namespace platform {
class Image;
}

namespace content {

// The clip of power P: its name and loop length (a name without a clip gives length 0).
game::PowerUpClip PowerDemoClip(std::string_view powerName);

class PowerDemo : public platform::Component {
 public:
  platform::Ref<game::PowerUpVideoPlayer> player;
  // The stage's parts, posed by the clips.
  platform::Ref<platform::GameObject> laneMarks;  // its children: the lane marks
  platform::Ref<platform::GameObject> blueCar;
  platform::Ref<platform::GameObject> redCar;
  platform::Ref<platform::Image> redCarBody;
  platform::Ref<platform::Image> shot;            // a ball or a shell
  std::vector<platform::Ref<platform::Image>> fx;  // flames, ice, cloud, sparks
  platform::Ref<platform::GameObject> bull;
  platform::Ref<platform::GameObject> horse;
  platform::Ref<platform::GameObject> tank;
  std::vector<platform::Ref<platform::GameObject>> legs;  // the bull's and the horse's, front to back

  // Poses the stage for clip `name` at `t` seconds into it.
  void Pose(std::string_view name, float t);

 protected:
  void LateUpdate() override;
};

// Builds the stage (440 x 220 canvas units) centred `position` from the centre of `parent`, and
// returns its player.
game::PowerUpVideoPlayer* BuildPowerDemo(platform::Scene& s, platform::Transform* parent, platform::Vector2 position);

}  // namespace content
