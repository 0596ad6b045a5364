#pragma once
// HindiFixer: on a text whose string comes from a table binding, ProvideString is where the
// binding hands the string over; it sets the object's Text. The Devanagari shaping (conjuncts,
// the i-matra before its consonant) is HarfBuzz's at draw time (platform/text), so the string
// is passed on unchanged.
#include <string>

#include "platform/core/Component.h"

namespace game {

class HindiFixer : public platform::Component {
 public:
  void ProvideString(const std::string& value);
};

}  // namespace game
