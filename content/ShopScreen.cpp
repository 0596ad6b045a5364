/*
 * Builds the store: a sideways row of item cards in four sections, with the pop-ups that describe,
 * confirm and hand out what a card offers. BuildShopScreen makes the shared pop-ups first and
 * passes them in Parts to the section builders, which copy the pointers into the handler on a
 * card. A press then goes from the card's button to that handler, which has the pop-up, the
 * confirmation and the chest panels at hand. DailyIapHandler, on the screen's root, holds the
 * sections, tabs, scroll view and pop-ups together, so its fields are filled before
 * ResetContentFilter is called.
 */
#include "content/ShopScreen.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/Catalogue.h"
#include "content/HubScene.h"
#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "platform/ui/ScrollRect.h"
#include "progression/CurrencyText.h"
#include "progression/DailyIapHandler.h"
#include "progression/IapButtonHandler.h"
#include "progression/IapChestHandler.h"
#include "progression/IapPopUp.h"
#include "progression/IapSuccessCanvas.h"
#include "progression/MainMenuHandler.h"
#include "progression/PromoAdPrompt.h"
#include "progression/QuickIapButton.h"
#include "progression/RandomAdReward.h"
#include "progression/RewardAdCaller.h"
#include "progression/ScreenTransition.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace content {

using look::Rgb;
using namespace menu;
using game::IapButtonHandler;
using game::IapPicture;
using game::IapPopData;

namespace {

// What the pop-ups of the offers that are shown and not sold say (keys of "Store_Menu").
constexpr const char* kDiamondsNotForSale = "Not for sale: diamonds come from races, chests,\nthe daily reward, the wheel and the passes";
// The line break is part of the key. Rewording the text or moving the break means changing the
// entry in "Store_Menu" with it, or the two no longer match.
constexpr const char* kDealNotForSale = "Not for sale: this deal is here to look at.\nIts rewards come from races, chests, the wheel and the passes";

// ---- Pictures -----------------------------------------------------------------------------

const Vector4 kGoldColour = kGold;
const Vector4 kGemColour = Rgb(0.35f, 0.85f, 0.95f);  // the hub's diamond blue
const Vector4 kLuckyColour = Rgb(0.30f, 0.72f, 0.38f);
const Vector4 kEpicColour = Rgb(0.62f, 0.32f, 0.85f);
const Vector4 kCarColour = Rgb(0.85f, 0.22f, 0.20f);
const Vector4 kPassColour = Rgb(0.95f, 0.50f, 0.12f);
const Vector4 kPackColour = Rgb(0.25f, 0.50f, 0.90f);
// Opacity 0.88, so about an eighth of what lies behind the store still shows through.
const Vector4 kBackdrop{0.06f, 0.07f, 0.11f, 0.88f};
const Vector4 kStoreButton = Rgb(0.92f, 0.45f, 0.16f);  // the main screen's store button: orange, apart from the wheel's gold
const Vector4 kSection{1.0f, 1.0f, 1.0f, 0.05f};  // a faint band behind each section's items

// These copy the colours above when the program starts. Globals of one source file are initialised
// from top to bottom, so the pictures must stay below the colours they use.
const IapPicture kGoldPicture{"", kGoldColour, "$"};
const IapPicture kGemPicture{"", kGemColour, "<>"};
const IapPicture kCarPicture{"", kCarColour, "CAR"};

// By power index - 1: fire ball, freeze ball, nitro, slow-down, bull, horse, tank, police, the
// child, the agent's car (the race's power icons).
const char* const kPowerIcons[10] = {"hud_power_fireball", "hud_power_freeze", "hud_power_nitro", "hud_power_thunder",
                                     "hud_power_bull",     "hud_power_horse",  "hud_power_tank",  "hud_power_police",
                                     "hud_power_child",    "hud_power_agent"};
// `power` counts from 1, as in the deals' lists, and the array from 0: PowerPicture(3) takes
// kPowerIcons[2], "hud_power_nitro". Valid values are 1 to 10; nothing checks the range, so 0 or
// 11 would read outside the array. The colour is white, where the pictures without an icon use
// theirs to fill the box.
IapPicture PowerPicture(int power) { return IapPicture{kPowerIcons[power - 1], Vector4(1.0f), ""}; }

// ---- Cards --------------------------------------------------------------------------------

constexpr float kCardWidth = 220.0f;   // canvas units: five cards and a little in a 1280 view
constexpr float kCardHeight = 330.0f;
constexpr float kRowHeight = 420.0f;   // the row: a section header over the cards

// What a caller needs to finish a card: the object to put its handler on, the line to rewrite
// later (a coin amount, a timer) and the transform to hang the button on. The pointers are
// borrowed from the scene, so copying a Card is cheap and makes no second card.
struct Card {
  GameObject* object = nullptr;
  Image* picture = nullptr;
  Text* line = nullptr;
  Transform* transform = nullptr;
};

// A card of the row: its title, its picture with its mark and a line under it; the button is
// the caller's (CardButton).
Card MakeCard(Scene& s, const std::string& id, Transform* section, const std::string& title, const IapPicture& picture,
              const std::string& line) {
  const std::string name = "Shop_Item_" + id;
  // Every card of a section starts at x = 0, one on top of another, until the row is laid out. The
  // shift of 26 down leaves room for the header, which takes the top 11% of the row: 0.11 * 420 is
  // about 46 units.
  GameObject* card = Panel(s, name, section, Vector2(0.0f, 0.5f), Vector2(0.0f, -26.0f), Vector2(kCardWidth, kCardHeight), 3.0f);
  Transform* ct = &card->transform();
  Label(Element(s, name + "_Title", ct, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -10.0f), Vector2(kCardWidth - 16.0f, 48.0f)),
        title, 22.0f, TextAnchor::MiddleCenter, kTitle);
  GameObject* pic = Element(s, name + "_Picture", ct, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -60.0f), Vector2(120.0f, 120.0f));
  Image* image = Box(pic, picture.color, false);
  image->sprite = picture.sprite;
  Label(Fill(s, name + "_Mark", &pic->transform()), picture.mark, 40.0f, TextAnchor::MiddleCenter);
  Text* l = Label(Element(s, name + "_Line", ct, Vector2(0.5f, 0.0f), Vector2(0.5f), Vector2(0.0f, 112.0f), Vector2(kCardWidth - 16.0f, 44.0f)),
                  line, 18.0f, TextAnchor::MiddleCenter, kMuted);
  return Card{card, image, l, ct};
}

