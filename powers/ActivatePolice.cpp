/*
 * Decides at scene start whether the police come unasked, and runs the squad's arrival and
 * departure. Start records the cars' positions, then reads and advances the saved cycle, possibly
 * setting a timer. That timer and the manual call both end in ActivatePoliceCars, which shows the
 * banner, sends the cars out and sets the timer that releases them.
 */
#include "powers/ActivatePolice.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "powers/PoliceCar.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/SavedIndex.h"

using namespace platform;

namespace game {

void ActivatePolice::Start() {
  initialPosition.clear();
  // A missing car still gets an entry, so that indexes match policeCars.
  for (const Ref<GameObject>& car : policeCars)
    initialPosition.push_back(car ? car->transform().position() : Vector3(0.0f));
  ScheduleRandomPolice();
}

void ActivatePolice::ScheduleRandomPolice() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  // A count outside the cycle (a damaged save) would hold the police back for ever, or bring them
  // every race: it starts a new cycle instead.
  const int n = ReadInRange(prefs, keys::PoliceCount, keys::PoliceCountDefault, 0, kCycleRaces, &log());
  const int called = ReadInRange(prefs, keys::PoliceCalled, keys::PoliceCalledDefault, 0, 1, &log());
  auto schedule = [this] {
    isPoliceCalled = true;
    Invoke("CallThePolice", static_cast<float>(random().Range(30, 60)), [this] { CallThePolice(); });
  };
  // Counts 0 to 4 draw at 1 in 5 until a draw succeeds; about 33% of cycles (0.8 to the fifth)
  // reach count 5 without one, and that race schedules the squad outright.
  if (n < kCycleRaces) {
    if (called == 0 && random().Range(0, kDrawRange) == 1) {
      schedule();
      prefs.SetInt("PoliceCalled", 1);
    }
    prefs.SetInt("PoliceCount", n + 1);
    return;
  }
  if (called == 0) {
    schedule();
    log().Debug("PoliceCalled in last try");
  }
  prefs.SetInt("PoliceCount", 0);
  prefs.SetInt("PoliceCalled", 0);
}

void ActivatePolice::CallThePolice() {
  // A manual call clears the flag, so a timer still pending from the draw then does nothing.
  if (!isPoliceCalled) return;
  ActivatePoliceCars();
  isPoliceCalled = false;
}

void ActivatePolice::ManuallyCallPolice() {
  isPoliceCalled = true;
  isManuallyCalled = true;
  ActivatePoliceCars();
  isPoliceCalled = false;
}

void ActivatePolice::ActivatePoliceCars() {
  if (GameObject* banner = policeCanvas.get()) banner->SetActive(true);
  for (std::size_t i = 0; i < policeCars.size(); ++i) {
    GameObject* obj = policeCars[i].get();
    if (!obj) continue;
    obj->SetActive(true);
    // Falls back to the car's current position when no start position was recorded for its index.
    if (PoliceCar* police = obj->GetComponent<PoliceCar>())
      police->ActivateCars(isManuallyCalled, i < initialPosition.size() ? initialPosition[i] : obj->transform().position());
  }
  // A second call while the squad is out keeps it for the full time from this call.
  CancelInvoke("DeactivePoliceCars");
  Invoke("DeactivePoliceCars", kSquadTime, [this] { DeactivePoliceCars(); });
}

void ActivatePolice::DeactivePoliceCars() {
  if (GameObject* banner = policeCanvas.get()) banner->SetActive(false);
  for (const Ref<GameObject>& car : policeCars) {
    GameObject* obj = car.get();
    if (!obj || !obj->activeInHierarchy()) continue;
    if (PoliceCar* police = obj->GetComponent<PoliceCar>()) police->ReleaseCar();
  }
}

}  // namespace game
