#pragma once
// OtherAnalytics: the hub's reports that are not about a race (progression/AnalyticsRecorder.h
// says where they go). One per hub (Instance).
//   SendCarUnlockData(i)  reports the unlock of catalogue car i when it is one the reports name
//                         (43 "Tractor", 50 "Police SUV", 54 "Road Killer", 67 "Max D",
//                         79 "Mclaren M4", 85 "Limo", 88 "Johnwick Car", 89 "Invisible Car",
//                         90 "Phantom", 114 "Helicopter - 007", 115 "Helicopter - CB"); -1 reports
//                         all eleven, helicopters first; any other index reports nothing.
//   CarUnlocked(name)     the event car_unlocked {car_name: name}.
//   IAPAdClick(adID)      the event offer_click {ad_name: adID}; the log says whether it was
//                         recorded (and the sender says what it sent) or why not.
//   ShareButtonClick()    reports nothing.
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class OtherAnalytics : public platform::Component {
 public:
  static platform::Ref<OtherAnalytics> Instance;

  struct NamedCar {
    int index;
    std::string_view name;
  };
  // The cars the reports name, in the order SendCarUnlockData(-1) reports them.
  static std::span<const NamedCar> NamedCars();

  void SendCarUnlockData(int carIndex);
  void CarUnlocked(const std::string& name);
  void IAPAdClick(const std::string& adID);
  void ShareButtonClick() {}

 protected:
  void Awake() override;
};

}  // namespace game
