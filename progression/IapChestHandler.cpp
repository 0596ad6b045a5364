/*
 * Draws what a chest holds, pays it out at once and then plays it back on a panel, one tap at a
 * time. BuyChest keeps the contents, credits them through the ledger and schedules OpenHandOut;
 * from there GetReward and ShowStep read the kept contents and credit nothing. The lucky car chest
 * takes a similar path through OpenLuckyCarChest and GetCarReward. Both panels share rewardCount:
 * it climbs from 0 as a step index on the chest panel and falls to 0 as a one-based position on
 * the car panel. Each panel has its own IapFocus, so each remembers its own covered button.
 */
#include "progression/IapChestHandler.h"

#include <numeric>
#include <utility>

#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/IapSuccessCanvas.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

namespace {

// The steps of a hand-out, in order.
enum class Step { Gold, Diamonds, Power, Car, End };
// rewardCount indexes these tables directly, so their order is the order of the taps. ShowStep
// takes their lengths from std::size, so no separate count has to be kept in step.
constexpr Step kLuckySteps[] = {Step::Gold, Step::Power, Step::Car, Step::End};
constexpr Step kEpicSteps[] = {Step::Gold, Step::Diamonds, Step::Power, Step::Car, Step::End};

// Both ends are included: Span(8, 30) gives the 23 numbers 8 to 30. A last below first - 1 would
// turn the size negative and the cast would make it huge.
std::vector<int> Span(int first, int last) {
  std::vector<int> v(static_cast<std::size_t>(last - first + 1));
  std::iota(v.begin(), v.end(), first);
  return v;
}

// The comma is put before a number once out has text, so the first gets none and an empty list
// gives an empty string.
std::string CarList(const std::vector<int>& cars) {
  std::string out;
  for (int c : cars) out += (out.empty() ? "" : ",") + std::to_string(c);
  return out;
}

// A reference without an object counts as hidden, so a tap does nothing when its panel is not set.
bool Shown(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->activeSelf();
}

// Hidden and shown again, so that its appearing replays.
void Replay(GameObject* o) {
  if (!o) return;
  o->SetActive(false);
  o->SetActive(true);
}

void PlayReward() {
  if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(sm->rewardSound);
}

}  // namespace

IapChestHandler::IapChestHandler() {
  luckyCarIndexs = Span(8, 30);
  epicCarIndexes = Span(8, 35);
  // None of these lies in 8 to 35 and none repeats. Each pool should list a car once: a repeat
  // would raise its odds and could let OpenLuckyCarChest draw it twice.
  for (int c : {38, 39, 40, 44, 45, 48, 52, 53, 91, 92, 93, 94, 95}) epicCarIndexes.push_back(c);
  // Copied once the extras are in, so the car chest's pool is the whole epic pool plus the numbers
  // below. Later changes to epicCarIndexes do not reach this copy.
  carChestIndexes = epicCarIndexes;
  for (int c : {58, 59, 60, 81, 72, 67}) carChestIndexes.push_back(c);
}

namespace {
std::string Store(std::string_view key) { return LocalizationManager::LocalizeWord("Store_Menu", key); }
// A reward line whose text carries a 3 where its amount goes ("+gold 3").
std::string WithAmount(const std::string& text, int amount) {
  return LocalizationManager::PutNumber(text, '3', std::to_string(amount));
}
}  // namespace

std::string IapChestHandler::PowerText(int powerIndex) {
  // Keeps powerIndex - 1 within 0 to 9; power 10 reads the last entry, texts[9].
  if (powerIndex < 1 || powerIndex > 10) return {};
  const std::string texts[10] = {Store("+1 Fireball"),   Store("+1 Freezeball"),  Store("+1 Nitros"),
                                 Store("+1 Slowdown"),  Store("+1 Bull Power"),  Store("+1 Horse Power"),
                                 Store("+1 Tank Power"), Store("+1 Call Police"), Store("+1 Call Kid"),
                                 Store("+1 Call JohnWick")};
  return texts[powerIndex - 1];
}

