/*
 * Builds the power shop of the main menu into a scene: a hidden screen with two tabs of power
 * tiles, an information panel, a free-power offer with its bonus card, and the hub button that
 * leads in. BuildPowerScreen creates the menu component and the panel first, because the tiles it
 * then builds store pointers to both. The helpers create the widgets and hand them over through
 * fields of the menu, tile and panel components; prices, counts and times start as empty labels.
 * Buttons reach their components through Ref handles, so a press does nothing to a component that
 * has gone.
 */
#include "content/PowerScreen.h"

#include <array>
#include <string>

#include "content/HubScene.h"
#include "content/HudIcons.h"
#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "content/PowerDemo.h"
#include "content/PowerUpgradeTable.h"
#include "platform/ui/Slider.h"
#include "powers/PowerPickUp.h"
#include "progression/MainMenuHandler.h"
#include "progression/PowerUpInfo.h"
#include "progression/PowerUpMenu.h"
#include "progression/PowerUpPopup.h"
#include "progression/ScreenTransition.h"
#include "progression/SoundManager.h"
#include "saves/LocalizationManager.h"
#include "saves/PowerKeys.h"

using namespace platform;

namespace content {

using look::Rgb;
using namespace menu;

namespace {

using Menu = game::PowerUpMenu;
using Tile = game::PowerUpInfo;
using Popup = game::PowerUpPopup;

const Vector4 kCoin = Rgb(1.0f, 0.88f, 0.40f);        // the gold coin beside a price
const Vector4 kUpgrade = Rgb(0.18f, 0.66f, 0.30f);    // the upgrade buttons, the hub's green
const Vector4 kTrack = Rgb(0.22f, 0.24f, 0.30f);      // the progress bar's track
const Vector4 kTrackFull = Rgb(0.95f, 0.66f, 0.12f);  // the track once fully upgraded, gold
const Vector4 kBadge = Rgb(0.20f, 0.45f, 0.90f);      // the progress value's badge
const Vector4 kBadgeFull = Rgb(0.98f, 0.78f, 0.30f);  // the badge once fully upgraded
const Vector4 kRefusal = Rgb(1.0f, 0.55f, 0.45f);
// The tiles' picture backdrops: the attack powers in their own colours, the summons in earth tones.
const std::array<Vector4, 7> kPowerColours{Rgb(0.90f, 0.36f, 0.12f), Rgb(0.35f, 0.70f, 0.95f), Rgb(0.25f, 0.55f, 0.95f),
                                           Rgb(0.45f, 0.45f, 0.62f), Rgb(0.55f, 0.34f, 0.20f), Rgb(0.70f, 0.48f, 0.26f),
                                           Rgb(0.40f, 0.50f, 0.28f)};

// Creates the canvas already switched off, so nothing built under it shows until its owner
// activates it. The orders used here stack the layers: power screen 20, information panel 30,
// offer 45, with the bonus card at 50 on top.
GameObject* HiddenScreen(Scene& s, const std::string& name, int order) {
  GameObject* o = menu::Screen(s, name, order);
  o->SetActive(false);
  return o;
}

// The power's picture: its icon of the race's power wheel.
std::string IconOf(std::string_view powerName) {
  // The icon is found in two hops: the name gives the power's saved keys, and the count key among
  // them picks the row of the kind table that holds the wheel image's index. A name without keys
  // gives an empty string.
  const game::PowerKeys* keys = game::keys::FindPower(powerName);
  if (!keys) return {};
  for (const game::PowerKind& k : game::kPowerKindTable)
    if (k.countKey == keys->countKey && k.wheelImage >= 0 && k.wheelImage < 10) return kPowerIconSprites[k.wheelImage];
  // Reached when no kind shares the count key, or when the kinds that do have a wheel index
  // outside 0 to 9, the range of the wheel's ten icons.
  return {};
}

// A button with a word at its left and a coin and a price at its right; the price label is
// returned in `price`, the coin in `coin`.
Button* PriceButton(Scene& s, const std::string& name, Transform* parent, Vector2 position, Vector2 size, const std::string& word,
                    const Vector4& colour, float fontSize, Text*& price, GameObject*& coin) {
  // Made with an empty caption, because the word belongs in the left half only and is set below,
  // after its label has been resized.
  Button* b = MakeButton(s, name, parent, Vector2(0.5f, 1.0f), position, size, "", colour, fontSize);
  Transform* bt = &b->transform();
  if (Text* caption = Caption(b)) {
    // The anchors stretch the caption over the button's left half, and the negative size trims it:
    // on a 248 by 44 button, 124 - 16 gives a width of 108 and 44 - 8 a height of 36. The right
    // half stays free for the coin and the price.
    auto* rt = caption->gameObject().GetComponent<RectTransform>();
    rt->anchorMin = Vector2(0.0f);
    rt->anchorMax = Vector2(0.5f, 1.0f);
    rt->sizeDelta = Vector2(-16.0f, -8.0f);
    rt->anchoredPosition = Vector2(4.0f, 0.0f);
    caption->alignment = TextAnchor::MiddleLeft;
    caption->text = word;
  }
  // The coin, and the price just after it.
  coin = Element(s, name + "_Coin", bt, Vector2(0.5f, 0.5f), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.0f), Vector2(22.0f, 22.0f));
  Box(coin, kCoin, false);
  // Starts 30 right of the button's middle, 8 past the 22-wide coin, and stops 8 short of the
  // right edge: on a 248-wide button it is 124 - 38 = 86 wide and ends at 116 of 124. An unusually
  // long price has only this width.
  price = Label(Element(s, name + "_Price", bt, Vector2(0.5f, 0.5f), Vector2(0.0f, 0.5f), Vector2(30.0f, 0.0f),
                        Vector2(0.5f * size.x - 38.0f, size.y - 8.0f)),
                "", fontSize, TextAnchor::MiddleLeft);
  return b;
}

// A tile's or the panel's buy and upgrade buttons, `size` each, centred `y` and `y - gap` from
// the top of `parent`, each clicking and then doing its operation on `target`; and the line that
// says a balance is short, `refusalWidth` wide, centred `refusalY` from the top.
struct PriceButtons {
  // Only the price label of the buy button is handed back; the upgrade side also returns its
  // button and its coin, so the owner can change those later.
  Text* buyPrice = nullptr;
  Button* upgrade = nullptr;
  Text* upgradePrice = nullptr;
  GameObject* upgradeCoin = nullptr;
  GameObject* refusal = nullptr;
};
// T is the component that owns the operations, here a tile or the information panel, and R is
// whatever they return, which the buttons discard. Both operations must share that return type.
template <class T, class R>
PriceButtons BuyAndUpgrade(Scene& s, const std::string& name, Transform* parent, T* target, R (T::*buy)(), R (T::*upgrade)(),
                           float y, float gap, Vector2 size, float fontSize, float refusalY, float refusalWidth) {
  PriceButtons p;
  const Ref<T> self(target);
  // Makes a button handler from a member function. The handler holds copies of the Ref and of the
  // method pointer, so it stays usable after this function has returned; the click sounds even if
  // the target has gone, and only the operation is skipped.
  auto clickThen = [self](R (T::*action)()) {
    return [self, action] {
      game::SoundManager::Click();
      if (T* t = self.get()) (t->*action)();
    };
  };
  // Receives the buy button's coin because PriceButton has to write it somewhere; it is not kept.
  GameObject* coin = nullptr;
  PriceButton(s, name + "_Buy", parent, Vector2(0.0f, y), size, Word("Buy"), kGold, fontSize, p.buyPrice, coin)
      ->onClick.AddListener(clickThen(buy));
  p.upgrade = PriceButton(s, name + "_Upgrade", parent, Vector2(0.0f, y - gap), size, Word("Upgrade"), kUpgrade, fontSize, p.upgradePrice,
                          p.upgradeCoin);
  p.upgrade->onClick.AddListener(clickThen(upgrade));
  // The pivot is on the top edge, so the line hangs down 40 from `refusalY`. It starts hidden, and
  // the owner shows it through the returned pointer.
  p.refusal = Element(s, name + "_Refusal", parent, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, refusalY),
                      Vector2(refusalWidth, 40.0f));
  Box(p.refusal, Vector4(0.05f, 0.05f, 0.07f, 0.92f), false);
  Label(Fill(s, name + "_Refusal_Text", &p.refusal->transform(), 4.0f), Word("Not enough gold"), fontSize - 2.0f, TextAnchor::MiddleCenter,
        kRefusal);
  p.refusal->SetActive(false);
  return p;
}

