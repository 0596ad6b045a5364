#pragma once
// ExtraStringConverter: a text bound to a table entry. It shows `extraString` (a prefix that is
// not translated, such as a number or a mark) followed by the entry `acutalString` of `Table` in
// the selected language, and shows it again whenever the language changes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/ui/Text.h"

namespace game {

class ExtraStringConverter : public platform::Component {
 public:
  std::string Table = "Power Menu";
  std::string acutalString;  // the entry's key (its English text)
  std::string extraString;   // shown before the entry, as it is
  platform::Ref<platform::Text> mainText;  // the text shown in; the object's own Text when unset

  // Shows the entry in the selected language now.
  void Refresh();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Signal<int>::ListenerId listener_ = 0;
};

}  // namespace game