// A template because the action is a member function of the handler's own class: IapButtonHandler
// for most items, RandomAdReward for the free coins. The button's name is built from the card's,
// so "Shop_Item_EpicChest" gets "Shop_Item_EpicChest_Button".
template <class T>
Button* CardButton(Scene& s, const Card& card, T* target, const std::string& caption, const Vector4& colour, void (T::*action)()) {
  return ActionButton(s, target, card.object->name() + "_Button", card.transform, Vector2(0.5f, 0.0f), Vector2(0.0f, 52.0f),
                      Vector2(kCardWidth - 40.0f, 60.0f), caption, colour, action, 22.0f);
}

// A section of the row: a pinned band as tall as the row with its header across the top; its
// cards are laid side by side by the store's handler.
GameObject* Section(Scene& s, const std::string& id, Transform* content, const std::string& header) {
  // The left edge is both anchor and pivot, so a section grows to the right from its x position.
  // All sections are made at x = 0 and 400 wide whatever they hold; the real places and widths
  // have to come from the layout step after the build.
  GameObject* section = Element(s, "Shop_Section_" + id, content, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(400.0f, kRowHeight));
  // Made before the header and the cards so that it comes first among the section's children and
  // lies behind them. It fills the section, so it follows when the width changes.
  Box(Fill(s, "Shop_Section_" + id + "_Band", &section->transform()), kSection, false);
  Label(Inset(s, "Shop_Section_" + id + "_Header", &section->transform(), Vector2(0.0f, 0.89f), Vector2(1.0f, 1.0f), Vector2(24.0f, 0.0f)),
        header, 28.0f, TextAnchor::MiddleLeft, kTitle);
  return section;
}

// The number stays outside the translated word: Diamonds(50) gives "50 ", then the "Store_Menu"
// text for "Diamonds". The number therefore comes first in every language.
std::string Diamonds(int n) { return std::to_string(n) + " " + Store("Diamonds"); }

// A "Bonus card" button: a press shows the bonus card through the button's own relay
// (RewardAdCaller), and `reward` runs when the card's countdown ends.
Button* BonusButton(Scene& s, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, game::BonusCard* card,
                    std::function<void()> reward) {
  // The press does not pay out by itself. It calls UserChoseToWatchAd on the relay, which has the
  // card to show, and `reward` hangs on the relay's rewardEvent. Code that must run on the press
  // goes in the onClick listener below; code that must wait for the countdown goes in `reward`.
  Button* b = MakeButton(s, name, parent, anchor, position, size, Store("Bonus card"), kGo, 26.0f);
  auto* relay = b->gameObject().AddComponent<game::RewardAdCaller>();
  relay->bonusCard = card;
  relay->rewardEvent.AddListener(std::move(reward));
  // The listener can outlive a plain pointer's target, so it keeps a Ref and asks it again on each
  // press; a null answer makes the press do nothing beyond the click sound.
  const Ref<game::RewardAdCaller> ref = relay;
  b->onClick.AddListener([ref] {
    game::SoundManager::Click();
    if (game::RewardAdCaller* r = ref.get()) r->UserChoseToWatchAd();
  });
  return b;
}

// ---- The pop-ups --------------------------------------------------------------------------

GameObject* PopUpScreen(Scene& s, const std::string& name, int order) {
  GameObject* screen = menu::Screen(s, name, order);
  Box(Fill(s, name + "_Scrim", &screen->transform()), kScrim);
  // The screen is hidden before its contents exist, so callers build the panel under an inactive
  // parent. Showing the pop-up is left to its handler, through the canvas pointer the caller
  // stores.
  screen->SetActive(false);
  return screen;
}

// The framed panel `size` big in the middle of a pop-up screen, with its title across the top;
// returns the panel's transform.
Transform* PopUpPanel(Scene& s, GameObject* screen, const std::string& prefix, Vector2 size, const std::string& title, Text** titleText = nullptr) {
  GameObject* frame = Panel(s, prefix + "_Frame", &screen->transform(), Vector2(0.5f), Vector2(0.0f), size, 4.0f);
  Transform* ft = &frame->transform();
  Text* t = Label(Element(s, prefix + "_Title", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -18.0f), Vector2(size.x - 40.0f, 56.0f)),
                  title, 40.0f, TextAnchor::MiddleCenter, kTitle);
  // Handed out for pop-ups whose title changes with what they show, such as the detail pop-up and
  // the chest. A panel with a fixed title leaves the argument out.
  if (titleText) *titleText = t;
  return ft;
}

// A picture box with its mark over it.
Image* Picture(Scene& s, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, Text*& mark,
               float markSize = 48.0f) {
  GameObject* o = Element(s, name, parent, anchor, Vector2(0.5f), position, size);
  Image* image = Box(o, Vector4(1.0f), false);
  // The mark comes back through the reference because the function already returns the image. Both
  // start blank, white with no text, and are filled by the handler or, for the car, straight after
  // the call.
  mark = Label(Fill(s, name + "_Mark", &o->transform()), "", markSize, TextAnchor::MiddleCenter);
  return image;
}

