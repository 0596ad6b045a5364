/*
 * Rebinds player 1's controls by taking a row through a capture, a swap question if needed, and a
 * write to the preferences store. Capture opens a row, Update waits for a fitting press and passes
 * its name to Bind, and Bind either writes it or opens the question that AnswerSwap closes.
 * capturing_ and asked_ each hold a row index or -1 and are not set together: Capture refuses
 * while a question is open, and Update ends the capture before it calls Bind. ShowBindings redraws
 * the rows from the store after each change.
 */
#include "shell/KeyRebinding.h"

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/StandaloneInputModule.h"
#include "race/Game_Manager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

namespace {
std::string Word(std::string_view key) { return LocalizationManager::LocalizeWord("Power Menu", key); }
}  // namespace

// A row's position is its identity: the same index selects its text in bindingTexts and is the
// argument of Capture. Rows 0 to 4 are the keyboard's and 5 to 7 the pad's, so Capture(5) rebinds
// the pad's Respawn.
const std::array<KeyRebinding::Choice, KeyRebinding::kChoiceCount>& KeyRebinding::Choices() {
  static const std::array<Choice, kChoiceCount> choices = {{{"Desktop", "Left"},
                                                            {"Desktop", "Right"},
                                                            {"Desktop", "Acceleration"},
                                                            {"Desktop", "Break"},
                                                            {"Desktop", "Respawn"},
                                                            {"Pad", "Respawn"},
                                                            {"Pad", "Back"},
                                                            {"Pad", "Pause"}}};
  return choices;
}

std::string_view KeyRebinding::ActionLabel(std::string_view action) { return action == "Break" ? "Brake" : action; }

void KeyRebinding::OnEnable() {
  // A race manager writes the defaults when the race starts; the hub's screen may come first.
  PrefsStore& prefs = PrefsStore::Of(engine());
  // One binding stands for the whole set: when Left has no entry, all the defaults are written.
  if (!prefs.HasKey(keys::Binding(1, "Desktop", "Left"))) Reset();
  ShowBindings();
}

void KeyRebinding::OnDisable() {
  CancelCapture();
  // Closing the page counts as a no, so an unanswered swap writes nothing.
  if (asking()) AnswerSwap(false);
}

std::string KeyRebinding::BindingOf(const Choice& c) const {
  return PrefsStore::Of(engine()).GetString(keys::Binding(1, c.device, c.action));
}

void KeyRebinding::ShowBindings() {
  for (int i = 0; i < kChoiceCount; ++i)
    if (Text* t = bindingTexts[static_cast<std::size_t>(i)].get()) {
      const std::string b = BindingOf(Choices()[static_cast<std::size_t>(i)]);
      t->text = i == capturing_ ? "..." : (b.empty() ? "-" : b);
    }
  if (Text* t = promptText.get())
    t->text = capturing() ? Word(std::string_view(Choices()[static_cast<std::size_t>(capturing_)].device) == "Pad" ? "Press a pad button"
                                                                                                             : "Press a key") +
                                " (" + Word("Escape cancels") + ")"
                          : std::string();
}

void KeyRebinding::SetNavigation(bool on) {
  StandaloneInputModule* module = scene().FindObjectOfType<StandaloneInputModule>();
  if (!module) return;
  // navigationOff_ records that the module was switched off here, so a module that something else
  // had disabled is not switched on when the capture ends.
  if (!on && module->enabled()) {
    module->SetEnabled(false);
    navigationOff_ = true;
  } else if (on && navigationOff_) {
    module->SetEnabled(true);
    navigationOff_ = false;
  }
}

void KeyRebinding::Capture(int choice) {
  // A capture may move straight from one row to another, but not start over an open question,
  // whose row and key are still needed.
  if (choice < 0 || choice >= kChoiceCount || asking()) return;
  capturing_ = choice;
  captureFrame_ = time().frameCount();
  SetNavigation(false);
  ShowBindings();
}

void KeyRebinding::CancelCapture() {
  if (!capturing()) return;
  capturing_ = -1;
  SetNavigation(true);
  ShowBindings();
}

