#include "content/DailyRewardScreen.h"

#include <string>

#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "content/RewardScreen.h"
#include "platform/ui/Button.h"
#include "progression/SoundManager.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace content {

using look::Rgb;
using namespace menu;
using namespace reward_colours;

namespace {

// The pictures of the rewards, by DailyRewardDay::sprite: cars, gold, diamonds, a chest.
const game::RewardSprite kSprites[4] = {{"", kCars, "CAR"}, {"", kGold, "$"}, {"", kGem, "<>"}, {"", kChest, "?"}};

const Vector4 kTile = Rgb(0.16f, 0.17f, 0.23f);             // a day tile, a shade lighter than the panel
const Vector4 kClaimed{0.12f, 0.45f, 0.22f, 0.82f};         // the claimed cover, the go button's green, dark
constexpr float kTileWidth = 150.0f;                        // seven across the panel, 6 apart
constexpr float kTileStep = 156.0f;

game::DailyRewardDay Day(const char* text, const char* caption, int sprite) {
  game::DailyRewardDay d;
  d.text = text;
  d.caption = caption;
  d.sprite = sprite;
  return d;
}

game::DailyRewardDay Chest(const char* text, const char* caption, int gold, int diamonds, int power, int car) {
  game::DailyRewardDay d = Day(text, caption, 3);
  d.chest = true;
  d.chestGold = gold;
  d.chestDiamonds = diamonds;
  d.chestPower = power;
  d.chestCar = car;
  return d;
}

// One day's tile: the day, the reward's picture and caption, the next mark and the claimed cover.
game::DailyRewardInfo* DayTile(Scene& s, Transform* panel, int day, const game::DailyRewardDay& reward) {
  const std::string name = "Daily_Day_" + std::to_string(day);
  const float x = kTileStep * (static_cast<float>(day) - 4.0f);
  GameObject* tile = Element(s, name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 80.0f}, {kTileWidth, 200.0f});
  Box(tile, kPanelFrame, false);
  Box(Fill(s, name + "_Glass", &tile->transform(), 2.0f), kTile, false);
  Transform* tt = &tile->transform();
  Label(Element(s, name + "_Title", tt, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -22.0f}, {140.0f, 32.0f}), Word("Day") + " " + std::to_string(day),
        24.0f, TextAnchor::MiddleCenter, kTitle);
  const game::RewardSprite& sprite = kSprites[reward.sprite >= 0 && reward.sprite < 4 ? reward.sprite : 0];
  GameObject* icon = Element(s, name + "_Icon", tt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 8.0f}, {72.0f, 72.0f});
  Box(icon, sprite.color, false);
  Label(Fill(s, name + "_Icon_Mark", &icon->transform()), sprite.mark, 26.0f, TextAnchor::MiddleCenter);
  Label(Element(s, name + "_Text", tt, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 46.0f}, {140.0f, 28.0f}), Word(reward.caption.c_str()), 18.0f,
        TextAnchor::MiddleCenter);
  GameObject* next = Element(s, name + "_Next", tt, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 14.0f}, {kTileWidth - 4.0f, 26.0f});
  Box(next, kGold, false);
  Label(Fill(s, name + "_Next_Text", &next->transform()), Word("Next"), 18.0f, TextAnchor::MiddleCenter);
  next->SetActive(false);
  GameObject* claimed = Fill(s, name + "_Claimed", tt, 2.0f);
  Box(claimed, kClaimed, false);
  Label(Fill(s, name + "_Claimed_Text", &claimed->transform()), Word("Claimed"), 26.0f, TextAnchor::MiddleCenter);
  claimed->SetActive(false);
  auto* info = tile->AddComponent<game::DailyRewardInfo>();
  info->index = day;
  info->acquired = claimed;
  info->next = next;
  return info;
}

}  // namespace

