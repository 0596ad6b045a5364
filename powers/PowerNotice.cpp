/*
 * Turns a refused power press into a short line of text and takes it away again. Show stores the
 * reason and starts the timer, then Update runs the timer down and has Refresh rewrite the line
 * until Hide clears the reason. The stored reason doubles as the shown flag, so clearing it is
 * what stops Update.
 */
#include "powers/PowerNotice.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace game {

namespace {
// Summed frame times land a hair past a whole second: this much slack keeps 4.0000001 s a 4.
constexpr double kSecondSlack = 1e-4;

void ShowText(Text* t, bool on) {
  if (t && t->gameObject().activeSelf() != on) t->gameObject().SetActive(on);
}
}  // namespace

std::string PowerNotice::Line(PowerBlock why, int secondsLeft) {
  switch (why) {
    case PowerBlock::NotOpenYet: return "powers ready in " + std::to_string(secondsLeft);
    case PowerBlock::Running: return "another power is running";
    case PowerBlock::Respawning: return "wait for the car to be back on the road";
    case PowerBlock::NoneLeft: return "none left";
    case PowerBlock::Finished: return "the race is over";
    case PowerBlock::None:
    case PowerBlock::Silent: break;
  }
  return "";
}

int PowerNotice::SecondsLeft(double opensAt, double now) {
  // With opensAt 5 and now 0.99995 the gap is 4.00005; less the slack it is 3.99995, which rounds
  // up to 4 instead of 5.
  const double left = opensAt - now - kSecondSlack;
  return left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
}

void PowerNotice::Start() {
  // A Show that ran before Start has already set a reason, so its line is kept.
  if (!shown()) ShowText(text.get(), false);
}

void PowerNotice::Show(PowerBlock why, double opensAt) {
  if (why == PowerBlock::None || why == PowerBlock::Silent) return;
  why_ = why;
  opensAt_ = opensAt;
  left_ = showTime;
  Refresh();
}

void PowerNotice::Hide() {
  why_ = PowerBlock::None;
  left_ = 0.0f;
  ShowText(text.get(), false);
}

void PowerNotice::Refresh() {
  Text* t = text.get();
  if (!t) return;
  int seconds = 0;
  if (why_ == PowerBlock::NotOpenYet) {
    seconds = SecondsLeft(opensAt_, time().time());
    if (seconds <= 0) {
      Hide();
      return;
    }
  }
  std::string line = Line(why_, seconds);
  if (t->text != line) t->text = std::move(line);
  ShowText(t, true);
}

void PowerNotice::Update() {
  if (!shown()) return;
  left_ -= time().unscaledDeltaTime();
  if (left_ <= 0.0f) {
    Hide();
    return;
  }
  Refresh();
}

}  // namespace game
