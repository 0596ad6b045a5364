#pragma once
// LocalizeStringCustom: a check of the language tables for the developer keys (--dev): F looks
// up the entry "opens" of the table "New Table" and logs its text in the selected language, or
// "NO WORD" when the language has no such entry.
#include "platform/core/Component.h"

namespace game {

class LocalizeStringCustom : public platform::Component {
 protected:
  void Update() override;
};

}  // namespace game
