#pragma once
// BonusCard: the short card the game shows where a bonus is on offer (the doubled claim of a won
// race, opening a chest at once). The card sits on its own panel: "Bonus!", a countdown from
// `seconds` and a close button. When the countdown runs out the card hides and grants the bonus;
// the close button hides it at once and the bonus is forfeit. Nothing is sold and nothing is
// shown from outside the game.
//
// The countdown runs on game time: the result and reward screens keep the time scale at 1, and a
// headless run counts it frame by frame like everything else.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class BonusCard : public platform::Component {
 public:
  platform::Ref<platform::Text> countdownText;   // the seconds left
  platform::Ref<platform::Button> closeButton;   // forfeits the bonus
  int seconds = 3;                               // how long the card shows

  // Shows the card (on this component's own object); `grant` runs when the countdown ends,
  // `forfeit` when the player closes it. A card already showing ignores a second Show.
  void Show(std::function<void()> grant, std::function<void()> forfeit = {});
  // The close button.
  void Close();
  bool showing() const;

 protected:
  void Awake() override;

 private:
  platform::Sequence Countdown();
  std::function<void()> grant_;
  std::function<void()> forfeit_;
};

}  // namespace game