// One detail pop-up serves all the items: each handler gets the same pointer from Parts, so
// nothing about a single item may be fixed here. Title, picture, rows, note and the confirm
// caption are stored as fields of the handler to be filled at run time.
game::IapPopUp* DetailPopUp(Scene& s) {
  GameObject* screen = PopUpScreen(s, "Canvas_ShopPopUp", 30);
  auto* pop = screen->AddComponent<game::IapPopUp>();
  pop->mainCanvas = screen;
  Text* title = nullptr;
  Transform* ft = PopUpPanel(s, screen, "ShopPopUp", Vector2(760.0f, 500.0f), "", &title);
  pop->titleText = title;
  Text* mark = nullptr;
  pop->mainImage = Picture(s, "ShopPopUp_Picture", ft, Vector2(0.0f, 1.0f), Vector2(130.0f, -170.0f), Vector2(160.0f, 160.0f), mark);
  pop->mainMarkText = mark;
  // Three rows is the limit, and no deal lists more than three rewards. The rows sit at -120, -176
  // and -232 from the panel's top. A fourth, at -288, would reach down to 188 above the bottom of
  // the 500 high panel and run into the note, whose top is at 156 + 38 = 194.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string row = "ShopPopUp_Row" + std::to_string(i);
    GameObject* r = Element(s, row, ft, Vector2(0.0f, 1.0f), Vector2(0.0f, 0.5f), Vector2(250.0f, -120.0f - 56.0f * static_cast<float>(i)),
                            Vector2(480.0f, 48.0f));
    pop->propertyContent[i] = r;
    pop->propertyImages[i] = Box(Element(s, row + "_Icon", &r->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(40.0f, 40.0f)),
                                 Vector4(1.0f), false);
    pop->propertyTexts[i] = Label(Element(s, row + "_Text", &r->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(56.0f, 0.0f),
                                          Vector2(424.0f, 44.0f)),
                                  "", 26.0f, TextAnchor::MiddleLeft);
  }
  GameObject* info = Element(s, "ShopPopUp_Info", ft, Vector2(0.5f, 0.0f), Vector2(0.5f), Vector2(0.0f, 156.0f), Vector2(700.0f, 76.0f));
  Box(info, Vector4(0.05f, 0.05f, 0.07f, 0.9f), false);
  pop->infoContent = info;
  pop->infoText = Label(Fill(s, "ShopPopUp_Info_Text", &info->transform(), 6.0f), "", 20.0f, TextAnchor::MiddleCenter, Rgb(1.0f, 0.80f, 0.55f));
  Button* ok = ActionButton(s, pop, "ShopPopUp_Confirm", ft, Vector2(0.5f, 0.0f), Vector2(-130.0f, 60.0f), Vector2(220.0f, 68.0f), "", kGo,
                            &game::IapPopUp::CallPurchase, 30.0f);
  // The button is made with no caption because its text depends on the item: the deals and the
  // diamond packs set their buyPrice to "OK".
  pop->buttonBuyText = Caption(ok);
  ActionButton(s, pop, "ShopPopUp_Close", ft, Vector2(0.5f, 0.0f), Vector2(130.0f, 60.0f), Vector2(220.0f, 68.0f), Word("Close"), kBlue,
               &game::IapPopUp::Close, 30.0f);
  return pop;
}

// The confirmation sits at order 35, above the detail pop-up's 30, so it can appear while that one
// is still open. It is given that pop-up's canvas as popCanvas for the same reason, which is why
// the detail pop-up has to be built first.
game::IapSuccessCanvas* SuccessPanel(Scene& s, GameObject* popUp) {
  GameObject* screen = PopUpScreen(s, "Canvas_ShopSuccess", 35);
  auto* success = screen->AddComponent<game::IapSuccessCanvas>();
  success->mainCanvas = screen;
  success->popCanvas = popUp;
  GameObject* frame = Panel(s, "ShopSuccess_Frame", &screen->transform(), Vector2(0.5f), Vector2(0.0f), Vector2(620.0f, 360.0f), 4.0f);
  Transform* ft = &frame->transform();
  Text* mark = nullptr;
  success->iconImg = Picture(s, "ShopSuccess_Icon", ft, Vector2(0.5f, 1.0f), Vector2(0.0f, -90.0f), Vector2(130.0f, 130.0f), mark);
  success->iconMarkText = mark;
  success->iapName = Label(Element(s, "ShopSuccess_Text", ft, Vector2(0.5f, 0.5f), Vector2(0.5f), Vector2(0.0f, -50.0f), Vector2(580.0f, 56.0f)),
                           "", 34.0f, TextAnchor::MiddleCenter, kTitle);
  ActionButton(s, success, "ShopSuccess_OK", ft, Vector2(0.5f, 0.0f), Vector2(0.0f, 52.0f), Vector2(220.0f, 64.0f), Word("OK"), kGo,
               &game::IapSuccessCanvas::Close, 30.0f);
  // The product names are taken from GoldPacks(), so a new gold pack gets its coin picture here
  // without a change. The chests are not in that table; each needs its own pair, with the mark and
  // colour its card has in ChestSection.
  for (const IapButtonHandler::GoldPack& pack : IapButtonHandler::GoldPacks()) success->productIcos.emplace_back(pack.product, kGoldPicture);
  success->productIcos.emplace_back("LuckyChest", IapPicture{"", kLuckyColour, "?"});
  success->productIcos.emplace_back("EpicChest", IapPicture{"", kEpicColour, "!"});
  return success;
}