// A caption over a value, `width` wide, centred `x` from its parent's centre and `y` from its top.
Text* CaptionedValue(Scene& s, const std::string& name, Transform* parent, float x, float y, float width, const std::string& caption,
                     float valueSize) {
  // The caption's top edge is at `y`, and the value begins 22 lower, right under it. With `y` at
  // -214 and a value size of 26, the caption covers 214 to 236 from the top and the value 236 to
  // 270. Only the value's label is returned, since the caption never changes.
  Label(Element(s, name + "_Caption", parent, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(x, y), Vector2(width, 22.0f)), caption,
        17.0f, TextAnchor::MiddleCenter, kMuted);
  return Label(Element(s, name, parent, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(x, y - 22.0f), Vector2(width, valueSize + 8.0f)),
               "", valueSize, TextAnchor::MiddleCenter);
}

// The progress bar: the value's badge at the left, the bar, and "20/100" over the bar.
struct Progress {
  // The slider and the track image sit on the same object; the track and badge images are returned
  // so that their look can be changed once the power is fully upgraded.
  Slider* slider = nullptr;
  Image* track = nullptr;
  Image* badge = nullptr;
  Text* value = nullptr;
  Text* of = nullptr;
};
// The badge takes the first 46 units from the left, then comes a gap of 10, and the bar fills the
// rest. For a width of 240 the badge runs from -120 to -74 and the bar from -64 to 120. The bar
// lies slightly below `y` and the "of" text just above it, so the two don't overlap.
Progress ProgressBar(Scene& s, const std::string& name, Transform* parent, float y, float width) {
  Progress p;
  GameObject* badge = Element(s, name + "_Badge", parent, Vector2(0.5f, 1.0f), Vector2(0.0f, 0.5f), Vector2(-0.5f * width, y),
                              Vector2(46.0f, 32.0f));
  p.badge = Box(badge, kBadge, false);
  p.value = Label(Fill(s, name + "_Value", &badge->transform()), "", 20.0f, TextAnchor::MiddleCenter);
  GameObject* bar = Element(s, name + "_Bar", parent, Vector2(0.5f, 1.0f), Vector2(0.0f, 0.5f), Vector2(-0.5f * width + 56.0f, y - 8.0f),
                            Vector2(width - 56.0f, 12.0f));
  p.track = Box(bar, kTrack, false);
  p.slider = bar->AddComponent<Slider>();
  p.slider->SetMaxValue(100.0f);  // percent
  p.slider->interactable = false;  // a display: the arrows never stop on it
  p.of = Label(Element(s, name + "_Of", parent, Vector2(0.5f, 1.0f), Vector2(1.0f, 0.5f), Vector2(0.5f * width, y + 10.0f),
                       Vector2(width - 56.0f, 22.0f)),
               "", 17.0f, TextAnchor::MiddleRight, kText);
  return p;
}