// ---- Contents ---------------------------------------------------------------------------------

std::vector<int> IapChestHandler::LockedCars(const std::vector<int>& pool) const {
  const PrefsStore& prefs = PrefsStore::Of(engine());
  std::vector<int> locked;
  // A stored 0 means the car is still locked, and a car with nothing stored counts as
  // keys::CarLockedDefault. The pool's order is kept.
  for (int c : pool)
    if (prefs.GetInt(keys::CarLocked(c), keys::CarLockedDefault) == 0) locked.push_back(c);
  return locked;
}

int IapChestHandler::DrawLockedCar(const std::vector<int>& pool) {
  const std::vector<int> locked = LockedCars(pool);
  // Leaves before the draw, since an empty list has nothing to index. Callers test for car >= 0,
  // so -1 leaves carValue empty.
  if (locked.empty()) return -1;
  return locked[static_cast<std::size_t>(random().Range(0, static_cast<int>(locked.size())))];
}

ChestInfo IapChestHandler::RollLuckyChest() {
  ChestInfo c;
  c.achievedTime = LocalClock::Of(engine()).Now();
  c.isChestOpened = true;
  // Integer division drops the remainder: a draw of 457 becomes 45 * 10 = 450, and the highest
  // draw, 999, becomes 990.
  c.goldCoins = random().Range(100, 1000) / 10 * 10;
  c.powerValue = random().Range(1, 8);
  if (const int car = DrawLockedCar(luckyCarIndexs); car >= 0) c.carValue.push_back(car);
  return c;
}

ChestInfo IapChestHandler::RollEpicChest() {
  ChestInfo c;
  c.achievedTime = LocalClock::Of(engine()).Now();
  c.isChestOpened = true;
  c.goldCoins = random().Range(1000, 10000) / 100 * 100;
  // Draws 1 to 4 fall to 0 while each of 5, 10, 15, 20 and 25 is reached by five draws, so no
  // diamonds comes up 4 times in 29. ShowStep then passes over the step.
  c.diamondCoins = random().Range(1, 30) / 5 * 5;
  c.powerValue = random().Range(1, 11);
  if (const int car = DrawLockedCar(epicCarIndexes); car >= 0) c.carValue.push_back(car);
  return c;
}

// ---- The chests bought ------------------------------------------------------------------------

void IapChestHandler::BuyChest(bool lucky, int diamondsSpent, const ChestInfo& contents) {
  (lucky ? luckyChest : epicChest) = contents;
  // Negative amounts and powers outside 1 to 10 become 0 here, for the pay-out and the events
  // alike. ShowStep applies the same limits to the kept contents, so what it shows agrees with
  // what was paid.
  const int gold = contents.goldCoins > 0 ? contents.goldCoins : 0;
  const int diamonds = contents.diamondCoins > 0 ? contents.diamondCoins : 0;
  const int power = contents.powerValue >= 1 && contents.powerValue <= 10 ? contents.powerValue : 0;
  Payout p;
  p.gold = gold;
  // The price and the diamonds won go in as one net figure, which may be negative: 30 spent on a
  // chest holding 25 gives -5. The purchase event reports the two apart.
  p.diamonds = diamonds - diamondsSpent;
  p.power = power;
  p.cars = contents.carValue;
  ledger::Credit(engine(), p);
  events().Emit("purchase", {{"item", std::string(lucky ? "LuckyChest" : "EpicChest")},
                             {"diamonds_spent", std::int64_t{diamondsSpent}},
                             {"gold", std::int64_t{gold}},
                             {"diamonds", std::int64_t{diamonds}}});
  events().Emit("chest", {{"kind", std::string(lucky ? "lucky" : "epic")},
                          {"gold", std::int64_t{gold}},
                          {"diamonds", std::int64_t{diamonds}},
                          {"power", std::int64_t{power}},
                          {"cars", CarList(contents.carValue)}});
  // A chest bought while another waits for its hand-out replaces it: both were paid.
  CancelInvoke("HandOut");
  // The delayed call holds a Ref rather than a bare pointer and tests it when it runs, because the
  // handler may be gone by then.
  const Ref<IapChestHandler> self = this;
  Invoke("HandOut", handOutDelay, [self, lucky] {
    if (IapChestHandler* h = self.get()) lucky ? h->LuckyChest() : h->EpicChest();
  });
}

