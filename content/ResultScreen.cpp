/*
 * Builds a race's end screens into the track scene, all hidden, and joins their buttons to the
 * handlers that run them. Creation runs from the top layer down, because each screen keeps
 * pointers to the ones above it: the bonus card (7), the chest reward screen (6), then the result
 * board (5). The level's row in the reward table supplies the board's amounts, and the same table
 * goes to the board's handler. The race result controller comes last, since it needs the finished
 * board and the board's Restart and hub buttons need it.
 */
#include "content/ResultScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "content/HudIcons.h"
#include "content/LevelRewards.h"
#include "content/MenuKit.h"
#include "content/RewardScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiBack.h"
#include "progression/BonusCard.h"
#include "progression/LevelAnalytics.h"
#include "progression/Levels.h"
#include "progression/MainMenuController.h"
#include "progression/SliderFill.h"
#include "progression/TreasureHandler.h"
#include "progression/WinningRewardHandler.h"

using namespace platform;

namespace content {

namespace {

using namespace menu;
using namespace reward_colours;

// Makes the source and its named clip but does not play it; the handler that is given the pointer
// decides when.
AudioSource* Sound(Scene& s, Transform& parent, const std::string& name, const char* clip, float length) {
  auto* a = s.CreateObject(name, &parent)->AddComponent<AudioSource>();
  a->clip = std::make_shared<const AudioClip>(AudioClip{clip, length, nullptr});
  a->volume = 0.9f;        // a jingle over the quietened race
  a->spatialBlend = 0.0f;  // the same wherever the camera is
  return a;
}

// A star place: the unlit star, and the lit one over it (hidden until it lights).
void StarPlace(Scene& s, Transform* row, int i, float x, float size, game::WinningRewardHandler& h) {
  const float y = i == 1 ? 14.0f : 0.0f;  // the middle star sits higher, as on a podium
  GameObject* unlit = Element(s, "FailedStar_" + std::to_string(i), row, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {size, size});
  Box(unlit, Vector4(1.0f), false)->sprite = hud_sprites::StarEmpty;
  GameObject* lit = Element(s, "Star_" + std::to_string(i), row, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {size, size});
  Box(lit, Vector4(1.0f), false)->sprite = hud_sprites::Star;
  lit->SetActive(false);
  // Both lists grow in the same call, so an index means the same place in each. The calls must
  // therefore come in the order 0, 1, 2.
  h.stars.emplace_back(lit);
  h.failedStars.emplace_back(unlit);
}

// A reward item of a win: a coloured picture with its mark, and its amount below.
GameObject* RewardItem(Scene& s, Transform* row, int i, const Vector4& colour, const std::string& mark,
                       const std::string& amount) {
  // Items 0 to 4 centre on -300, -150, 0, 150 and 300. At 136 wide they leave gaps of 14 and reach
  // 368 either side, just inside the 760-unit row; a sixth would overflow it.
  const float x = -300.0f + 150.0f * static_cast<float>(i);
  GameObject* item = Element(s, "RewardItem_" + std::to_string(i), row, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, {136.0f, 112.0f});
  Box(item, kPanelFrame, false);
  Box(Fill(s, item->name() + "_Glass", &item->transform(), 2.0f), Vector4(0.16f, 0.17f, 0.23f, 1.0f), false);
  GameObject* icon = Element(s, item->name() + "_Icon", &item->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {64.0f, 56.0f});
  Box(icon, colour, false);
  Label(Fill(s, icon->name() + "_Mark", &icon->transform()), mark, 26.0f, TextAnchor::MiddleCenter);
  Label(Inset(s, item->name() + "_Text", &item->transform(), {0.0f, 0.0f}, {1.0f, 0.42f}, {4.0f, 2.0f}), amount, 22.0f,
        TextAnchor::MiddleCenter);
  // Hidden from the start; the board's handler gets every item through its rewards list.
  item->SetActive(false);
  return item;
}

// A row of buttons across the bottom of a panel, `width` each, 20 units apart.
std::vector<Button*> ButtonRow(Scene& s, GameObject* row, const std::vector<std::pair<std::string, Vector4>>& captions,
                               float width) {
  // Buttons come back in caption order, and the callers pick them out by index, so reordering
  // captions also means changing the OnClick calls.
  std::vector<Button*> out;
  const float step = width + 20.0f;
  // Centres the row on its parent. Three buttons of 230 step by 250 and sit at -250, 0 and 250;
  // two of 270 step by 290 and sit at -145 and 145.
  const float first = -step * 0.5f * static_cast<float>(captions.size() - 1);
  for (std::size_t i = 0; i < captions.size(); ++i)
    out.push_back(MakeButton(s, row->name() + "_" + std::to_string(i), &row->transform(), {0.5f, 0.5f},
                             {first + step * static_cast<float>(i), 0.0f}, {width, 64.0f}, captions[i].first,
                             captions[i].second));
  return out;
}

// Joins a button to a member function that takes no arguments.
template <class T, class Fn>
void OnClick(Button* b, T* target, Fn fn) {
  // The listener keeps a Ref instead of the raw pointer and resolves it at each click, so a click
  // whose target no longer resolves does nothing.
  const Ref<T> ref = target;
  b->onClick.AddListener([ref, fn] {
    if (T* t = ref.get()) (t->*fn)();
  });
}

}  // namespace

void BuildResultScreen(Scene& s, const TrackData& t) {
  const int level = t.levelIndex;
  const std::shared_ptr<const game::RewardCollection> table = LevelRewards();
  // Null when the table has no row for this level; the reward captions below test for that and
  // stay empty.
  const game::LevelRewardData* entry = table->ForLevel(level);

  // The level report, when the scene has none yet.
  if (!s.FindObjectOfType<game::LevelAnalytics>()) {
    // The level fields are written only on a report created here; one already in the scene keeps
    // its own values.
    auto* analytics = s.CreateObject("LevelAnalytics")->AddComponent<game::LevelAnalytics>();
    analytics->levelIndex = level;
    analytics->isTimeLevel = game::IsTimeTrialLevel(level);
  }

  // --- The bonus card, on top of both screens. ---
  game::BonusCard* card = BonusCardScreen(s, "BonusCard", 7, Sentence("Your bonus is on its way"));
  // The card's root and close button are kept for the Back wiring at the end.
  GameObject* cardRoot = &card->gameObject();
  Button* cardClose = card->closeButton.get();

  // --- The reward screen. ---
  GameObject* rewardRoot = Screen(s, "Canvas_Reward", 6);
  const RewardScreenParts parts = BuildRewardScreen(s, rewardRoot, "Reward", Word("Rewards"));
  Transform* rpt = parts.panel;
  // This button and the options block share one place at the panel's foot. The two option buttons
  // span -280 to -10 and 10 to 280, so this one, 260 wide in the middle, would overlap both; each
  // starts hidden and they should not show together.
  Button* direct = MakeButton(s, "Reward_DirectOpen", rpt, {0.5f, 0.0f}, {0.0f, 130.0f}, {260.0f, 64.0f}, Store("Open"), kGo);
  direct->gameObject().SetActive(false);
  GameObject* options = Element(s, "Reward_Options", rpt, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 140.0f}, {600.0f, 90.0f});
  Button* adOpen = MakeButton(s, "Reward_BonusOpen", &options->transform(), {0.5f, 0.5f}, {-145.0f, 8.0f}, {270.0f, 64.0f},
                              Sentence("Open with a bonus"), kGold, 24.0f);
  Text* adTimer = Label(Element(s, "Reward_BonusTimer", &options->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-145.0f, -40.0f},
                                {270.0f, 26.0f}),
                        "", 20.0f, TextAnchor::MiddleCenter, kMuted);
  Button* gemOpen = MakeButton(s, "Reward_DiamondOpen", &options->transform(), {0.5f, 0.5f}, {145.0f, 8.0f}, {270.0f, 64.0f},
                               Sentence("Open for 20 diamonds"), kBlue, 24.0f);
  options->SetActive(false);
  // Also the button that Back presses on this screen, so while it is hidden Back does nothing
  // here.
  Button* keep = MakeButton(s, "Reward_Keep", rpt, {0.5f, 0.0f}, {0.0f, 50.0f}, {260.0f, 56.0f}, Word("Keep for later"), kLocked, 24.0f);
  keep->gameObject().SetActive(false);

  game::TreasureHandler* treasure = parts.handler;
  treasure->isInLevel = true;
  treasure->directOpenButton = &direct->gameObject();
  treasure->optionButtons = options;
  treasure->adButton = adOpen;
  treasure->adButtonText = Caption(adOpen);
  treasure->adButtonTimerText = adTimer;
  treasure->backButton = &keep->gameObject();
  // The caption "Open for 20 diamonds" is fixed text, not built from this value; change the two
  // together.
  treasure->diamondOpenCost = 20;  // diamonds: a chest now for about two levels' worth of kept chests' gems
  treasure->rewardAdCaller = card;
  treasure->rewardSnd = Sound(s, *rpt, "a_Reward", "reward", 0.6f);
  OnClick(direct, treasure, &game::TreasureHandler::DirectOpenChest);
  OnClick(adOpen, treasure, &game::TreasureHandler::CheckIsWatchAdAvaliable);
  OnClick(gemOpen, treasure, &game::TreasureHandler::DiamondOpenChest);
  OnClick(keep, treasure, &game::TreasureHandler::SkipChest);
  rewardRoot->SetActive(false);

  // --- The result board. ---
  GameObject* root = Screen(s, "Canvas_Result", 5);
  Box(Fill(s, "Result_Scrim", &root->transform()), kScrim);
  GameObject* panel = Panel(s, "Result_Panel", &root->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 640.0f});
  Transform* pt = &panel->transform();
  // The handler sits on the board's root, and the lines from here to the root's hiding fill in its
  // fields.
  auto* h = root->AddComponent<game::WinningRewardHandler>();
  h->canvasTitleText = Label(Inset(s, "Result_Title", pt, {0.0f, 0.86f}, {1.0f, 0.98f}), "", 58.0f, TextAnchor::MiddleCenter, kTitle);

  GameObject* starRow = Element(s, "Result_Stars", pt, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -170.0f}, {460.0f, 130.0f});
  // The middle star is larger, 132 against 104. It spans -66 to 66 while its neighbours begin 88
  // from the centre, which leaves a gap of 22 on each side.
  StarPlace(s, &starRow->transform(), 0, -140.0f, 104.0f, *h);
  StarPlace(s, &starRow->transform(), 1, 0.0f, 132.0f, *h);
  StarPlace(s, &starRow->transform(), 2, 140.0f, 104.0f, *h);

  // Across the 640 units: the badge takes 0 to 64, the bar 84 to 484 and the value text 500 to
  // 640, so a wider bar would run into the number.
  GameObject* skill = Element(s, "Result_Skill", pt, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -288.0f}, {640.0f, 64.0f});
  GameObject* badge = Element(s, "Result_SkillBadge", &skill->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
  Box(badge, kXp, false);
  h->skillLevelText = Label(Fill(s, "Result_SkillLevel", &badge->transform()), "0", 32.0f, TextAnchor::MiddleCenter);
  GameObject* bar = Element(s, "Result_SkillSlider", &skill->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {84.0f, 0.0f}, {400.0f, 24.0f});
  Box(bar, Vector4(0.05f, 0.05f, 0.08f, 1.0f), false);
  Image* barFill = Box(Fill(s, "Result_SkillFill", &bar->transform(), 3.0f), kXp, false);
  // A filled image shows only the share set by its fill amount, so the bar begins empty at 0.
  barFill->type = ImageType::Filled;
  barFill->fillMethod = FillMethod::Horizontal;
  barFill->SetFillAmount(0.0f);
  auto* slider = bar->AddComponent<Slider>();
  // The slider serves as a gauge: it takes no input and its component is switched off, while
  // SliderFill is handed both the slider and the bar's image.
  slider->interactable = false;
  slider->SetWholeNumbers(true);
  slider->SetEnabled(false);
  auto* gauge = bar->AddComponent<game::SliderFill>();
  gauge->slider = slider;
  gauge->fill = barFill;
  h->skillSlider = slider;
  h->skillValueText = Label(Element(s, "Result_SkillValue", &skill->transform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f},
                                    {140.0f, 48.0f}),
                            "", 28.0f, TextAnchor::MiddleRight);
  Label(Element(s, "Result_SkillCaption", &skill->transform(), {0.0f, 1.0f}, {0.0f, 0.0f}, {84.0f, 0.0f}, {300.0f, 26.0f}),
        Word("SKILL"), 20.0f, TextAnchor::LowerLeft, hud::kCaptionColor);
  skill->SetActive(false);
  h->sliderGroup = skill;

  GameObject* items = Element(s, "Result_Rewards", pt, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -410.0f}, {760.0f, 120.0f});
  // Puts a plus sign before the number and the suffix after it: 50 with " XP" gives "+50 XP".
  const auto amount = [&](int v, const std::string& suffix) { return "+" + std::to_string(v) + suffix; };
  // All five items are added even when the level has no row, so their indexes stay fixed: gold,
  // experience, next level, chest, gems. The captions are written once, here, from entry 0 of the
  // gold and experience amounts.
  h->rewards.emplace_back(RewardItem(s, &items->transform(), 0, kGold, "$", entry ? amount(entry->goldCoins[0], "") : ""));
  h->rewards.emplace_back(RewardItem(s, &items->transform(), 1, kXp, "XP", entry ? amount(entry->xp[0], " XP") : ""));
  // The translated phrase carries a sample 3 that is replaced by the next level, so 8 gives "Level
  // 8" and the word order stays the translation's own.
  h->rewards.emplace_back(RewardItem(s, &items->transform(), 2, kLevel, "LV",
                                     entry ? game::LocalizationManager::PutNumber(Word("Level 3"), '3', std::to_string(entry->nextLevel)) : ""));
  // A chest value of 0 leaves the caption empty, though the item itself still exists.
  h->rewards.emplace_back(RewardItem(s, &items->transform(), 3, kChest, "?", entry && entry->chest > 0 ? Store("Chest") : ""));
  h->rewards.emplace_back(RewardItem(s, &items->transform(), 4, kGem, "<>", entry ? amount(entry->chestDiamond, "") : ""));
  // Lies over the same spot as the reward items, so it starts hidden and should show only in their
  // place.
  GameObject* none = Element(s, "Result_NoReward", pt, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -410.0f}, {760.0f, 80.0f});
  Label(none, Sentence("No reward this time: win the race to earn one"), 28.0f, TextAnchor::MiddleCenter, kMuted);
  none->SetActive(false);
  h->noreward = none;

  // The victory and failed rows occupy the same place and both start hidden, leaving the handler
  // to show the one that fits the result.
  GameObject* victory = Element(s, "Result_VictoryButtons", pt, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 64.0f}, {780.0f, 72.0f});
  const std::vector<Button*> vb = ButtonRow(s, victory, {{Word("Claim"), kGo}, {Word("Claim x2"), kGold}, {Word("Restart"), kBlue}}, 230.0f);
  victory->SetActive(false);
  GameObject* failed = Element(s, "Result_FailedButtons", pt, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 64.0f}, {780.0f, 72.0f});
  const std::vector<Button*> fb = ButtonRow(s, failed, {{Word("Restart"), kBlue}, {Sentence("Back to the hub"), kRed}}, 270.0f);
  failed->SetActive(false);
  h->victoryButtons = victory;
  h->failedButtons = failed;

  h->isFinalLevel = IsFinalLevel(level);
  // The handler shares ownership of the table, so the rows outlive this function.
  h->rewardData = table;
  h->levelIndex = level;
  h->rewardCanvas = rewardRoot;
  h->treasureHandler = treasure;
  h->doubleRewardCard = card;
  h->winCanvasSnd = Sound(s, *pt, "a_ResultWin", "results_win", 2.4f);
  h->loseCanvasSnd = Sound(s, *pt, "a_ResultLose", "results_lose", 2.0f);
  // Only the two claim buttons go to the board's handler; the Restart and hub buttons are joined
  // further down, once the controller exists.
  OnClick(vb[0], h, &game::WinningRewardHandler::ClaimReward);
  OnClick(vb[1], h, &game::WinningRewardHandler::ShowDoubleRewardOffer);
  root->SetActive(false);

  // The race result controller shows the board two seconds after the player's finish and leads
  // back to the hub or into the race again.
  game::MainMenuController* controller = s.FindObjectOfType<game::MainMenuController>();
  // BuildRaceSound adds a controller without looking for one, so it has to run before this
  // function; then the one carrying the win and lose jingles is reused. A controller made here has
  // neither sound set.
  if (!controller) controller = s.CreateObject("MainMenuController")->AddComponent<game::MainMenuController>();
  controller->resultCanvas = root;
  OnClick(vb[2], controller, &game::MainMenuController::RestartLevel);
  OnClick(fb[0], controller, &game::MainMenuController::RestartLevel);
  OnClick(fb[1], controller, &game::MainMenuController::BackToMenu);

  // Back (Escape, a pad's B) on the screen on top: the card's close, the chest kept for later,
  // the failed race's way to the hub. Each presses its button only while that one shows.
  auto backPresses = [](GameObject* screen, Button* button) {
    // Pressing the button, instead of calling its action directly, makes Back do exactly what a
    // click does.
    const Ref<Button> target = button;
    screen->AddComponent<UiBack>()->onBack.AddListener([target] {
      if (Button* b = target.get(); b && b->IsInteractable()) b->Press();
    });
  };
  backPresses(cardRoot, cardClose);
  backPresses(rewardRoot, keep);
  // Only the failed row's hub button answers Back on the board, so while that row is hidden, as
  // after a win, Back leaves the rewards unclaimed and the board open.
  backPresses(root, fb[1]);
}

}  // namespace content
