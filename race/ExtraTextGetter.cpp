/*
 * Holds the one shared reference that Awake points at its component.
 */
#include "race/ExtraTextGetter.h"

namespace game {

platform::Ref<ExtraTextGetter> ExtraTextGetter::Instance;

}  // namespace game