void IapChestHandler::LuckyChest() { OpenHandOut(true); }
void IapChestHandler::EpicChest() { OpenHandOut(false); }

void IapChestHandler::OpenHandOut(bool lucky) {
  isLuckyChest = lucky;
  rewardCount = 0;
  // Closed before the chest panel opens. Its Close gives the focus back, so focus_ then remembers
  // a button from under both panels and not one on the confirmation.
  if (IapSuccessCanvas* success = successCanvas.get()) success->Close();
  if (Text* t = chestNameText.get()) t->text = LocalizationManager::LocalizeWord("Store_Menu", lucky ? "Lucky Chest" : "Epic Chest");
  if (!mainCanvas) return;
  // Clears what the last hand-out left. Without this, a first step worth nothing would open the
  // panel on an old reward. With no picture and no text, ShowPicture also stays silent.
  ShowPicture(nullptr, std::string());
  focus_.Open(scene(), mainCanvas.get());
  ShowStep();
}

void IapChestHandler::GetReward() {
  // A tap that arrives while the panel is hidden must not move the step count.
  if (!Shown(mainCanvas)) return;
  ++rewardCount;
  ShowStep();
}

// Shows the step rewardCount points at, or closes the panel. A lucky chest with 450 gold, power 3
// and no car shows the gold at 0 and the power at 1; the second tap reaches Car at 2 and closes.
void IapChestHandler::ShowStep() {
  const ChestInfo& chest = isLuckyChest ? luckyChest : epicChest;
  const std::size_t count = isLuckyChest ? std::size(kLuckySteps) : std::size(kEpicSteps);
  // Guards the table lookup below, as rewardCount is public and the car panel uses it too.
  if (rewardCount < 0 || static_cast<std::size_t>(rewardCount) >= count) return CloseChestCanvas();
  const Step step = (isLuckyChest ? kLuckySteps : kEpicSteps)[rewardCount];
  // Gives null when the scene supplies fewer pictures than the index needs; ShowPicture then shows
  // the text alone.
  auto sprite = [this](std::size_t i) { return i < rewardSprites.size() ? &rewardSprites[i] : nullptr; };
  switch (step) {
    case Step::Gold:
      if (chest.goldCoins > 0) ShowPicture(sprite(0), WithAmount(Store("+gold 3"), chest.goldCoins));
      return;
    case Step::Diamonds:
      if (chest.diamondCoins > 0) ShowPicture(sprite(2), WithAmount(Store("+diamond 3"), chest.diamondCoins));
      return;
    case Step::Power: {
      const int p = chest.powerValue;
      if (p < 1 || p > 10) return;
      const std::size_t i = static_cast<std::size_t>(p - 1);
      ShowPicture(i < powerSprites.size() ? &powerSprites[i] : nullptr, PowerText(p));
      return;
    }
    case Step::Car:
      if (chest.carValue.empty()) return CloseChestCanvas();
      ShowPicture(sprite(1), "+1 Car");
      return;
    case Step::End:
      return CloseChestCanvas();
  }
}

void IapChestHandler::ShowPicture(const IapPicture* picture, const std::string& text) {
  if (Image* image = rewardImage.get()) {
    Replay(&image->gameObject());
    image->sprite = picture ? picture->sprite : std::string();
    // Alpha 0 makes the image invisible when there is no picture, so no plain white rectangle
    // appears in its place.
    image->color = picture ? picture->color : Vector4(1.0f, 1.0f, 1.0f, 0.0f);
  }
  if (Text* mark = rewardMarkText.get()) mark->text = picture ? picture->mark : std::string();
  if (Text* name = rewardNameText.get()) name->text = text;
  if (picture || !text.empty()) PlayReward();
}

