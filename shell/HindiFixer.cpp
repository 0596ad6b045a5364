/*
 * Writes the string it is given to the object's Text, if present.
 */
#include "shell/HindiFixer.h"

#include "platform/ui/Text.h"

namespace game {

void HindiFixer::ProvideString(const std::string& value) {
  if (platform::Text* t = GetComponent<platform::Text>()) t->text = value;
}

}  // namespace game
