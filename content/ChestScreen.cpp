#include "content/ChestScreen.h"

#include <string>

#include "content/Catalogue.h"
#include "content/HubScene.h"
#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "content/RewardScreen.h"
#include "progression/BonusCard.h"
#include "progression/ChestData.h"
#include "progression/MainMenuHandler.h"
#include "progression/ScreenTransition.h"
#include "progression/TreasureHandler.h"
#include "progression/TreasureMenu.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace content {

using look::Rgb;
using namespace menu;
using namespace reward_colours;

namespace {

using Slot = game::ChestData;

const Vector4 kSlotGlass = Rgb(0.16f, 0.17f, 0.23f);  // a shade lighter than the panel's glass
const Vector4 kReady = Rgb(0.55f, 0.90f, 0.55f);      // "Open Now", the go button's green, lighter
const Vector4 kPower = Rgb(0.95f, 0.45f, 0.20f);      // a power's flame orange

// The names of the ten powers, by power index: fire ball, freeze ball, nitro, slow-down, bull,
// horse, tank, police, the child, the agent's car.
const char* const kPowerNames[10] = {"Fire Ball", "Freeze Ball", "Nitro", "Slow-Down", "Bull Charge",
                                     "Horse Charge", "Tank", "Police", "The Kid", "Secret Agent"};

constexpr float kSlotWidth = 270.0f;   // four across the panel with 20 between them
constexpr float kSlotHeight = 440.0f;  // tall enough for the four lines and both rows of buttons
constexpr float kSlotStep = 290.0f;

template <class T>
void OnClick(Button* b, T* target, void (T::*fn)()) {
  const Ref<T> ref = target;
  b->onClick.AddListener([ref, fn] {
    game::SoundManager::Click();
    if (T* t = ref.get()) (t->*fn)();
  });
}

// A line of a slot: a small coloured picture with its mark, and the line's text; returns the
// text (the row is its parent), and the mark in `markText` when asked.
Text* SlotLine(Scene& s, Transform* slot, const std::string& name, float y, const Vector4& colour, const std::string& mark,
               Text** markText = nullptr) {
  GameObject* row = Element(s, name, slot, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, y}, {250.0f, 34.0f});
  GameObject* icon = Element(s, name + "_Icon", &row->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {2.0f, 0.0f}, {28.0f, 28.0f});
  Box(icon, colour, false);
  Text* m = Label(Fill(s, name + "_Mark", &icon->transform()), mark, 14.0f, TextAnchor::MiddleCenter);
  if (markText) *markText = m;
  // Wide enough for the catalogue's longest car name at this size.
  return Label(Element(s, name + "_Text", &row->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {38.0f, 0.0f}, {210.0f, 30.0f}), "", 20.0f,
               TextAnchor::MiddleLeft);
}

// Slot k (1-4) of the chest screen, hidden until it holds a chest.
Slot* BuildSlot(Scene& s, Transform* panel, int k, game::TreasureMenu* menu) {
  const std::string name = "Chest_Slot_" + std::to_string(k);
  const float x = kSlotStep * (static_cast<float>(k) - 2.5f);
  GameObject* o = Element(s, name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -30.0f}, {kSlotWidth, kSlotHeight});
  Box(o, kPanelFrame, false);
  Box(Fill(s, name + "_Glass", &o->transform(), 2.0f), kSlotGlass, false);
  Transform* st = &o->transform();
  auto* slot = o->AddComponent<Slot>();

  slot->titleText = Label(Element(s, name + "_Title", st, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -28.0f}, {240.0f, 40.0f}), "", 30.0f,
                          TextAnchor::MiddleCenter, kTitle);
  GameObject* picture = Element(s, name + "_Picture", st, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -100.0f}, {110.0f, 80.0f});
  Box(picture, kChest, false);
  Label(Fill(s, name + "_Picture_Mark", &picture->transform()), "?", 44.0f, TextAnchor::MiddleCenter);
  slot->goldText = SlotLine(s, st, name + "_Gold", -166.0f, kGold, "$");
  slot->diamondsText = SlotLine(s, st, name + "_Diamonds", -204.0f, kGem, "<>");
  slot->powerText = SlotLine(s, st, name + "_Power", -242.0f, kPower, "P");
  Text* carsMark = nullptr;
  slot->carsText = SlotLine(s, st, name + "_Cars", -280.0f, kCars, "C", &carsMark);
  slot->carsMarkText = carsMark;
  slot->timeLeftText = Label(Element(s, name + "_TimeLeft", st, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -322.0f}, {240.0f, 30.0f}), "",
                             22.0f, TextAnchor::MiddleCenter, kReady);

  Button* open = MakeButton(s, name + "_Open", st, {0.5f, 0.0f}, {0.0f, 44.0f}, {220.0f, 60.0f}, Store("Open"), kGo, 30.0f);
  OnClick(open, slot, &Slot::OpenChest);
  slot->directOpenButton = &open->gameObject();

  // The payment choices of a chest that is not ready yet: the bonus card (with its cool-down
  // under it) and diamonds.
  GameObject* options = Element(s, name + "_Options", st, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 52.0f}, {250.0f, 90.0f});
  Button* bonus = MakeButton(s, name + "_Bonus", &options->transform(), {0.5f, 0.5f}, {-62.0f, 12.0f}, {118.0f, 52.0f}, Store("Bonus"),
                             kGold, 22.0f);
  OnClick(bonus, slot, &Slot::OpenChestWithAd);
  Text* timer = Label(Element(s, name + "_BonusTimer", &options->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-62.0f, -30.0f}, {118.0f, 24.0f}),
                      "", 18.0f, TextAnchor::MiddleCenter, kMuted);
  Button* gems = MakeButton(s, name + "_Diamond", &options->transform(), {0.5f, 0.5f}, {62.0f, 12.0f}, {118.0f, 52.0f}, "20 <>",
                            Rgb(0.25f, 0.70f, 0.85f), 22.0f);
  OnClick(gems, slot, &Slot::OpenChestWithDiamond);
  options->SetActive(false);
  slot->optionsButton = options;
  slot->adButton = bonus;
  slot->adButtonText = Caption(bonus);
  slot->adButtonTimerText = timer;

  slot->chestDiamondCost = 20;  // diamonds: as the race's reward screen asks for a chest at once
  slot->treasureMenu = menu;
  o->SetActive(false);
  return slot;
}

}  // namespace

