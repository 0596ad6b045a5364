/*
 * Sets up the hub's garage in one pass: BuildGarageScreen makes the widgets, binds their buttons
 * to methods of the CarSelectionHandler (Back to the hub's) and stores the parts that change with
 * the car in the handler's fields. The car models take a separate path. BuildDisplayModels makes
 * one light holder per catalogue entry, and its list has to be in the Showroom before
 * BuildGarageScreen runs, which copies it into the handler. A holder's real model is built only
 * when it is first enabled, and CentredRow keeps placing the action buttons as they come and go.
 */
#include "content/GarageScreen.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Catalogue.h"
#include "content/HubScene.h"
#include "content/HudIcons.h"
#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"
#include "progression/BonusCard.h"
#include "progression/CarSelectionHandler.h"
#include "progression/MainMenuHandler.h"
#include "progression/RotationHandler.h"
#include "progression/ScreenTransition.h"
#include "saves/CarsList.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace content {

using look::Rgb;
using namespace menu;

// ---- Display models ----------------------------------------------------------------------------

void BuildShowroomModel(Scene& s, int catalogueIndex, Transform* parent) {
  // An index outside the catalogue leaves the parent empty, so CatalogueLook is never asked for an
  // entry that does not exist.
  if (catalogueIndex < 0 || catalogueIndex >= static_cast<int>(MakeCarCatalogue()->Cars.size())) return;
  BuildCarModel(s, CatalogueLook(catalogueIndex), parent);
}

// The flag makes this a one-time build: hiding the holder keeps its parts, and showing it again
// adds no second car. A change of catalogueIndex after the first showing therefore has no effect,
// and an index outside the catalogue still counts as built.
void ShowroomModel::OnEnable() {
  if (built_) return;
  built_ = true;
  BuildShowroomModel(scene(), catalogueIndex, &transform());
}

std::vector<GameObject*> BuildDisplayModels(Scene& s, Transform* seat, int shown) {
  const int size = static_cast<int>(MakeCarCatalogue()->Cars.size());
  std::vector<GameObject*> models;
  models.reserve(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    // Position i in the returned list, the holder's name and its catalogueIndex all stand for the
    // same entry; callers rely on that to find a car's model by its index.
    GameObject* holder = s.CreateObject("Showroom_Model_" + std::to_string(i), seat);
    // The index has to be set before OnEnable runs, because the model is built from it once and is
    // not rebuilt.
    holder->AddComponent<ShowroomModel>()->catalogueIndex = i;
    // With `shown` at -1, for example, no i matches and every holder ends up hidden.
    holder->SetActive(i == shown);
    models.push_back(holder);
  }
  return models;
}

// Works in two passes, since the first centre cannot be known before the whole width is. Two shown
// buttons 200 wide with a gap of 20 make 420, so x starts at -210, the first centre is -110, x
// moves on to 10 and the second centre is 110. A single button lands on 0, and with none shown
// nothing is moved. Being redone in LateUpdate, the row follows buttons that were shown or hidden
// since the last pass.
void CentredRow::LateUpdate() {
  std::vector<RectTransform*> shown;
  float width = 0.0f;
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (auto* rt = child->gameObject().GetComponent<RectTransform>()) {
        // The gap is added only before the second and later children, so n of them count n - 1
        // gaps; one more would push the row off centre.
        width += rt->sizeDelta.x + (shown.empty() ? 0.0f : gap);
        shown.push_back(rt);
      }
  float x = -0.5f * width;
  for (RectTransform* rt : shown) {
    // This replaces whatever position the child was given, its y included. The sums take the
    // child's anchor and pivot to be at the centre, as those of the garage's buttons are.
    rt->anchoredPosition = Vector2(x + 0.5f * rt->sizeDelta.x, 0.0f);
    x += rt->sizeDelta.x + gap;
  }
}