// One handler drives two screens, the chest with its reward and the new car, although it is a
// component of the first. Both have order 40 and so lie over the confirmation. It needs `success`,
// so SuccessPanel runs earlier.
game::IapChestHandler* ChestPanels(Scene& s, game::IapSuccessCanvas* success) {
  GameObject* chestScreen = PopUpScreen(s, "Canvas_ShopChest", 40);
  auto* chests = chestScreen->AddComponent<game::IapChestHandler>();
  chests->mainCanvas = chestScreen;
  chests->successCanvas = success;
  chests->carList = MakeCarCatalogue();
  chests->handOutDelay = 2.0f;  // s: the confirmation reads first, then the chest opens
  Text* title = nullptr;
  Transform* ft = PopUpPanel(s, chestScreen, "ShopChest", Vector2(600.0f, 440.0f), "", &title);
  chests->chestNameText = title;
  Text* mark = nullptr;
  chests->rewardImage = Picture(s, "ShopChest_Picture", ft, Vector2(0.5f, 1.0f), Vector2(0.0f, -160.0f), Vector2(150.0f, 150.0f), mark);
  chests->rewardMarkText = mark;
  chests->rewardNameText = Label(Element(s, "ShopChest_Reward", ft, Vector2(0.5f, 0.0f), Vector2(0.5f), Vector2(0.0f, 146.0f), Vector2(560.0f, 52.0f)),
                                 "", 36.0f, TextAnchor::MiddleCenter);
  ActionButton(s, chests, "ShopChest_Next", ft, Vector2(0.5f, 0.0f), Vector2(0.0f, 56.0f), Vector2(240.0f, 68.0f), Store("Next"), kGo,
               &game::IapChestHandler::GetReward, 32.0f);
  // The list is by position: gold, car, diamonds. Keep that order when changing a picture, as
  // nothing in an entry says which reward it belongs to.
  chests->rewardSprites = {kGoldPicture, kCarPicture, kGemPicture};
  // Pushed from power 1 up, so power p is found at index p - 1: the police, power 8, at
  // powerSprites[7].
  for (int p = 1; p <= 10; ++p) chests->powerSprites.push_back(PowerPicture(p));

  GameObject* carScreen = PopUpScreen(s, "Canvas_ShopCar", 40);
  chests->carCanvas = carScreen;
  Transform* cft = PopUpPanel(s, carScreen, "ShopCar", Vector2(640.0f, 440.0f), Store("Lucky Car Chest"));
  Text* carMark = nullptr;
  Image* car = Picture(s, "ShopCar_Picture", cft, Vector2(0.5f, 1.0f), Vector2(0.0f, -150.0f), Vector2(220.0f, 120.0f), carMark);
  car->color = kCarColour;
  carMark->text = kCarPicture.mark;
  chests->carImageAnimator = &car->gameObject();
  chests->carNameText = Label(Element(s, "ShopCar_Name", cft, Vector2(0.5f, 0.0f), Vector2(0.5f), Vector2(0.0f, 160.0f), Vector2(600.0f, 90.0f)),
                              "", 32.0f, TextAnchor::MiddleCenter);
  ActionButton(s, chests, "ShopCar_Next", cft, Vector2(0.5f, 0.0f), Vector2(-130.0f, 56.0f), Vector2(220.0f, 68.0f), Store("Next"), kGo,
               &game::IapChestHandler::GetCarReward, 32.0f);
  ActionButton(s, chests, "ShopCar_Close", cft, Vector2(0.5f, 0.0f), Vector2(130.0f, 56.0f), Vector2(220.0f, 68.0f), Word("Close"), kBlue,
               &game::IapChestHandler::CloseCarCanvas, 32.0f);
  return chests;
}

// ---- The row's items ----------------------------------------------------------------------

struct Parts {
  // The pop-ups shared by the sections. All four pointers are set before the first section is
  // built, because Item and BonusButton copy them at that moment; setting one later would leave
  // the items already made with null.
  game::IapPopUp* popUp = nullptr;
  game::IapSuccessCanvas* success = nullptr;
  game::IapChestHandler* chests = nullptr;
  game::BonusCard* card = nullptr;
};

// Gives a card its handler with the shared pop-ups. `title` is passed on untranslated ("Epic
// Chest", not Store("Epic Chest")), while the card's own label is translated by the caller. Price,
// index, description and reward lines differ by section and are set after this call.
IapButtonHandler* Item(GameObject* card, const Parts& p, const std::string& title, const IapPicture& picture) {
  auto* item = card->AddComponent<IapButtonHandler>();
  item->title = title;
  item->mainSprite = picture;
  item->popUp = p.popUp;
  item->purchaseSuccessfulCanvas = p.success;
  item->chestHandler = p.chests;
  return item;
}