bool KeyRebinding::Fits(const Choice& c, KeyCode code) {
  const std::string_view name = KeyCodeName(code);
  // Only names that start with "Joystick1Button" fit a pad row, so a press reported under another
  // pad's name is passed over.
  if (std::string_view(c.device) == "Pad") return name.rfind("Joystick1Button", 0) == 0;
  return code != KeyCode::None && code != KeyCode::Escape && name.rfind("Joystick", 0) != 0 && name.rfind("Mouse", 0) != 0;
}

void KeyRebinding::Update() {
  if (!capturing() || time().frameCount() == captureFrame_) return;
  if (input().GetKeyDown(KeyCode::Escape)) {
    // The frame is noted before the capture closes, so HoldsKeys and Back can still claim this
    // Escape later in the same frame.
    cancelFrame_ = time().frameCount();
    return CancelCapture();
  }
  const Choice& c = Choices()[static_cast<std::size_t>(capturing_)];
  for (KeyCode code : AllKeyCodes()) {
    if (!Fits(c, code) || !input().GetKeyDown(code)) continue;
    // The row is copied and the capture closed before Bind runs, because Bind may open the
    // question and its redraw would otherwise still show "..." for this row.
    const int choice = capturing_;
    capturing_ = -1;
    SetNavigation(true);
    Bind(choice, std::string(KeyCodeName(code)));
    return;
  }
}

void KeyRebinding::Bind(int choice, const std::string& name) {
  const Choice& c = Choices()[static_cast<std::size_t>(choice)];
  PrefsStore& prefs = PrefsStore::Of(engine());
  for (std::string_view action : keys::BindingActions) {
    // The row's own action is skipped, so pressing the key it already has just writes it again
    // instead of asking about a swap with itself.
    if (action == c.action || prefs.GetString(keys::Binding(1, c.device, action)) != name) continue;
    asked_ = choice;
    askedKey_ = name;
    askedOwner_ = std::string(action);
    if (Text* t = askText.get())
      t->text = name + " \u2192 " + Word(ActionLabel(action)) + "\n" + LocalizationManager::LocalizeWord("Long Sentence", "This key is already used. Swap?");
    if (GameObject* panel = askPanel.get()) panel->SetActive(true);
    ShowBindings();
    return;
  }
  prefs.SetString(keys::Binding(1, c.device, c.action), name);
  ShowBindings();
}

void KeyRebinding::AnswerSwap(bool yes) {
  if (!asking()) return;
  const Choice& c = Choices()[static_cast<std::size_t>(asked_)];
  if (yes) {
    PrefsStore& prefs = PrefsStore::Of(engine());
    // The row's present key is read before either write, since the second write replaces it. With
    // Left on A and Right on D, pressing D for Left and answering yes gives Right A and Left D. If
    // the row was unbound, the other action becomes unbound.
    const std::string mine = prefs.GetString(keys::Binding(1, c.device, c.action));
    auto tx = prefs.Begin();
    prefs.SetString(keys::Binding(1, c.device, askedOwner_), mine);
    prefs.SetString(keys::Binding(1, c.device, c.action), askedKey_);
    tx.Commit();
  }
  asked_ = -1;
  if (GameObject* panel = askPanel.get()) panel->SetActive(false);
  ShowBindings();
}

void KeyRebinding::Reset() {
  CancelCapture();
  // The question is closed before the defaults are written, so a late yes cannot put the old swap
  // on top of them.
  if (asking()) AnswerSwap(false);
  PrefsStore& prefs = PrefsStore::Of(engine());
  auto tx = prefs.Begin();
  for (std::string_view device : keys::BindingDevices)
    for (std::string_view action : keys::BindingActions)
      prefs.SetString(keys::Binding(1, device, action), Game_Manager::DefaultBinding(1, device, action));
  tx.Commit();
  ShowBindings();
}

bool KeyRebinding::HoldsKeys() const {
  // A cancelFrame_ of 0 means no Escape has cancelled a capture yet, so it must not match a frame
  // count of 0.
  return capturing() || asking() || (cancelFrame_ != 0 && cancelFrame_ == time().frameCount());
}

bool KeyRebinding::Back() {
  // This frame's Escape has already cancelled a capture here: it goes no further.
  if (cancelFrame_ == time().frameCount() && cancelFrame_ != 0) return true;
  if (asking()) {
    AnswerSwap(false);
    return true;
  }
  if (capturing()) {
    CancelCapture();
    return true;
  }
  return false;
}

}  // namespace game