namespace {

using Garage = game::CarSelectionHandler;

const Vector4 kDiamond = Rgb(0.25f, 0.70f, 0.85f);  // the diamond buy button, the hub's diamond blue a shade darker
const Vector4 kBarLabel = kMuted;

// The type badges' colours, by CarsType value: old brass, army green, sky blue, mail red, site
// yellow, racing red, purple, steel blue, orange, candy pink.
const std::array<Vector4, game::CarsTypeCount> kTypeColours{
    Rgb(0.62f, 0.48f, 0.28f), Rgb(0.36f, 0.48f, 0.26f), Rgb(0.30f, 0.62f, 0.88f), Rgb(0.80f, 0.22f, 0.20f),
    Rgb(0.90f, 0.70f, 0.10f), Rgb(0.85f, 0.12f, 0.16f), Rgb(0.55f, 0.30f, 0.75f), Rgb(0.40f, 0.52f, 0.68f),
    Rgb(0.95f, 0.50f, 0.12f), Rgb(0.95f, 0.52f, 0.72f)};

GameObject* Screen(Scene& s, const std::string& name, int order) {
  // The menu:: prefix is needed: without it the name would resolve to this function and call
  // itself without end.
  GameObject* o = menu::Screen(s, name, order);
  o->SetActive(false);
  return o;
}

// A buy button: a coin of the currency at its left and the price beside it; returns the button,
// its price label in `price`.
Button* BuyButton(Scene& s, Garage* garage, const std::string& name, Transform* parent, const Vector4& colour, const Vector4& coin,
                  void (Garage::*action)(), Text*& price) {
  Button* b = ActionButton(s, garage, name, parent, Vector2(0.5f), Vector2(0.0f), Vector2(200.0f, 80.0f), "", colour, action, 34.0f);
  Transform* bt = &b->transform();
  Box(Element(s, name + "_Coin", bt, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(18.0f, 0.0f), Vector2(36.0f, 36.0f)), coin, false);
  // The button is made with an empty caption, and that label becomes the price, handed back
  // through `price` for the caller to store.
  price = Caption(b);
  // The caption is stretched over the button and then trimmed to clear the coin. On the 200 wide
  // button it is 200 - 72 = 128 wide with its centre 27 right of the middle, so with a centred
  // pivot it runs from 63 to 191, while the coin takes 18 to 54. That leaves 9 units on either
  // side of the price. Changing the coin's size or offset means working out both numbers again.
  if (GameObject* caption = price ? &price->gameObject() : nullptr) {
    auto* rt = caption->GetComponent<RectTransform>();
    rt->anchorMin = Vector2(0.0f);
    rt->anchorMax = Vector2(1.0f);
    rt->sizeDelta = Vector2(-72.0f, -12.0f);
    rt->anchoredPosition = Vector2(27.0f, 0.0f);
  }
  return b;
}

// The car's panel on the left: type badge with the type buttons, name, type, caption, stars, the
// five stat bars and the ownership line.
GameObject* InfoPanel(Scene& s, Garage* g, Transform* root) {
  // The position is that of the panel's centre: a margin of 24 plus half the width of 440, so the
  // left edge stands at 24 and the right edge at 464.
  GameObject* panel = Panel(s, "Car_Info_Panel", root, Vector2(0.0f, 0.5f), Vector2(24.0f + 220.0f, -40.0f), Vector2(440.0f, 560.0f), 4.0f);
  Transform* pt = &panel->transform();
  const Vector2 top(0.5f, 1.0f);

  ActionButton(s, g, "Type_Prev", pt, Vector2(0.0f, 1.0f), Vector2(46.0f, -44.0f), Vector2(56.0f, 56.0f), "<", kBlue, &Garage::PrevCarType, 34.0f);
  GameObject* badge = Element(s, "Car_Type_Badge", pt, top, Vector2(0.5f), Vector2(0.0f, -44.0f), Vector2(260.0f, 56.0f));
  g->carTypeImage = Box(badge, kTypeColours[0], false);
  g->carTypeMainText = Label(Fill(s, "Car_Type_Badge_Text", &badge->transform(), 4.0f), "", 28.0f, TextAnchor::MiddleCenter);
  ActionButton(s, g, "Type_Next", pt, Vector2(1.0f, 1.0f), Vector2(-46.0f, -44.0f), Vector2(56.0f, 56.0f), ">", kBlue, &Garage::NextCarType, 34.0f);
  // Sprites and colours are both indexed by the CarsType value, so kTypeColours must keep the
  // enum's order. The sprite's name is made from the type's name, and renaming a type changes the
  // sprite that is looked up.
  for (int t = 0; t < game::CarsTypeCount; ++t) {
    g->carTypeSprites[static_cast<std::size_t>(t)] = std::string("garage_type_") + std::string(game::CarsTypeName(static_cast<game::CarsType>(t)));
    g->carTypeColors[static_cast<std::size_t>(t)] = kTypeColours[static_cast<std::size_t>(t)];
  }

  g->carNameText = Label(Element(s, "Car_Name", pt, top, Vector2(0.5f), Vector2(0.0f, -112.0f), Vector2(400.0f, 50.0f)), "", 40.0f,
                         TextAnchor::MiddleCenter, kTitle);
  g->carTypeText = Label(Element(s, "Car_Type", pt, top, Vector2(0.5f), Vector2(0.0f, -150.0f), Vector2(400.0f, 30.0f)), "", 22.0f,
                         TextAnchor::MiddleCenter, kMuted);
  g->carSpecialText = Label(Element(s, "Car_Special", pt, top, Vector2(0.5f), Vector2(0.0f, -182.0f), Vector2(400.0f, 30.0f)), "", 22.0f,
                            TextAnchor::MiddleCenter);

  // Five stars: the places of all five, dim, and the car's stars lit over them.
  for (int j = 0; j < 5; ++j) {
    // Steps of 46 from -92 give -92, -46, 0, 46 and 92, which centres the five stars on the panel.
    const Vector2 at(-92.0f + 46.0f * static_cast<float>(j), -226.0f);
    GameObject* place = Element(s, "Car_StarPlace" + std::to_string(j), pt, top, Vector2(0.5f), at, Vector2(34.0f, 34.0f));
    Box(place, Vector4(1.0f, 1.0f, 1.0f, 0.35f), false)->sprite = hud_sprites::StarEmpty;
    GameObject* star = Element(s, "Car_Star" + std::to_string(j), pt, top, Vector2(0.5f), at, Vector2(34.0f, 34.0f));
    Box(star, kTitle, false)->sprite = hud_sprites::Star;
    // Only the lit star goes to the handler; hiding it uncovers the dim place beneath, which
    // stays.
    g->reputationStars[static_cast<std::size_t>(j)] = star;
  }

  const char* const stats[5] = {"Speed", "Acceleration", "Handling", "Nitro", "Toughness"};
  // The order of `stats` is also the order of carStats, so code that fills the bars by index
  // depends on it. Each word serves as object name and as the key given to Store.
  for (int j = 0; j < 5; ++j) {
    const float y = -276.0f - 44.0f * static_cast<float>(j);
    Label(Element(s, std::string("Car_Stat_Label_") + stats[j], pt, Vector2(0.0f, 1.0f), Vector2(0.0f, 0.5f), Vector2(24.0f, y),
                  Vector2(160.0f, 32.0f)),
          Store(stats[j]), 22.0f, TextAnchor::MiddleLeft, kBarLabel);
    // The label hangs from the panel's left edge and the bar from its right. In the 440 wide panel
    // the label covers 24 to 184 and the bar 192 to 406, leaving 8 between them.
    GameObject* bar = Element(s, std::string("Car_Stat_") + stats[j], pt, Vector2(1.0f, 1.0f), Vector2(1.0f, 0.5f), Vector2(-34.0f, y),
                              Vector2(214.0f, 16.0f));
    auto* slider = bar->AddComponent<Slider>();
    slider->SetMaxValue(100.0f);  // the bars are 0 to 100
    slider->interactable = false;  // a display: the arrows never stop on it
    g->carStats.emplace_back(slider);
  }

  // Centred at -516 and 56 high, the line covers -488 to -544: below the last stat row at -452 and
  // 16 above the panel's bottom edge at -560.
  GameObject* hint = Element(s, "Car_Unlock_Info", pt, top, Vector2(0.5f), Vector2(0.0f, -516.0f), Vector2(400.0f, 56.0f));
  Box(hint, Vector4(0.05f, 0.05f, 0.07f, 0.9f), false);
  g->unlockInfoGroup = hint;
  g->unlockInfoText = Label(Fill(s, "Car_Unlock_Info_Text", &hint->transform(), 6.0f), "", 24.0f, TextAnchor::MiddleCenter, kText);
  return panel;
}

// The offer of the bonus card for gold, over the garage.
GameObject* FreeGoldPrompt(Scene& s, Garage* g) {
  // Order 45 puts the offer between the garage at 20 and the bonus card at 50, so the card covers
  // the offer too.
  GameObject* screen = Screen(s, "Canvas_FreeGold", 45);
  OfferPrompt(s, screen, "FreeGold", 600.0f, Store("Free gold"), Sentence("Watch a short bonus card for 100 gold."), Store("Take"),
              Store("No Thanks"), g, &Garage::TakeFreeGold, &Garage::DeclineFreeGold);
  return screen;
}

// The garage's view: the main screen's, moved 34 cm to the left, so the car stands between the
// panel and the right edge (at about x 870 of 1280).
GameObject* GarageCamera(Scene& s) {
  // Moving the view left is what makes the car appear further right. The camera starts inactive,
  // so building the garage does not change the hub's view.
  GameObject* cam = HubCamera(s, "Car Selection Camera", -0.34f);
  cam->SetActive(false);
  return cam;
}

}  // namespace

