#pragma once
// KeyRebinding: the settings screen's controls page, where player 1 rebinds the keyboard keys
// that drive ("PP_1_Desktop_<action>") and the pad buttons of the race ("PP_1_Pad_<action>"),
// in the preferences store. Bindings are race values (saves/RaceValues.h): a recording carries
// the ones it was played with, so rebinding never changes how a recording replays.
//
// How it works. Capture(k) waits for the next press (from the frame after, so the Enter that
// chose the row is not taken for it): a keyboard key for a keyboard row, a button of the first
// pad for a pad row. While it waits the screen's keyboard navigation is off, so the arrows and
// Enter can be bound too; Escape cancels (it is the game's back key and is never bound). A key
// already bound to another action of the same device asks first (`askPanel`: "<key> -> <action>",
// then "This key is already used. Swap?"): yes swaps the two bindings, no keeps both as they were. Reset writes every
// row's built-in binding, the race manager's own (Game_Manager::DefaultBinding). The screen shows
// each row's binding by its key's name; an unbound row shows "-".
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Text.h"

namespace game {

class KeyRebinding : public platform::Component {
 public:
  struct Choice {
    const char* device;  // "Desktop" or "Pad"
    const char* action;  // one of keys::BindingActions
  };
  static constexpr int kChoiceCount = 8;
  // The words an action is shown by ("Break", the saved name, reads "Brake").
  static std::string_view ActionLabel(std::string_view action);
  // The rows: the keyboard's five driving keys, then the pad's three buttons.
  static const std::array<Choice, kChoiceCount>& Choices();

  std::array<platform::Ref<platform::Text>, kChoiceCount> bindingTexts;
  platform::Ref<platform::Text> promptText;
  platform::Ref<platform::GameObject> askPanel;
  platform::Ref<platform::Text> askText;

  void Capture(int choice);
  void CancelCapture();
  // Yes swaps the two bindings the question names; no keeps both.
  void AnswerSwap(bool yes);
  void Reset();
  // Escape's way out of a capture or a question: true when there was one.
  bool Back();

  bool capturing() const { return capturing_ >= 0; }
  bool asking() const { return asked_ >= 0; }
  // True while the keys belong to the rebinding: a capture or a swap question is open, or this
  // frame's Escape has just cancelled one (so nothing else takes that Escape too).
  bool HoldsKeys() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::string BindingOf(const Choice& c) const;
  void Bind(int choice, const std::string& name);
  void ShowBindings();
  void SetNavigation(bool on);
  static bool Fits(const Choice& c, platform::KeyCode code);

  int capturing_ = -1;
  std::uint64_t captureFrame_ = 0;
  std::uint64_t cancelFrame_ = 0;
  bool navigationOff_ = false;
  // The question: the row, the key pressed for it and the action that has the key now.
  int asked_ = -1;
  std::string askedKey_;
  std::string askedOwner_;
};

}  // namespace game