// Free coins and the gold packs.
game::RandomAdReward* GoldSection(Scene& s, Transform* content, const Parts& p, std::vector<IapButtonHandler*>& packs) {
  Transform* st = &Section(s, "Gold", content, Store("Gold"))->transform();

  // The free coins' card, and its panel.
  const Card free = MakeCard(s, "FreeCoins", st, Store("Free Coins"), kGoldPicture, "");
  auto* coins = free.object->AddComponent<game::RandomAdReward>();
  coins->coinText = free.line;
  coins->clickBtn = CardButton(s, free, coins, Store("Free"), kGo, &game::RandomAdReward::OpenPanel);
  // MakeCard gives the line the muted colour of a side note. Here it is the amount of coins, so it
  // gets the normal text colour.
  free.line->color = kText;

  GameObject* panel = PopUpScreen(s, "Canvas_FreeCoins", 28);
  coins->popCanvas = panel;
  Transform* ft = PopUpPanel(s, panel, "FreeCoins", Vector2(560.0f, 400.0f), Store("Free Coins"));
  // The glow has the coin's centre and is made before it, so it lies behind: 150 against 110 units
  // leaves a rim of 20 on every side. It starts hidden, and the handler holds it as coinEffect.
  GameObject* glow = Element(s, "FreeCoins_Glow", ft, Vector2(0.5f, 1.0f), Vector2(0.5f), Vector2(0.0f, -140.0f), Vector2(150.0f, 150.0f));
  Box(glow, Vector4(1.0f, 0.85f, 0.30f, 0.45f), false);
  coins->coinEffect = glow;
  glow->SetActive(false);
  GameObject* coin = Element(s, "FreeCoins_Coin", ft, Vector2(0.5f, 1.0f), Vector2(0.5f), Vector2(0.0f, -140.0f), Vector2(110.0f, 110.0f));
  Box(coin, kGoldColour, false);
  Label(Fill(s, "FreeCoins_Coin_Mark", &coin->transform()), kGoldPicture.mark, 48.0f, TextAnchor::MiddleCenter);
  coins->panelCoinText = Label(Element(s, "FreeCoins_Amount", ft, Vector2(0.5f, 0.0f), Vector2(0.5f), Vector2(0.0f, 150.0f), Vector2(520.0f, 56.0f)),
                               "", 44.0f, TextAnchor::MiddleCenter, kTitle);
  // The reward comes after a countdown, well after this function has returned, so the callback
  // holds a Ref and checks it before calling RewardUser.
  const Ref<game::RandomAdReward> coinsRef = coins;
  Button* caller = BonusButton(s, "FreeCoins_Bonus", ft, Vector2(0.5f, 0.0f), Vector2(-120.0f, 60.0f), Vector2(240.0f, 68.0f), p.card, [coinsRef] {
    if (game::RandomAdReward* r = coinsRef.get()) r->RewardUser();
  });
  coins->adBtn = &caller->gameObject();
  // Takes the same place as the bonus button, at (-120, 60), so the two must not show together. At
  // the start the button is visible and this text hidden; the handler has both, as adBtn and
  // extraText, to swap them.
  GameObject* claimed = Element(s, "FreeCoins_Claimed", ft, Vector2(0.5f, 0.0f), Vector2(0.5f), Vector2(-120.0f, 60.0f), Vector2(260.0f, 68.0f));
  Label(claimed, Store("Collected!"), 30.0f, TextAnchor::MiddleCenter, kGo);
  coins->extraText = claimed;
  claimed->SetActive(false);
  ActionButton(s, coins, "FreeCoins_Close", ft, Vector2(0.5f, 0.0f), Vector2(140.0f, 60.0f), Vector2(200.0f, 68.0f), Word("Close"), kBlue,
               &game::RandomAdReward::ClosePanel, 28.0f);

  // The gold packs: Gold100 ... Gold100000.
  void (IapButtonHandler::*const buys[7])() = {&IapButtonHandler::Gold100,   &IapButtonHandler::Gold1500,  &IapButtonHandler::Gold5000,
                                               &IapButtonHandler::Gold15000, &IapButtonHandler::Gold35000, &IapButtonHandler::Gold60000,
                                               &IapButtonHandler::Gold100000};
  // buys[i] must be the purchase of GoldPacks()[i], so the two lists share order and length. A
  // pack added to the table needs its method added to `buys` at the same place, or the loop would
  // read past the seven entries. `packs` is filled in the same order, which DiamondSection relies
  // on.
  for (std::size_t i = 0; i < IapButtonHandler::GoldPacks().size(); ++i) {
    const IapButtonHandler::GoldPack& pack = IapButtonHandler::GoldPacks()[i];
    const Card c = MakeCard(s, pack.product, st, game::FormatCurrency(pack.gold) + " " + Store("Gold"), kGoldPicture, "");
    IapButtonHandler* item = Item(c.object, p, pack.product, kGoldPicture);
    item->iapIndex = static_cast<int>(i);
    // A price of 0 makes the pack free: the button then says "Free" in green instead of an amount
    // in blue.
    CardButton(s, c, item, pack.diamonds > 0 ? Diamonds(pack.diamonds) : Store("Free"), pack.diamonds > 0 ? kBlue : kGo, buys[i]);
    packs.push_back(item);
  }
  return coins;
}

// The chests: the lucky chest, the epic chest and the lucky car chest of the bonus card.
GameObject* ChestSection(Scene& s, Transform* content, const Parts& p) {
  GameObject* section = Section(s, "Chests", content, Store("Chests"));
  Transform* st = &section->transform();
  struct ChestItem {
    const char* id;
    const char* title;
    const char* line;
    IapPicture picture;
    int price;
    void (IapButtonHandler::*buy)();
  };
  const ChestItem items[] = {
      {"LuckyChest", "Lucky Chest", "Gold, power, car", {"", kLuckyColour, "?"}, IapButtonHandler::kLuckyChestPrice, &IapButtonHandler::LuckyChest},
      {"EpicChest", "Epic Chest", "Gold, gems, power, car", {"", kEpicColour, "!"}, IapButtonHandler::kEpicChestPrice, &IapButtonHandler::EpicChest},
  };
  for (const ChestItem& c : items) {
    const Card card = MakeCard(s, c.id, st, Store(c.title), c.picture, Store(c.line));
    IapButtonHandler* item = Item(card.object, p, c.title, c.picture);
    CardButton(s, card, item, Diamonds(c.price), kBlue, c.buy);
    // A strip across the middle of the picture for the reason a purchase is refused. The picture
    // runs from 60 to 180 below the card's top, so its centre is at 120 and the strip covers 100
    // to 140. It stays hidden until the handler, which holds both strip and text, has something to
    // say.
    GameObject* refusal = Element(s, std::string("Shop_Item_") + c.id + "_Refusal", card.transform, Vector2(0.5f, 1.0f), Vector2(0.5f),
                                  Vector2(0.0f, -120.0f), Vector2(kCardWidth - 12.0f, 40.0f));
    Box(refusal, Vector4(0.05f, 0.05f, 0.07f, 0.92f), false);
    item->refusalText = Label(Fill(s, std::string("Shop_Item_") + c.id + "_Refusal_Text", &refusal->transform(), 4.0f), "", 20.0f,
                              TextAnchor::MiddleCenter, Rgb(1.0f, 0.55f, 0.45f));
    item->refusalLine = refusal;
    refusal->SetActive(false);
  }

  // This chest has no IapButtonHandler, as it has no price: the bonus card's countdown ends in
  // CallLuckyCarChest. Its button is named by hand the way CardButton does it, and is 68 high
  // instead of 60, still clear of the line above it (86 against 90).
  const Card car = MakeCard(s, "LuckyCarChest", st, Store("Lucky Car Chest"), {"", kCarColour, "CAR"}, Store("1 to 5 new cars"));
  const Ref<game::IapChestHandler> chestsRef = p.chests;
  BonusButton(s, car.object->name() + "_Button", car.transform, Vector2(0.5f, 0.0f), Vector2(0.0f, 52.0f), Vector2(kCardWidth - 12.0f, 68.0f),
              p.card, [chestsRef] {
                if (game::IapChestHandler* c = chestsRef.get()) c->CallLuckyCarChest();
              });
  return section;
}