void IapChestHandler::CloseChestCanvas() { focus_.Close(scene(), mainCanvas.get()); }

// ---- The lucky car chest ----------------------------------------------------------------------

void IapChestHandler::CallLuckyCarChest() { OpenLuckyCarChest(random().Range(1, 6)); }

void IapChestHandler::OpenLuckyCarChest(int count) {
  luckyCarIndex.clear();
  std::vector<int> left = LockedCars(carChestIndexes);
  // Draws without putting back: the car taken is erased from left, so it cannot come twice. The
  // loop also stops when left runs out, and a count of 0 or less draws nothing.
  for (int k = 0; k < count && !left.empty(); ++k) {
    const auto j = static_cast<std::size_t>(random().Range(0, static_cast<int>(left.size())));
    luckyCarIndex.push_back(left[j]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(j));
  }
  if (luckyCarIndex.empty()) {
    log().Info("The lucky car chest has no car left to give");
    return;
  }
  Payout p;
  p.cars = luckyCarIndex;
  ledger::Credit(engine(), p);
  events().Emit("chest", {{"kind", std::string("lucky_car")},
                          {"gold", std::int64_t{0}},
                          {"diamonds", std::int64_t{0}},
                          {"power", std::int64_t{0}},
                          {"cars", CarList(luckyCarIndex)}});
  // Starts at the size because GetCarReward shows entry rewardCount - 1 and counts down.
  rewardCount = static_cast<int>(luckyCarIndex.size());
  CancelInvoke("CarHandOut");
  const Ref<IapChestHandler> self = this;
  Invoke("CarHandOut", handOutDelay, [self] {
    IapChestHandler* h = self.get();
    if (!h || !h->carCanvas) return;
    // The panel has to open first, since GetCarReward ignores calls while it is hidden. That
    // direct call shows the first car without a tap.
    h->carFocus_.Open(h->scene(), h->carCanvas.get());
    h->GetCarReward();
  });
}

void IapChestHandler::GetCarReward() {
  if (!Shown(carCanvas)) return;
  // With three cars the count runs 3, 2, 1 and shows entries 2, 1, 0; the next tap finds 0 and
  // closes the panel.
  if (rewardCount <= 0 || static_cast<std::size_t>(rewardCount) > luckyCarIndex.size()) return CloseCarCanvas();
  Replay(carImageAnimator.get());
  const int car = luckyCarIndex[static_cast<std::size_t>(rewardCount - 1)];
  if (Text* t = carNameText.get()) t->text = Store("+Unlocked") + "\n" + CarName(car);
  PlayReward();
  --rewardCount;
}

void IapChestHandler::CloseCarCanvas() { carFocus_.Close(scene(), carCanvas.get()); }

std::string IapChestHandler::CarName(int car) const {
  // A missing list or a number outside it falls back to a plain "Car 12" style name instead of
  // reading past the end.
  if (carList && car >= 0 && static_cast<std::size_t>(car) < carList->Cars.size())
    return LocalizationManager::LocalizeWord("Car Menu", carList->Cars[static_cast<std::size_t>(car)].carName);
  return "Car " + std::to_string(car);
}

// ---- Closing ----------------------------------------------------------------------------------

bool IapChestHandler::Back() { return carFocus_.Close(scene(), carCanvas.get()) || focus_.Close(scene(), mainCanvas.get()); }

// The waiting calls are cancelled as well, or they would open a panel again after this. The panels
// are hidden directly, so no focus is given back.
void IapChestHandler::CloseAll() {
  CancelInvoke("HandOut");
  CancelInvoke("CarHandOut");
  if (GameObject* panel = carCanvas.get()) panel->SetActive(false);
  if (GameObject* panel = mainCanvas.get()) panel->SetActive(false);
}

}  // namespace game
