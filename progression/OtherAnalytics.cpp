/*
 * Turns events of the hub into named analytics reports, each handed to RecordAnalytics with one
 * text field. Unlocks pass through a fixed table of cars, so an index outside it sends nothing,
 * while offer clicks also leave a debug line telling how the report fared.
 */
#include "progression/OtherAnalytics.h"

#include "platform/core/Engine.h"
#include "platform/files/Quote.h"
#include "platform/log/Log.h"
#include "progression/AnalyticsRecorder.h"

using namespace platform;

namespace game {

platform::Ref<OtherAnalytics> OtherAnalytics::Instance;

void OtherAnalytics::Awake() { Instance = this; }

std::span<const OtherAnalytics::NamedCar> OtherAnalytics::NamedCars() {
  static constexpr NamedCar kCars[] = {
      {115, "Helicopter - CB"}, {114, "Helicopter - 007"}, {90, "Phantom"},    {88, "Johnwick Car"},
      {89, "Invisible Car"},    {43, "Tractor"},           {50, "Police SUV"}, {54, "Road Killer"},
      {67, "Max D"},            {79, "Mclaren M4"},        {85, "Limo"},
  };
  return kCars;
}

void OtherAnalytics::SendCarUnlockData(int carIndex) {
  for (const NamedCar& car : NamedCars())
    if (carIndex == -1 || car.index == carIndex) CarUnlocked(std::string(car.name));
}

void OtherAnalytics::CarUnlocked(const std::string& name) {
  RecordAnalytics(engine(), "car_unlocked", {{"car_name", name}});
}

void OtherAnalytics::IAPAdClick(const std::string& adID) {
  const bool written = RecordAnalytics(engine(), "offer_click", {{"ad_name", adID}});
  // The recorder is looked up after the report so that a missing file can be told from a failed
  // write: `written` counts only when a recorder exists.
  if (!AnalyticsRecorder::Of(engine()))
    log().Debug("Analytics: offer click " + QuoteValue(adID) + " reported to the event stream only (no analytics file)");
  else if (written)
    log().Debug("Analytics: offer click " + QuoteValue(adID) + " recorded");
  else
    log().Debug("Analytics: offer click " + QuoteValue(adID) + " not recorded");
}

}  // namespace game