// A daily deal of the rotation: its title, its picture and its reward lines ("Store_Menu").
struct Deal {
  const char* title;
  IapPicture picture;
  std::vector<IapPopData> lines;
};

// A deal's place in this list is its identity. DealsSection uses it for the card's name and
// iapIndex, the groups take it in threes (group 2 is 6, 7 and 8: Racer Bundle, Rescue Pack, Epic
// Chest Pack), and Promotion picks 0, 3, 6 and 9. Inserting a deal shifts all of these. Every deal
// needs at least one line, because Promotion shows the first.
std::vector<Deal> Deals() {
  const IapPicture pass{"", kPassColour, "PASS"};
  const IapPicture pack{"", kPackColour, "x5"};
  const IapPicture lucky{"", kLuckyColour, "?"};
  const IapPicture epic{"", kEpicColour, "!"};
  return {
      // Group 0.
      {"Car Pass", pass, {{kCarPicture, "A new car every day"}, {pass, "15 days"}}},
      {"Power Pack", pack, {{PowerPicture(1), "+5 Fireball"}, {PowerPicture(3), "+5 Nitros"}, {PowerPicture(2), "+5 Freezeball"}}},
      {"Diamond Pass", {"", kGemColour, "PASS"}, {{kGemPicture, "Diamonds every day"}, {pass, "15 days"}}},
      // Group 1.
      {"Starter Bundle", {"", kGoldColour, "$$"}, {{kGoldPicture, "+5,000 Gold"}, {kGemPicture, "+100 Diamonds"}, {kCarPicture, "+1 Car"}}},
      {"Nitro Pack", pack, {{PowerPicture(3), "+10 Nitros"}, {PowerPicture(4), "+5 Slowdown"}}},
      {"Summon Pack", pack, {{PowerPicture(5), "+5 Bull Power"}, {PowerPicture(6), "+5 Horse Power"}, {PowerPicture(7), "+5 Tank Power"}}},
      // Group 2.
      {"Racer Bundle", {"", kGoldColour, "$$"}, {{kGoldPicture, "+15,000 Gold"}, {kCarPicture, "+3 Cars"}}},
      {"Rescue Pack", pack, {{PowerPicture(8), "+5 Call Police"}, {PowerPicture(9), "+5 Call Kid"}, {PowerPicture(10), "+5 Call JohnWick"}}},
      {"Epic Chest Pack", epic, {{epic, "3 Epic Chests"}}},
      // Group 3.
      {"Mega Bundle", {"", kGoldColour, "$$$"}, {{kGoldPicture, "+60,000 Gold"}, {kGemPicture, "+500 Diamonds"}, {kCarPicture, "+5 Cars"}}},
      {"Freeze Pack", pack, {{PowerPicture(2), "+10 Freezeball"}, {PowerPicture(4), "+10 Slowdown"}}},
      {"Lucky Chest Pack", lucky, {{lucky, "5 Lucky Chests"}}},
  };
}

// The handler goes on the store's root and not on this section, as it also serves the tabs and the
// other sections. The fields set here are those of the deals; BuildShopScreen fills in the rest.
game::DailyIapHandler* DealsSection(Scene& s, GameObject* screen, Transform* content, const Parts& p) {
  GameObject* section = Section(s, "Deals", content, Store("Daily Deals"));
  Transform* st = &section->transform();
  auto* daily = screen->AddComponent<game::DailyIapHandler>();
  daily->contentSizeFitter = section;
  daily->thirdPanel = section;
  const std::vector<Deal> deals = Deals();
  for (std::size_t i = 0; i < deals.size(); ++i) {
    const Deal& d = deals[i];
    const std::string id = "Deal" + std::to_string(i);
    const Card card = MakeCard(s, id, st, Store(d.title), d.picture, "");
    card.line->color = kText;
    IapButtonHandler* item = Item(card.object, p, d.title, d.picture);
    // iapIndex means something different in each section: the place in the list here, the place in
    // GoldPacks() for gold, and the number of diamonds for a diamond pack.
    item->iapIndex = static_cast<int>(i);
    item->rewardData = d.lines;
    item->description = kDealNotForSale;
    item->buyPrice = "OK";
    // MakeCard's line is left empty for deals and handed over as the timer.
    item->timerText = card.line;
    CardButton(s, card, item, Store("View"), kBlue, &IapButtonHandler::OpenBuyCanvas);
    // All twelve cards are built hidden, and the handler gets them in list order, together with
    // the groups, to choose which ones to show.
    card.object->SetActive(false);
    daily->dailyIaps.emplace_back(item);
  }
  // Four groups of three, in the order of the list.
  for (int g = 0; g < 4; ++g) daily->iapGroups.push_back({{3 * g, 3 * g + 1, 3 * g + 2}});
  GameObject* wait = Element(s, "Shop_Deals_Wait", st, Vector2(0.0f, 0.5f), Vector2(0.5f), Vector2(0.0f, -26.0f), Vector2(560.0f, 120.0f));
  daily->waitText = Label(wait, "", 26.0f, TextAnchor::MiddleCenter, kMuted);
  wait->SetActive(false);
  return daily;
}

