#pragma once
// PowerUpInfo: one power's tile on the hub's power screen: its units held, its active time, its
// upgrade progress, and the buy and upgrade buttons with their gold prices.
//
// What it reads. Each time the tile becomes active, and again before each of its operations
// (a tile in a closed tab may not have been shown since the last change), it reads the power's
// saved values: the active time P + "Time" (default `defaultTime`, 0 to the race's longest power
// time), the progress P + "UpgradeCount" (default the scene's `upgradeCount`, 0 to 100 percent),
// the units `savedPowerName` (default 5, never below 0) and the step reached
// P + "CurrentUpateCount" (default 0). The step indexes the upgrade tables: a saved step outside
// 0 ... `maxUpdateCount` - 1 reads as 0, with one log line. These are the values the race reads
// when the player uses the power.
//
// What it shows, every frame: "x" + units, the time + "s", the progress on the slider with its
// value ("20") and "20/100" (at 100 percent "99" and the translation of "Max" + "!", with the
// slider's full-upgrade pictures), the price of one unit, and the price of the next step while
// there is one (else "Max", and the upgrade button stops taking presses).
//
// How it pays. Buying a unit and upgrading a step each test the balance first (the hub's while
// it is open, else the saved one) and are then ONE pay-out (RewardLedger): the price as negative
// gold with the power's new values set as they stand, so a game that ends half-way has paid for
// nothing or has what it paid for. A free unit (AdReward) is a pay-out of the new count alone,
// with whatever the caller's decision also writes to the save store. Each is reported right
// after the credit: "purchase" {power, count, cost, gold}, "upgrade" {power, step, time, cost,
// gold}, "reward" {power, count}, with the gold the player holds then. A short balance changes
// nothing; the tile's refusal line (when it has one) says "Not enough gold" for a moment.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/EventStream.h"
#include "platform/math/Math.h"
#include "progression/PowerUpVideoPlayer.h"

namespace platform {
class AudioSource;
class Button;
class Image;
class Slider;
class Text;
}  // namespace platform

namespace game {

class PowerUpPopup;
class SaveStore;
class SoundManager;

// A picture of the power screen: a sprite name (empty: a plain rectangle) and its colour.
struct PowerUpSprite {
  std::string sprite;
  platform::Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

// Puts `picture` on `image` (nothing without one).
void ShowSprite(platform::Image* image, const PowerUpSprite& picture);
// Shows `line` for `seconds` (a delayed call of `owner`, "HideRefusal", hides it).
void ShowForAWhile(platform::Component& owner, const platform::Ref<platform::GameObject>& line, float seconds);

class PowerUpInfo : public platform::Component {
 public:
  std::string powerName;  // P: the key prefix, and the name's key in table "Power Menu"
  std::string typeName;   // the key of the power's type caption in table "Power Menu"
  platform::Ref<platform::Text> valueText;
  platform::Ref<platform::Text> otherValueText;
  platform::Ref<platform::Text> totalNumberText;
  platform::Ref<platform::Text> totalTimeText;
  platform::Ref<platform::Text> buyText;
  platform::Ref<platform::Text> updateText;
  platform::Ref<platform::Image> sliderImage;
  platform::Ref<platform::Image> valueImage;
  platform::Ref<platform::Slider> valueSlider;
  PowerUpSprite sliderMaxSprite;  // shown on sliderImage once fully upgraded
  PowerUpSprite valueMaxSprite;   // shown on valueImage once fully upgraded
  int maxTime = 0;                // not used
  int currentTime = 0;            // s: the active time
  int upgradeCount = 0;           // percent; the scene's value is the default when nothing is saved
  int defaultTime = 0;            // s: the active time when nothing is saved
  int totalNumber = 0;            // units held
  int buyCost = 0;                // gold: one unit
  int maxUpdateCount = 0;         // entries of the upgrade tables (step 0 is the starting state)
  int currentUpdateCount = 0;     // the step reached, 0 ... maxUpdateCount - 1
  std::vector<int> upgradeTime;   // s at each step
  std::vector<int> upgradeCost;   // gold to reach each step (entry 0 is never read)
  platform::Ref<platform::Button> upgradeButton;
  platform::Ref<platform::GameObject> upgradeEffect;  // shown for a second after an upgrade
  platform::Ref<platform::GameObject> buyEffect;      // shown for a second after a unit is added
  PowerUpClip vclip;                                  // the demonstration
  platform::Ref<PowerUpPopup> popupInfo;              // the information panel
  platform::Ref<platform::Image> powerSprite;         // its picture is the panel's picture
  std::string powerUse;       // the key of the use text in table "Long Sentence"
  std::string powerRecommed;  // the key of the recommendation text in table "Long Sentence"
  std::string savedPowerName;  // the count key ("NitroCount")

  // Ours: the coin beside the upgrade price (hidden once there is no next step), and the line
  // that says a balance is short, shown for `refusalSeconds`.
  platform::Ref<platform::GameObject> upgradeCoin;
  platform::Ref<platform::GameObject> refusalLine;
  float refusalSeconds = 2.0f;

  // The tile's buttons (the information panel forwards its own to them). Each returns whether
  // it paid.
  bool UpgradePower();
  bool BuyPower();
  // One free unit, credited with `alsoInSave` in the same save transaction.
  void AdReward(const std::function<void(SaveStore&)>& alsoInSave = {});
  // The menu click, then the information panel for this tile.
  void OpenInfoPanel();
  // Hides both effects.
  void DeactivateEffect();

  // Whether a next step exists, and its price (0 when there is none).
  bool HasNextStep() const;
  int NextStepCost() const;
  // Rereads the saved values (see above).
  void Load();
  // The time + "s", the progress texts and the next price as the tile shows them.
  std::string TimeCaption() const;
  std::string UnitsCaption() const;
  std::string ValueCaption() const;
  std::string ProgressCaption(bool withMark) const;
  std::string UpgradeCaption() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  // The steps both tables and maxUpdateCount agree on.
  int Steps() const;
  int Gold() const;
  bool Afford(int cost);
  void ShowEffect(const platform::Ref<platform::GameObject>& effect);
  // After a paid operation: `event` with the power, `fields` and the gold held now, the sound,
  // the new values and the effect.
  void Paid(std::string event, platform::EventStream::Fields fields, platform::Ref<platform::AudioSource> SoundManager::*sound,
            const platform::Ref<platform::GameObject>& effect);
  void Refresh();
};

}  // namespace game