void BuildChestScreen(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  GameObject* screen = menu::Screen(s, "Canvas_Chests", 30);
  screen->SetActive(false);
  Transform* root = &screen->transform();
  auto* chests = screen->AddComponent<game::TreasureMenu>();
  Box(Fill(s, "Chests_Scrim", root), kScrim);
  GameObject* panel = Panel(s, "Chests_Panel", root, {0.5f, 0.5f}, {0.0f, -10.0f}, {1200.0f, 560.0f}, 4.0f);
  Transform* pt = &panel->transform();
  Label(Element(s, "Chests_Title", pt, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -42.0f}, {600.0f, 64.0f}), Word("Chests"), 52.0f,
        TextAnchor::MiddleCenter, kTitle);

  for (int k = 1; k <= 4; ++k) chests->chest.emplace_back(BuildSlot(s, pt, k, chests));
  GameObject* empty = Element(s, "Chests_Empty", pt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -20.0f}, {900.0f, 50.0f});
  Label(empty, Sentence("No chest is stored: win a race to earn one."), 30.0f, TextAnchor::MiddleCenter, kMuted);
  empty->SetActive(false);
  ActionButton(s, hub, "Chests_Back", pt, {0.0f, 1.0f}, {24.0f + 80.0f, -42.0f}, {160.0f, 56.0f}, Word("Back"), kBlue,
               &game::MainMenuHandler::ShowChestCanvas);

  // Over the panel, the hub's reward screen; after its last step the chest screen closes.
  GameObject* reward = Fill(s, "ChestReward", root);
  const RewardScreenParts parts = BuildRewardScreen(s, reward, "ChestReward", Store("Chest"));
  game::TreasureHandler* treasure = parts.handler;
  treasure->isInLevel = false;
  treasure->treasureRewardCanvas = reward;
  treasure->diamondOpenCost = 20;  // diamonds: the race's price (the hub's chests open for nothing)
  const Ref<game::MainMenuHandler> hubRef = hub;
  treasure->onCanvasClosed.AddListener([hubRef] {
    if (game::MainMenuHandler* h = hubRef.get()) h->ShowChestCanvas();
  });
  reward->SetActive(false);

  // Over everything, the bonus card, inside the screen so that it closes with it.
  game::BonusCard* card = BonusCardScreen(s, "ChestBonus", 31, Sentence("The chest is ready when the count ends"));
  card->transform().SetParent(root, false);

  for (const Ref<game::ChestData>& slot : chests->chest) {
    slot->rewardingCanvas = reward;
    slot->treasureHandler = treasure;
    slot->rewardAd = card;
  }
  for (const char* p : kPowerNames) chests->powerNames.push_back(Word(p));
  chests->carsList = MakeCarCatalogue();
  chests->emptyNote = empty;
  chests->rewardScreen = reward;

  auto* slide = screen->AddComponent<game::ScreenTransition>();
  slide->tweens = tweens;
  slide->panel = panel->GetComponent<RectTransform>();
  slide->slideFrom = Vector2(0.0f, -120.0f);
  hub->chestCanvas = screen;

  ActionButton(s, hub, "Chests_Button", HubExtrasColumn(s, hub), Vector2(0.5f, 1.0f), HubExtrasSlot(0), HubExtrasButtonSize,
               Word("Chests"), kChest, &game::MainMenuHandler::ShowChestCanvas);
}

}  // namespace content