// The full looks name no sprite and only give a colour, so a finished upgrade recolours the bar
// and badge instead of swapping pictures.
void SetMaxLooks(Tile* t) {
  t->sliderMaxSprite = {"", kTrackFull};
  t->valueMaxSprite = {"", kBadgeFull};
}

// One power's tile, `k` in the menu's order, centred `x` across its tab.
Tile* BuildTile(Scene& s, Menu* menu, Popup* popup, Transform* tab, int k, const PowerUpgradeRow& row, float x) {
  // Prefixes the names of the tile's parts, which keeps them distinct between tiles as long as `k`
  // is.
  const std::string id = "Power_" + std::to_string(k);
  GameObject* frame = Panel(s, id, tab, Vector2(0.5f), Vector2(x, 0.0f), Vector2(280.0f, 430.0f), 3.0f);
  Transform* ft = &frame->transform();
  auto* t = frame->AddComponent<Tile>();
  const game::PowerKeys* keys = game::keys::FindPower(row.powerName);
  t->powerName = std::string(row.powerName);
  t->typeName = std::string(row.typeName);
  // A power name unknown to the key table leaves this empty instead of stopping the build.
  t->savedPowerName = keys ? std::string(keys->countKey) : std::string();
  // The first entry is the time before any upgrade; the check is needed because front() on an
  // empty list is undefined.
  t->defaultTime = row.upgradeTime.empty() ? 0 : row.upgradeTime.front();
  t->upgradeCount = row.upgradeCount;
  t->buyCost = row.buyCost;
  // The limit is the number of time entries, so adding an entry to a row's times also raises its
  // upgrade limit. The row's costs have to be kept in step.
  t->maxUpdateCount = static_cast<int>(row.upgradeTime.size());
  t->upgradeTime = row.upgradeTime;
  t->upgradeCost = row.upgradeCost;
  t->powerUse = std::string(row.powerUse);
  t->powerRecommed = std::string(row.powerRecommed);
  t->vclip = PowerDemoClip(row.powerName);
  t->popupInfo = popup;
  SetMaxLooks(t);

  Label(Element(s, id + "_Name", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -12.0f), Vector2(260.0f, 38.0f)),
        Word(row.powerName), 30.0f, TextAnchor::MiddleCenter, kTitle);
  Label(Element(s, id + "_Type", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -50.0f), Vector2(260.0f, 24.0f)),
        Word(row.typeName), 18.0f, TextAnchor::MiddleCenter, kMuted);

  // The picture, and the way to the information panel under it.
  GameObject* picture = Element(s, id + "_Picture", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -80.0f), Vector2(88.0f, 88.0f));
  // `k` indexes the seven backdrop colours directly, so a further row in the upgrade table needs a
  // further colour as well.
  Box(picture, kPowerColours[static_cast<std::size_t>(k)], false);
  GameObject* icon = Fill(s, id + "_Icon", &picture->transform(), 8.0f);
  // White leaves the icon's own colours untinted.
  t->powerSprite = Box(icon, Vector4(1.0f), false);
  t->powerSprite->sprite = IconOf(row.powerName);
  Button* info = MakeButton(s, id + "_Info", ft, Vector2(0.5f, 1.0f), Vector2(0.0f, -190.0f), Vector2(130.0f, 34.0f), Word("Info"), kBlue, 20.0f);
  const Ref<Tile> self(t);
  info->onClick.AddListener([self] {
    if (Tile* tile = self.get()) tile->OpenInfoPanel();
  });

  // The two columns are 120 wide and centred 65 either side of the middle, so they run from -125
  // to -5 and from 5 to 125 inside the 280-wide tile.
  t->totalNumberText = CaptionedValue(s, id + "_Units", ft, -65.0f, -214.0f, 120.0f, Word("Units"), 26.0f);
  t->totalTimeText = CaptionedValue(s, id + "_Time", ft, 65.0f, -214.0f, 120.0f, Word("Time"), 26.0f);
  const Progress bar = ProgressBar(s, id + "_Progress", ft, -296.0f, 240.0f);
  t->valueSlider = bar.slider;
  t->sliderImage = bar.track;
  t->valueImage = bar.badge;
  t->valueText = bar.value;
  t->otherValueText = bar.of;

  // The refusal line lies over the picture.
  const PriceButtons buttons =
      BuyAndUpgrade(s, id, ft, t, &Tile::BuyPower, &Tile::UpgradePower, -344.0f, 52.0f, Vector2(248.0f, 44.0f), 22.0f, -104.0f, 260.0f);
  // The buttons above are centred 344 and 396 down and are 44 tall, which leaves 8 between them
  // and ends the lower one at 418 of the tile's 430. The refusal line covers 104 to 144, within
  // the picture's 80 to 168.
  t->buyText = buttons.buyPrice;
  t->upgradeButton = buttons.upgrade;
  t->updateText = buttons.upgradePrice;
  t->upgradeCoin = buttons.upgradeCoin;
  t->refusalLine = buttons.refusal;

  // The flashes: a glow over the tile for an upgrade, "+1" beside the units for a unit.
  GameObject* glow = Fill(s, id + "_UpgradeEffect", ft);
  Box(glow, Vector4(1.0f, 0.84f, 0.35f, 0.28f), false);
  glow->SetActive(false);
  t->upgradeEffect = glow;
  // Spans 232 to 262 from the top, level with the units value, and straddles the gap between the
  // units and time columns.
  GameObject* plus = Element(s, id + "_BuyEffect", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(-10.0f, -232.0f), Vector2(40.0f, 30.0f));
  Label(plus, "+1", 24.0f, TextAnchor::MiddleCenter, kGo);
  plus->SetActive(false);
  t->buyEffect = plus;
  // Tiles are appended in the order they are built, tab 0's rows and then tab 1's. The position in
  // this list therefore equals `k` only while the upgrade table lists all of tab 0 before tab 1.
  menu->powerInfos.emplace_back(t);
  return t;
}