const std::vector<game::DailyRewardDay>& DailyRewardDays() {
  static const std::vector<game::DailyRewardDay> days = [] {
    std::vector<game::DailyRewardDay> d;
    d.push_back(Day("+5 Cars Unlocked", "5 Cars", 0));  // the five cars every garage starts with, announced
    game::DailyRewardDay gold = Day("+500 Gold Coins", "500 Gold", 1);
    gold.gold = 500;  // gold: about two races' worth on day 2
    d.push_back(gold);
    game::DailyRewardDay gems = Day("+10 Diamonds", "10 Diamonds", 2);
    gems.diamonds = 10;  // diamonds: half a chest opened at once
    d.push_back(gems);
    // A chest: 200 gold, 5 diamonds, a fire ball (power 1) and car 12.
    d.push_back(Chest("+Chest", "Chest", 200, 5, 1, 12));
    game::DailyRewardDay moreGold = Day("+1000 Gold Coins", "1000 Gold", 1);
    moreGold.gold = 1000;  // gold: twice day 2's, as the week goes on
    d.push_back(moreGold);
    game::DailyRewardDay moreGems = Day("+20 Diamonds", "20 Diamonds", 2);
    moreGems.diamonds = 20;  // diamonds: one chest opened at once
    d.push_back(moreGems);
    // The week's great chest: 1000 gold, 10 diamonds, a bull charge (power 5) and car 28.
    d.push_back(Chest("+Great Chest", "Great Chest", 1000, 10, 5, 28));
    return d;
  }();
  return days;
}

void BuildDailyRewardScreen(Scene& s) {
  GameObject* screen = menu::Screen(s, "Canvas_DailyReward", 34);
  screen->SetActive(false);
  Transform* root = &screen->transform();
  Box(Fill(s, "Daily_Scrim", root), kScrim);
  GameObject* panel = Panel(s, "Daily_Panel", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1160.0f, 600.0f}, 4.0f);
  Transform* pt = &panel->transform();
  Label(Element(s, "Daily_Title", pt, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -44.0f}, {700.0f, 64.0f}), Word("Daily Reward"), 52.0f,
        TextAnchor::MiddleCenter, kTitle);

  auto* daily = s.CreateObject("DailyReward")->AddComponent<game::DailyReward>();
  daily->days = DailyRewardDays();
  for (std::size_t d = 0; d < daily->days.size(); ++d)
    daily->rewardsInfo.emplace_back(DayTile(s, pt, static_cast<int>(d) + 1, daily->days[d]));

  GameObject* news = Element(s, "Daily_Announcement", pt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -110.0f}, {820.0f, 110.0f});
  GameObject* picture = Element(s, "Daily_Reward_Image", &news->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {60.0f, 0.0f}, {96.0f, 96.0f});
  daily->rewardImage = Box(picture, kGold, false);
  daily->rewardMarkText = Label(Fill(s, "Daily_Reward_Image_Mark", &picture->transform()), "", 34.0f, TextAnchor::MiddleCenter);
  daily->rewardText = Label(Element(s, "Daily_Reward_Text", &news->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {130.0f, 0.0f}, {680.0f, 70.0f}),
                            "", 44.0f, TextAnchor::MiddleLeft);
  news->SetActive(false);
  daily->rewardingCanvas = news;
  daily->rewardSprites.assign(std::begin(kSprites), std::end(kSprites));

  Button* close = MakeButton(s, "Daily_Close", pt, {0.5f, 0.0f}, {0.0f, 56.0f}, {240.0f, 68.0f}, Word("Close"), kBlue, 30.0f);
  const Ref<game::DailyReward> ref = daily;
  close->onClick.AddListener([ref] {
    game::SoundManager::Click();
    if (game::DailyReward* d = ref.get()) d->Close();
  });
  daily->closeButton = close;
  daily->mainCanvas = screen;
  daily->checkDelay = 2.0f;  // s: the hub settles (its cover clears, the chest badge shows) before the calendar comes
}

}  // namespace content