// Must run after GoldSection, whose packs it links to diamond packs, and after DealsSection, whose
// handler it gives the last panel.
void DiamondSection(Scene& s, Transform* content, const Parts& p, game::DailyIapHandler* daily, const std::vector<IapButtonHandler*>& goldPacks) {
  GameObject* section = Section(s, "Diamonds", content, Store("Diamonds"));
  daily->lastPanel = section;
  Transform* st = &section->transform();
  const int amounts[] = {80, 200, 500, 1200, 2500, 6500};  // diamonds: the packs shown, from a handful to a hoard
  std::vector<IapButtonHandler*> gems;
  for (int n : amounts) {
    // The formatted number is part of the translation key, so a change in how FormatCurrency
    // writes numbers also changes the key looked up for each pack.
    const std::string title = game::FormatCurrency(n) + " Diamonds";
    const Card card = MakeCard(s, "Gems" + std::to_string(n), st, Store(title.c_str()), kGemPicture, Store("Not for sale"));
    IapButtonHandler* item = Item(card.object, p, title, kGemPicture);
    item->iapIndex = n;
    item->rewardData = {{kGemPicture, "+" + game::FormatCurrency(n) + " Diamonds"}};
    item->description = kDiamondsNotForSale;
    item->buyPrice = "OK";
    CardButton(s, card, item, Store("View"), kBlue, &IapButtonHandler::OpenBuyCanvas);
    gems.push_back(item);
  }
  // A pack short of diamonds offers the smallest diamond pack that covers its price.
  for (std::size_t i = 0; i < goldPacks.size(); ++i) {
    const int price = IapButtonHandler::GoldPacks()[i].diamonds;
    // Starts with the largest pack as the fallback. The search takes the first amount that covers
    // the price, which is the smallest only because `amounts` rises: a price of 300 passes over 80
    // and 200 and takes 500, while 7000 finds none and keeps 6500. A free pack, with price 0, gets
    // the pack of 80.
    IapButtonHandler* offer = gems.back();
    for (std::size_t k = 0; k < gems.size(); ++k)
      if (amounts[k] >= price) {
        offer = gems[k];
        break;
      }
    goldPacks[i]->recommendedGemPack = offer;
  }
}

// The promotional pop-up: one panel per promoted deal (the first deal of each group).
game::PromoAdPrompt* Promotion(Scene& s, game::DailyIapHandler* daily) {
  // Order 45 puts the promotion above the store's other pop-ups, with only the bonus card, made
  // with 50, higher.
  GameObject* screen = PopUpScreen(s, "Canvas_ShopPromo", 45);
  auto* promo = screen->AddComponent<game::PromoAdPrompt>();
  promo->dimedCanvas = screen;
  const std::vector<Deal> deals = Deals();
  for (int deal : {0, 3, 6, 9}) {
    const Deal& d = deals[static_cast<std::size_t>(deal)];
    const std::string name = "ShopPromo_" + std::to_string(deal);
    GameObject* panel = Panel(s, name, &screen->transform(), Vector2(0.5f), Vector2(0.0f), Vector2(620.0f, 420.0f), 4.0f);
    Transform* pt = &panel->transform();
    Label(Element(s, name + "_Caption", pt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -14.0f), Vector2(580.0f, 40.0f)),
          Store("Today's deal"), 26.0f, TextAnchor::MiddleCenter, kMuted);
    Label(Element(s, name + "_Title", pt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -54.0f), Vector2(580.0f, 56.0f)),
          Store(d.title), 44.0f, TextAnchor::MiddleCenter, kTitle);
    GameObject* pic = Element(s, name + "_Picture", pt, Vector2(0.5f, 1.0f), Vector2(0.5f), Vector2(0.0f, -180.0f), Vector2(130.0f, 130.0f));
    Box(pic, d.picture.color, false)->sprite = d.picture.sprite;
    Label(Fill(s, name + "_Mark", &pic->transform()), d.picture.mark, 40.0f, TextAnchor::MiddleCenter);
    Label(Element(s, name + "_Line", pt, Vector2(0.5f, 0.0f), Vector2(0.5f), Vector2(0.0f, 140.0f), Vector2(580.0f, 40.0f)),
          Store(d.lines.front().info.c_str()), 26.0f, TextAnchor::MiddleCenter);
    auto* quick = panel->AddComponent<game::QuickIapButton>();
    quick->promoAd = promo;
    quick->ownPopUp = panel;
    // The promotion points to the card's own handler, so "See the deal" works on the same item as
    // the card in the row. That needs dailyIaps to be complete, so DealsSection runs before this.
    quick->deal = daily->dailyIaps[static_cast<std::size_t>(deal)];
    ActionButton(s, quick, name + "_See", pt, Vector2(0.5f, 0.0f), Vector2(-130.0f, 56.0f), Vector2(240.0f, 68.0f), Store("See the deal"), kGo,
                 &game::QuickIapButton::OpenDeal, 28.0f);
    ActionButton(s, quick, name + "_Close", pt, Vector2(0.5f, 0.0f), Vector2(140.0f, 56.0f), Vector2(200.0f, 68.0f), Word("Close"), kBlue,
                 &game::QuickIapButton::CloseAd, 28.0f);
    // All four panels lie in the same spot and start hidden, inside a screen that is hidden too,
    // so a promotion needs both its panel and the screen switched on. The deal's number is stored
    // with the panel so that the handler can match them.
    panel->SetActive(false);
    promo->adIapsIndex.push_back(deal);
    promo->ads.push_back({deal, panel});
  }
  return promo;
}

}  // namespace