// The information panel, over the screen.
Popup* BuildInfoPanel(Scene& s, Tweens* tweens) {
  GameObject* screen = HiddenScreen(s, "Canvas_PowerInfo", 30);
  Transform* root = &screen->transform();
  Box(Fill(s, "PowerInfo_Scrim", root), kScrim);
  // The component sits on the hidden canvas itself, and `holder` points back to that same object.
  // One panel serves every tile.
  auto* p = screen->AddComponent<Popup>();
  p->holder = screen;
  GameObject* frame = Panel(s, "PowerInfo_Frame", root, Vector2(0.5f), Vector2(0.0f), Vector2(980.0f, 580.0f), 4.0f);
  Transform* ft = &frame->transform();

  // Left: the demonstration. Right: the picture, name and type, the numbers and the buttons.
  p->videoPlayer = BuildPowerDemo(s, ft, Vector2(-245.0f, 70.0f));
  GameObject* picture = Element(s, "PowerInfo_Picture", ft, Vector2(0.5f, 1.0f), Vector2(0.0f, 1.0f), Vector2(30.0f, -30.0f), Vector2(84.0f, 84.0f));
  p->powerImage = Box(picture, Vector4(1.0f), false);
  // Begins at 128 from the middle, 14 past the picture (30 + 84), and ends at 458, inside the
  // frame's half width of 490.
  p->nameText = Label(Element(s, "PowerInfo_Name", ft, Vector2(0.5f, 1.0f), Vector2(0.0f, 1.0f), Vector2(128.0f, -28.0f), Vector2(330.0f, 50.0f)),
                      "", 40.0f, TextAnchor::MiddleLeft, kTitle);
  p->typeText = Label(Element(s, "PowerInfo_Type", ft, Vector2(0.5f, 1.0f), Vector2(0.0f, 1.0f), Vector2(128.0f, -78.0f), Vector2(330.0f, 30.0f)),
                      "", 22.0f, TextAnchor::MiddleLeft, kMuted);
  // A container for the right half, so that the same helpers as the tiles' can place their parts
  // from its top. It spans 25 to 465 from the frame's middle, and y = 0 inside it lies 130 below
  // the frame's top.
  Transform* right = &Element(s, "PowerInfo_Numbers", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(245.0f, -130.0f), Vector2(440.0f, 300.0f))
                          ->transform();
  p->totalNumberText = CaptionedValue(s, "PowerInfo_Units", right, -110.0f, 0.0f, 180.0f, Word("Units"), 30.0f);
  p->totalTimeText = CaptionedValue(s, "PowerInfo_Time", right, 110.0f, 0.0f, 180.0f, Word("Time"), 30.0f);
  const Progress bar = ProgressBar(s, "PowerInfo_Progress", right, -92.0f, 400.0f);
  p->upgradeSlider = bar.slider;
  p->sliderImage = bar.track;
  p->sliderValueImage = bar.badge;
  p->valueText = bar.value;
  p->otherValueText = bar.of;
  // These repeat the colours the bar was just built with. The tiles are given the fully upgraded
  // looks instead, so the two components hold opposite halves of the same pair.
  p->sliderPanelSprite = {"", kTrack};
  p->sliderPanelBgSprite = {"", kBadge};

  // The refusal line lies over the units and the time.
  const PriceButtons buttons = BuyAndUpgrade(s, "PowerInfo", right, p, &Popup::BuyPower, &Popup::UpgradePower, -150.0f, 66.0f,
                                             Vector2(320.0f, 54.0f), 26.0f, -30.0f, 400.0f);
  // Inside the container the buttons are centred 150 and 216 down and are 54 tall, so they cover
  // 123 to 177 and 189 to 243, below the progress badge that ends at 108.
  p->buyText = buttons.buyPrice;
  p->upgradeButton = buttons.upgrade;
  p->upgradeText = buttons.upgradePrice;
  p->upgradeCoin = buttons.upgradeCoin;
  p->refusalLine = buttons.refusal;
  const Ref<Popup> self(p);

  // Under both: how to use the power and when.
  p->useText = Label(Element(s, "PowerInfo_Use", ft, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 138.0f), Vector2(920.0f, 34.0f)),
                     "", 22.0f, TextAnchor::MiddleLeft, kText);
  p->recommedText = Label(Element(s, "PowerInfo_Recommend", ft, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 100.0f), Vector2(920.0f, 34.0f)),
                          "", 22.0f, TextAnchor::MiddleLeft, kMuted);
  Button* close = MakeButton(s, "PowerInfo_Close", ft, Vector2(0.5f, 0.0f), Vector2(0.0f, 46.0f), Vector2(220.0f, 56.0f), Word("Close"), kBlue, 26.0f);
  // Uses the Ref and not `p`, because the handler lives on in the button after this function has
  // returned.
  close->onClick.AddListener([self] {
    game::SoundManager::Click();
    if (Popup* panel = self.get()) panel->ClosePanel();
  });

  // The transition sits on the canvas but moves only the frame, so the scrim stays still while the
  // panel rises from 80 below its place.
  auto* slide = screen->AddComponent<game::ScreenTransition>();
  slide->tweens = tweens;
  slide->panel = frame->GetComponent<RectTransform>();
  slide->slideFrom = Vector2(0.0f, -80.0f);
  return p;
}

