/*
 * Builds a balance's text backwards, lowest digit first, then reverses it; the label takes its
 * text from the hub's totals and stays as it was while there is no hub.
 */
#include "progression/CurrencyText.h"

#include <algorithm>

#include "progression/MainMenuHandler.h"

using namespace platform;

namespace game {

std::string FormatCurrency(long long value) {
  // The magnitude as unsigned, so the most negative value has one too.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  // Pads before the reverse: 5 is held as "50" and comes out as "05".
  if (digits.size() < 2) digits.push_back('0');
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // For 2500 the digits are held as "0052"; the comma goes in at i = 3, giving "005,2", which
    // reverses to "2,500".
    if (i > 0 && i % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  if (value < 0) out.push_back('-');
  std::reverse(out.begin(), out.end());
  return out;
}

void CurrencyText::Start() {
  if (Text* own = GetComponent<Text>()) textField = own;
}

void CurrencyText::FixedUpdate() {
  MainMenuHandler* hub = MainMenuHandler::Instance.get();
  Text* label = textField.get();
  if (!hub || !label) return;
  label->text = FormatCurrency(isDiamondText ? hub->totalDiamondCoins : hub->totalGoldCoins);
}

}  // namespace game