// Called once the hub's handler exists, since it writes the store's canvas, an Escape listener and
// a button into it. The store itself stays hidden until ShowShopCanvas is called.
void BuildShopScreen(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  GameObject* screen = menu::Screen(s, "Canvas_Shop", 20);
  screen->SetActive(false);
  hub->shopCanvas = screen;
  Transform* root = &screen->transform();
  Box(Fill(s, "Shop_Backdrop", root), kBackdrop);

  Parts parts;
  // The order follows the links: the confirmation needs the detail pop-up's canvas, and the chests
  // need the confirmation.
  parts.popUp = DetailPopUp(s);
  parts.success = SuccessPanel(s, parts.popUp->mainCanvas.get());
  parts.chests = ChestPanels(s, parts.success);
  parts.card = BonusCardScreen(s, "ShopBonus", 50, Sentence("The reward comes when the count ends"));

  // The row first: opening the store selects its first item that takes presses.
  constexpr float kViewWidth = 1280.0f;  // canvas units: the reference width, the row runs edge to edge
  GameObject* view = Element(s, "Shop_Row", root, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 40.0f), Vector2(kViewWidth, kRowHeight));
  // The content starts as wide as the view. It has to become as wide as the four sections together
  // before there is anything to scroll.
  GameObject* content = Element(s, "Shop_Row_Content", &view->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(0.0f),
                                Vector2(kViewWidth, kRowHeight));
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  // Horizontal position 0 is the left end, so the store opens on the gold section.
  scroll->SetNormalizedPosition(Vector2(0.0f, 0.5f));
  Transform* ct = &content->transform();

  std::vector<IapButtonHandler*> goldPacks;
  game::RandomAdReward* coins = GoldSection(s, ct, parts, goldPacks);
  GameObject* chestSection = ChestSection(s, ct, parts);
  game::DailyIapHandler* daily = DealsSection(s, screen, ct, parts);
  daily->secondPanel = chestSection;
  DiamondSection(s, ct, parts, daily, goldPacks);
  daily->scrollRect = scroll;
  daily->viewWidth = kViewWidth;
  daily->bonusCard = parts.card;
  daily->chestHandler = parts.chests;
  daily->successCanvas = parts.success;
  daily->popUp = parts.popUp;
  daily->freeCoins = coins;
  daily->promoAd = Promotion(s, daily);
  // Comes after all the sections, the view's width and the scroll view have been handed over, as
  // laying out the row needs them. A section or field added to the handler belongs above this
  // call.
  daily->ResetContentFilter();

  // The section buttons, each with its highlight under it.
  const char* const sections[4] = {"Gold", "Chests", "Daily Deals", "Diamonds"};
  void (game::DailyIapHandler::*const select[4])() = {&game::DailyIapHandler::SelectFirstOption, &game::DailyIapHandler::SelectSecondOption,
                                                      &game::DailyIapHandler::SelectThirdOption, &game::DailyIapHandler::SelectLastOption};
  for (int k = 0; k < 4; ++k) {
    // Centres at -354, -118, 118 and 354, even about the middle; 236 apart with buttons 230 wide
    // leaves gaps of 6. The same k picks caption, action and highlight, so the three lists must
    // keep one order, which is also the order of the sections in the row.
    const float x = -354.0f + 236.0f * static_cast<float>(k);
    const std::string name = std::string("Shop_Tab_") + std::to_string(k);
    ActionButton(s, daily, name, root, Vector2(0.5f, 1.0f), Vector2(x, -190.0f), Vector2(230.0f, 56.0f), Store(sections[k]), kBlue, select[k], 26.0f);
    GameObject* mark = Element(s, name + "_Highlight", root, Vector2(0.5f, 1.0f), Vector2(0.5f), Vector2(x, -226.0f), Vector2(230.0f, 6.0f));
    Box(mark, kTitle, false);
    daily->focusBtns[static_cast<std::size_t>(k)] = mark;
  }

  // The position is the button's centre: a margin of 24 from the corner plus half of its 200 by 70
  // size. Back calls the same ShowShopCanvas as the hub's store button.
  ActionButton(s, hub, "Shop_Back", root, Vector2(0.0f, 1.0f), Vector2(24.0f + 100.0f, -24.0f - 35.0f), Vector2(200.0f, 70.0f), Word("Back"), kBlue,
               &game::MainMenuHandler::ShowShopCanvas);
  Label(Element(s, "Shop_Header", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(500.0f, 70.0f)), Store("Store"),
        56.0f, TextAnchor::MiddleCenter, kTitle);
  BalancePanel(s, "Shop_Gold", root, 24.0f + 30.0f, false);
  BalancePanel(s, "Shop_Diamond", root, 24.0f + 100.0f, true);

  auto* slide = screen->AddComponent<game::ScreenTransition>();
  slide->tweens = tweens;
  // The row alone slides in, starting 90 units off. The title, tabs, balances and Back are
  // children of the root and stay where they are.
  slide->panel = view->GetComponent<RectTransform>();
  slide->slideFrom = Vector2(0.0f, -90.0f);

  // Escape closes the store's topmost pop-up before the store itself (none shows while it is closed).
  const Ref<game::DailyIapHandler> dailyRef = daily;
  // The result tells the hub whether the press was used up here. If the store's handler is gone
  // the answer is false, and the hub goes on with its own way back.
  hub->onBackFirst.push_back([dailyRef] {
    game::DailyIapHandler* d = dailyRef.get();
    return d && d->Back();
  });
  // This button belongs to the hub's column and not to the store's canvas, so it can be pressed
  // while the store is hidden.
  ActionButton(s, hub, "Shop_Button", HubExtrasColumn(s, hub), Vector2(0.5f, 1.0f), HubExtrasSlot(2), HubExtrasButtonSize, Store("Store"), kStoreButton,
               &game::MainMenuHandler::ShowShopCanvas);
}

}  // namespace content