// The free-power offer: Take shows the bonus card, No Thanks closes it.
GameObject* BuildOffer(Scene& s, Menu* m) {
  GameObject* screen = HiddenScreen(s, "Canvas_FreePower", 45);
  // Both answers are methods of the menu, which is why the offer needs no component of its own.
  OfferPrompt(s, screen, "FreePower", 620.0f, Word("Free Power"), Sentence("Watch a short bonus card for a free power."), Word("Take"),
              Word("No Thanks"), m, &Menu::TakeFreePower, &Menu::CloseADPopUp);
  return screen;
}

// The grant's announcement over the tiles: the power's picture and name, for three seconds. It
// takes no presses and no focus, and it lies on the power screen, so it goes with the screen.
void BuildAnnouncement(Scene& s, Menu* m, Transform* root) {
  GameObject* frame = Panel(s, "PowerReward_Frame", root, Vector2(0.5f), Vector2(0.0f), Vector2(460.0f, 280.0f), 4.0f);
  Transform* ft = &frame->transform();
  Label(Element(s, "PowerReward_Title", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(420.0f, 50.0f)),
        Word("Free Power!"), 40.0f, TextAnchor::MiddleCenter, kTitle);
  GameObject* picture = Element(s, "PowerReward_Picture", ft, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, -4.0f), Vector2(110.0f, 110.0f));
  // Left without a sprite here; the pictures for it are the menu's `rewardSprites`, filled in
  // BuildPowerScreen.
  m->rewardCanvasImage = Box(picture, Vector4(1.0f), false);
  m->rewardInfoText = Label(Element(s, "PowerReward_Name", ft, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 16.0f), Vector2(420.0f, 50.0f)),
                            "", 36.0f, TextAnchor::MiddleCenter, kText);
  frame->SetActive(false);
  // Despite the field's name this is a frame on the power screen and not a canvas of its own.
  m->rewardCanvas = frame;
}

}  // namespace

