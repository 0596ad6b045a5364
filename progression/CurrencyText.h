#pragma once
// CurrencyText: a label in the hub that shows one balance, gold or diamonds, refreshed every
// physics tick from the hub (MainMenuHandler) and formatted like "2,500".
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class CurrencyText : public platform::Component {
 public:
  bool isDiamondText = false;  // true shows diamonds, false gold
  platform::Ref<platform::Text> textField;  // taken from the label's own object when it starts

 protected:
  void Start() override;
  void FixedUpdate() override;
};

// A balance as the labels show it: digits grouped by three with "," and at least two digits
// (2500 -> "2,500", 5 -> "05", 0 -> "00", -1234 -> "-1,234"), the same in every language.
std::string FormatCurrency(long long value);

}  // namespace game
