#include "powers/PowerPickUp.h"

namespace game {

void PowerPickUp::Start() {}
void PowerPickUp::OnTriggerEnter(platform::GameObject&) {}

}  // namespace game