// Call once per hub scene with a valid `hub`, which is written to straight away. The order of the
// steps matters: the menu comes before everything that registers with it, and the tab panels
// before the tiles that are parented to them.
void BuildPowerScreen(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  GameObject* screen = HiddenScreen(s, "Canvas_Powers", 20);
  Transform* root = &screen->transform();
  hub->powerCanvas = screen;
  // The menu gets an object of its own, not the power canvas, so switching that canvas off doesn't
  // switch the menu off with it.
  auto* m = s.CreateObject("PowerUpMenu")->AddComponent<Menu>();
  hub->powerUpMenu = m;
  Popup* popup = BuildInfoPanel(s, tweens);
  m->infoPanel = popup;

  Box(Fill(s, "Powers_Backdrop", root), Vector4(0.06f, 0.07f, 0.11f, 0.90f));
  // The tabs first: the first of them has the focus as the screen opens.
  GameObject* tabsRow = Element(s, "Powers_TabRow", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -104.0f), Vector2(520.0f, 60.0f));
  // Holds pointers to the table's rows, so PowerUpgradeTable has to return a reference to lasting
  // storage and not a temporary. A row's index in this list is the `k` that names its tile and
  // picks its backdrop and reward picture.
  const std::vector<const PowerUpgradeRow*> rows = [] {
    std::vector<const PowerUpgradeRow*> r;
    for (const PowerUpgradeRow& row : PowerUpgradeTable()) r.push_back(&row);
    return r;
  }();
  // As tall as a tile and 1240 wide, room for four tiles in a tab: three steps of 300 plus one
  // width of 280 make 1180. A fifth would reach 1480.
  GameObject* body = Element(s, "Powers_Tiles", root, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, -46.0f), Vector2(1240.0f, 430.0f));
  const Ref<Menu> menuRef(m);
  for (int tab = 0; tab < 2; ++tab) {
    const float tx = tab == 0 ? -130.0f : 130.0f;
    Button* b = MakeButton(s, "Powers_Tab" + std::to_string(tab), &tabsRow->transform(), Vector2(0.5f, 1.0f), Vector2(tx, -24.0f),
                           Vector2(240.0f, 48.0f), Word(kPowerTabNames[tab]), kBlue, 26.0f);
    // `tab` is captured by value, since the loop variable has moved on by the time of a press. The
    // number must match the positions in `focuses` and `powerPanels`, which this loop fills in the
    // same order.
    b->onClick.AddListener([menuRef, tab] {
      game::SoundManager::Click();
      if (Menu* menu = menuRef.get()) menu->SwitchPanel(tab);
    });
    // The underline that marks a tab: its top is at 52, 4 below the button, which ends at 48.
    GameObject* mark = Element(s, "Powers_TabMark" + std::to_string(tab), &tabsRow->transform(), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                               Vector2(tx, -52.0f), Vector2(240.0f, 6.0f));
    Box(mark, kTitle, false);
    m->focuses.emplace_back(mark);
    GameObject* panel = Fill(s, "Powers_TabPanel" + std::to_string(tab), &body->transform());
    m->powerPanels.emplace_back(panel);
  }
  // The tiles in the menu's order, each in its tab, spread evenly across it.
  for (int tab = 0; tab < 2; ++tab) {
    // The tab's tiles are counted before any is placed, because the position of the first depends
    // on the total.
    int inTab = 0;
    for (const PowerUpgradeRow* r : rows) inTab += r->tab == tab ? 1 : 0;
    int placed = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      if (rows[k]->tab != tab) continue;
      // Centres the tiles at steps of 300, which leaves 20 between them: three land at -300, 0 and
      // 300, four at -450, -150, 150 and 450, and a single one at 0. `placed` counts this tab's
      // tiles only, while `k` keeps the row's index in the whole table.
      const float x = 300.0f * (static_cast<float>(placed++) - 0.5f * static_cast<float>(inTab - 1));
      BuildTile(s, m, popup, &m->powerPanels[static_cast<std::size_t>(tab)]->transform(), static_cast<int>(k), *rows[k], x);
    }
  }
  // Follows the table's order and stops at the shorter of the two lists, so rows beyond the menu's
  // slots get no picture and spare slots keep what they had.
  for (std::size_t k = 0; k < rows.size() && k < m->rewardSprites.size(); ++k)
    m->rewardSprites[k] = {IconOf(rows[k]->powerName), Vector4(1.0f)};

  // Under the tiles: the free power and how many grants are left.
  Button* free = ActionButton(s, m, "Powers_FreePower", root, Vector2(0.5f, 0.0f), Vector2(0.0f, 58.0f), Vector2(300.0f, 60.0f), Word("Free Power"),
                              Rgb(0.60f, 0.30f, 0.80f), &Menu::ShowADPopUp, 28.0f);
  m->adPowerBtn = &free->gameObject();
  // Starts 20 to the right of the free-power button, whose right edge is at 150, on the same
  // centre line.
  m->adInfoText = Label(Element(s, "Powers_FreePower_Left", root, Vector2(0.5f, 0.0f), Vector2(0.0f, 0.5f), Vector2(170.0f, 58.0f), Vector2(300.0f, 30.0f)),
                        "", 20.0f, TextAnchor::MiddleLeft, kMuted);

  // The position is the margin plus half the button's size, so the edges lie 24 from the corner.
  // This calls the same ShowPowerCanvas as the hub's button below, so a change to that method
  // affects both the way in and the way out.
  ActionButton(s, hub, "Powers_Back", root, Vector2(0.0f, 1.0f), Vector2(24.0f + 100.0f, -24.0f - 35.0f), Vector2(200.0f, 70.0f), Word("Back"), kBlue,
               &game::MainMenuHandler::ShowPowerCanvas);
  Label(Element(s, "Powers_Header", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(500.0f, 70.0f)), Word("Powers"),
        56.0f, TextAnchor::MiddleCenter, kTitle);
  BalancePanel(s, "Powers_Gold", root, 24.0f + 30.0f, false);

  // Only the tiles' body slides in, from 90 below; the tabs, header, balance and buttons hang on
  // the root and stay put.
  auto* slide = screen->AddComponent<game::ScreenTransition>();
  slide->tweens = tweens;
  slide->panel = body->GetComponent<RectTransform>();
  slide->slideFrom = Vector2(0.0f, -90.0f);

  BuildAnnouncement(s, m, root);
  // The offer and the bonus card are separate canvases, not children of the power screen, so
  // hiding that screen doesn't hide them.
  m->adPopupCanvas = BuildOffer(s, m);
  m->bonusCard = BonusCardScreen(s, "PowerBonus", 50, Sentence("A free power when the count ends"));

  // The way in has to be outside the power canvas, which starts hidden, so it goes in slot 1 of
  // the hub's extras column.
  ActionButton(s, hub, "Powers_Button", HubExtrasColumn(s, hub), Vector2(0.5f, 1.0f), HubExtrasSlot(1), HubExtrasButtonSize, Word("Powers"),
               Rgb(0.95f, 0.50f, 0.12f), &game::MainMenuHandler::ShowPowerCanvas);
}

}  // namespace content