void BuildGarageScreen(Scene& s, game::MainMenuHandler* hub, Tweens* tweens, const Showroom& showroom) {
  GameObject* screen = menu::Screen(s, "Canvas_Cars", 20);
  screen->SetActive(false);
  Transform* root = &screen->transform();
  // The handler is made before the widgets because every button bound to it and every field filled
  // below needs it.
  auto* g = screen->AddComponent<game::CarSelectionHandler>();
  g->carsList = MakeCarCatalogue();
  hub->carCanvas = screen;
  hub->carSelectionHandler = g;
  hub->carSelectionCamera = GarageCamera(s);

  // The open floor round the car, under everything else: a press there turns the table.
  GameObject* floor = Fill(s, "Cars_Turntable_Area", root);
  Box(floor, Vector4(0.0f));
  auto* area = floor->AddComponent<Button>();
  // Not interactable for the same reason as the stat bars: the arrows must not stop on it. The
  // handler gets the area itself through turntableArea.
  area->interactable = false;
  g->turntableArea = area;

  // Beside the car, the arrows; Next comes first, so it has the focus as the garage opens.
  ActionButton(s, g, "Car_Next", root, Vector2(0.0f), Vector2(1210.0f, 380.0f), Vector2(80.0f, 80.0f), ">", kBlue, &Garage::ShowNextCar, 44.0f);
  ActionButton(s, g, "Car_Prev", root, Vector2(0.0f), Vector2(540.0f, 380.0f), Vector2(80.0f, 80.0f), "<", kBlue, &Garage::ShowPrevCar, 44.0f);

  // Under the car, what can be done with it, in a row centred under it.
  GameObject* actions = Element(s, "Car_Actions", root, Vector2(0.0f), Vector2(0.5f), Vector2(860.0f, 70.0f), Vector2(640.0f, 80.0f));
  // The row sets the places of the three buttons below, which is why they are all created at zero.
  // Select with one buy button takes 300 + 20 + 200 = 520 of the 640 units; all three together
  // would need 740.
  actions->AddComponent<CentredRow>();
  Transform* at = &actions->transform();
  Button* select = ActionButton(s, g, "Car_Select", at, Vector2(0.5f), Vector2(0.0f), Vector2(300.0f, 80.0f), Store("Select"), kGo,
                                &Garage::SelectCar, 34.0f);
  g->selectBtn = select;
  g->selectBtnText = Caption(select);
  Text* goldPrice = nullptr;
  Text* diamondPrice = nullptr;
  g->goldBuyBtn = BuyButton(s, g, "Car_Buy_Gold", at, kGold, Rgb(1.0f, 0.88f, 0.40f), &Garage::BuyCarViaGold, goldPrice);
  g->diamondBuyBtn = BuyButton(s, g, "Car_Buy_Diamond", at, kDiamond, Rgb(0.70f, 0.95f, 1.0f), &Garage::BuyCarViaDiamond, diamondPrice);
  g->goldBuyBtnText = goldPrice;
  g->diamondBuyBtnText = diamondPrice;

  GameObject* panel = InfoPanel(s, g, root);

  ActionButton(s, hub, "Cars_Back", root, Vector2(0.0f, 1.0f), Vector2(24.0f + 100.0f, -24.0f - 35.0f), Vector2(200.0f, 70.0f), Word("Back"),
               kBlue, &game::MainMenuHandler::ShowCarCanvas);
  Label(Element(s, "Cars_Header", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(500.0f, 70.0f)),
        Word("Cars"), 56.0f, TextAnchor::MiddleCenter, kTitle);
  BalancePanel(s, "Cars_Gold", root, 24.0f + 30.0f, false);
  BalancePanel(s, "Cars_Diamond", root, 24.0f + 100.0f, true);

  // The refusal line over the buy buttons, and the new-car banner over the car.
  GameObject* refusal = Element(s, "Cars_Refusal", root, Vector2(0.0f), Vector2(0.5f), Vector2(860.0f, 150.0f), Vector2(440.0f, 48.0f));
  Box(refusal, Vector4(0.05f, 0.05f, 0.07f, 0.9f), false);
  g->refusalText = Label(Fill(s, "Cars_Refusal_Text", &refusal->transform(), 4.0f), "", 26.0f, TextAnchor::MiddleCenter, Rgb(1.0f, 0.55f, 0.45f));
  g->refusalLine = refusal;
  refusal->SetActive(false);
  GameObject* banner = Panel(s, "Cars_NewCar", root, Vector2(0.0f), Vector2(860.0f, 590.0f), Vector2(300.0f, 64.0f), 3.0f);
  Label(Fill(s, "Cars_NewCar_Text", &banner->transform(), 6.0f), Store("New Car!"), 34.0f, TextAnchor::MiddleCenter, kTitle);
  g->newCarPopUp = banner;
  banner->SetActive(false);

  auto* slide = screen->AddComponent<game::ScreenTransition>();
  slide->tweens = tweens;
  slide->panel = panel->GetComponent<RectTransform>();
  slide->slideFrom = Vector2(-320.0f, 0.0f);

  g->freeGoldPrompt = FreeGoldPrompt(s, g);
  g->bonusCard = BonusCardScreen(s, "GarageBonus", 50, Sentence("100 gold when the count ends"));

  g->carParent = showroom.seat;
  // Entry i of allCarsList must be the model of car i in carsList, so the holders are added in the
  // order they come.
  for (GameObject* m : showroom.models) g->allCarsList.emplace_back(m);
  // Without a table both fields keep their defaults. With one, its RotationHandler must already
  // have been added, as it is looked up here only once.
  if (showroom.table) {
    g->cameraHolder = showroom.table;
    g->rotationHandler = showroom.table->GetComponent<game::RotationHandler>();
  }
}

}  // namespace content
