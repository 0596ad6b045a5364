#pragma once
// NewItemIndication: the badge on the garage and power buttons that counts what was granted and
// not yet looked at. It shows the save store's counter `itemName` ("CarAlarm" or "PowerAlarm")
// each time it becomes active; the button that opens the screen clears the counter.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class NewItemIndication : public platform::Component {
 public:
  std::string itemName;                       // "CarAlarm" or "PowerAlarm"
  platform::Ref<platform::GameObject> alarmObj;  // the badge
  platform::Ref<platform::Text> countText;       // its number
  int itemUnlocked = 0;                       // the counter as last read

  // Reads the counter (default 0): 0 or less hides the badge, more shows it with the number.
  void CheckItemUnlocked();
  // Clears the counter and hides the badge.
  void ResetItemUnlocked();

 protected:
  void OnEnable() override;
};

}  // namespace game
