#pragma once
// PowerNotice: the line over the quick power button that says why a press of a power key or
// button did nothing: the powers have not opened yet (with the seconds left), another power is
// running, the car is being put back on the road, none of that kind is left, or the player has
// finished.
//
// How it works: the race's power controls call Show with the reason when they refuse a press.
// The line shows for `showTime` seconds of real time, so the open wheel's slow motion does not
// stretch it; a new reason replaces the one shown and starts the time again. The countdown
// before the powers open is worked out again every frame from the game time they open at, so
// it counts down while it shows, and the line goes as soon as they open.
//
// The component sits on an element that stays active; `text` is on a child of it, whose object
// is shown and hidden. Without a text nothing shows. Presentation only: the race reads nothing
// back and the event stream hears nothing of it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace game {

// Why a power press does nothing, in the order the power controls ask.
enum class PowerBlock {
  None,        // nothing stands in the way
  Silent,      // the race is paused or held: the pause says it all, the notice says nothing
  NotOpenYet,  // the powers open a few seconds after the race scene loads
  Finished,    // the player's car has finished (or the whole race is over)
  Respawning,  // the player's car is being put back on the road
  NoneLeft,    // none of that kind left
  Running,     // another timed power is running
};

class PowerNotice : public platform::Component {
 public:
  platform::Ref<platform::Text> text;
  // Real seconds a notice shows: long enough to read six short words, gone before the next
  // deliberate press.
  float showTime = 1.5f;

  // Shows the line for `why` (None and Silent show nothing and leave the line as it is). For
  // NotOpenYet, `opensAt` is the game time (Time::time) the powers open at.
  void Show(PowerBlock why, double opensAt = 0.0);
  void Hide();
  bool shown() const { return why_ != PowerBlock::None; }
  PowerBlock why() const { return why_; }

  // The line for a reason; `secondsLeft` is used by NotOpenYet only.
  static std::string Line(PowerBlock why, int secondsLeft);
  // The whole seconds left until `opensAt`, rounded up (a hair over a whole second counts as
  // that second, so summed frame times do not show one too many).
  static int SecondsLeft(double opensAt, double now);

 protected:
  void Start() override;
  void Update() override;

 private:
  // Writes the line for the reason shown now; hides it once the powers have opened.
  void Refresh();
  PowerBlock why_ = PowerBlock::None;
  double opensAt_ = 0.0;
  float left_ = 0.0f;  // real seconds the line still shows
};

}  // namespace game
