/*
 * Runs an offer to one of two ends. Show stores both callbacks and starts the countdown; then
 * either Countdown runs grant or Close runs forfeit, and each drops the other callback first, so
 * one offer cannot end both ways.
 */
#include "progression/BonusCard.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/MenuFocus.h"

using namespace platform;

namespace game {

void BonusCard::Awake() {
  if (Button* close = closeButton.get()) {
    const Ref<BonusCard> self = this;
    close->onClick.AddListener([self] {
      if (BonusCard* card = self.get()) card->Close();
    });
  }
}

bool BonusCard::showing() const { return gameObject().activeSelf() && IsSequenceRunning("Countdown"); }

void BonusCard::Show(std::function<void()> grant, std::function<void()> forfeit) {
  if (showing()) return;
  grant_ = std::move(grant);
  forfeit_ = std::move(forfeit);
  gameObject().SetActive(true);
  FocusFirstButton(scene(), &gameObject());
  StartSequence("Countdown", Countdown());
}

void BonusCard::Close() {
  if (!gameObject().activeSelf()) return;
  StopSequence("Countdown");
  gameObject().SetActive(false);
  grant_ = nullptr;
  // The callback is moved out before it runs, so it may call Show again without its new callbacks
  // being lost.
  if (auto forfeit = std::exchange(forfeit_, nullptr)) forfeit();
}

Sequence BonusCard::Countdown() {
  // With seconds at 3 the text reads 3, 2, 1, a second each; at zero or below the grant comes at
  // once.
  for (int left = seconds; left > 0; --left) {
    if (Text* t = countdownText.get()) t->text = std::to_string(left);
    co_await WaitForSeconds(1.0);
  }
  // The card goes first, then the bonus: the grant may show the next screen.
  forfeit_ = nullptr;
  auto grant = std::exchange(grant_, nullptr);
  gameObject().SetActive(false);
  if (grant) grant();
}

}  // namespace game
