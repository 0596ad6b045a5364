#include "content/SubscriptionScreens.h"

#include <string>

#include "content/Catalogue.h"
#include "content/HubScene.h"
#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "content/PassCars.h"
#include "progression/CarSubRewardButton.h"
#include "progression/CarsSubscriptionHandler.h"
#include "progression/GemSubRewardButton.h"
#include "progression/GemsSubscriptionHandler.h"
#include "progression/MainMenuHandler.h"
#include "progression/ScreenTransition.h"
#include "saves/CarsList.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace content {

using look::Rgb;
using namespace menu;

namespace {

const Vector4 kDiamond = Rgb(0.35f, 0.85f, 0.95f);   // the hub's diamond blue
const Vector4 kGemTile = Rgb(0.16f, 0.52f, 0.66f);   // the diamond pass's tiles, the diamond blue darkened for white text
const Vector4 kVeil{0.04f, 0.05f, 0.08f, 0.82f};     // over a cleared day: its texts stay faintly readable
const Vector4 kBand{0.0f, 0.0f, 0.0f, 0.30f};        // the "Claim" band of a day still to come

// The calendar's grid: 5 columns by 3 rows of 204 x 132 tiles, 12 apart (1068 x 420 in all).
constexpr int kColumns = 5;
constexpr float kTileW = 204.0f, kTileH = 132.0f, kGap = 12.0f;

// One pass as the screens show it.
struct PassLook {
  const char* prefix;  // "CarPass" ...: the names of its objects
  const char* title;   // its name, table "Power Menu"
  const char* line;    // what it gives, table "Long Sentence"
  Vector4 tile;        // the day tiles' colour
  Vector4 button;      // its button on the main screen
  int order;           // the calendar's sorting order (the error pop-up lies one above)
  int slot;            // its slot in the main screen's extras column
};

const PassLook kCarLook{"CarPass", "Car Pass", "A new car every day for 15 days", kBlue, Rgb(0.55f, 0.30f, 0.80f), 35, 4};
const PassLook kGemLook{"GemPass", "Diamond Pass", "120 diamonds every day for 15 days", kGemTile, kGemTile, 37, 5};

GameObject* HiddenScreen(Scene& s, const std::string& name, int order) {
  GameObject* o = menu::Screen(s, name, order);
  Box(Fill(s, name + "_Scrim", &o->transform()), kScrim);
  o->SetActive(false);
  return o;
}

// What a pass's day tile shows: its button (made by the pass) and its reward line.
struct DayParts {
  game::SubscriptionDayButton* button = nullptr;
  std::string reward;
  Vector4 colour;
  float size = 20.0f;
};

// Day `day`'s tile `tile`, wired to its button.
void DayTile(Scene& s, const PassLook& look, GameObject* tile, int day, const DayParts& parts) {
  game::SubscriptionDayButton* b = parts.button;
  if (!b) return;
  const std::string id = std::string(look.prefix) + "_Day_" + std::to_string(day);
  Box(tile, look.tile);
  auto* button = tile->AddComponent<Button>();
  Transform* t = &tile->transform();

  b->index = day;
  b->clickBtn = button;
  b->dayText = Label(Inset(s, id + "_DayText", t, Vector2(0.0f, 0.72f), Vector2(1.0f, 1.0f), Vector2(8.0f, 2.0f)), "", 24.0f,
                     TextAnchor::MiddleCenter, kTitle);
  GameObject* face = Inset(s, id + "_Face", t, Vector2(0.0f), Vector2(1.0f, 0.72f));
  Transform* ft = &face->transform();
  Label(Inset(s, id + "_Reward", ft, Vector2(0.0f, 0.48f), Vector2(1.0f, 1.0f), Vector2(8.0f, 2.0f)), parts.reward, parts.size,
        TextAnchor::MiddleCenter, parts.colour);
  GameObject* band = Inset(s, id + "_Band", ft, Vector2(0.0f), Vector2(1.0f, 0.44f), Vector2(10.0f, 4.0f));
  Box(band, kBand, false);
  GameObject* today = Fill(s, id + "_Today", &band->transform());
  Box(today, kGo, false);
  today->SetActive(false);
  b->activeCanvas = today;
  b->claimText = Label(Fill(s, id + "_ClaimText", &band->transform(), 2.0f), "", 24.0f, TextAnchor::MiddleCenter);
  b->mainCanvas = face;
  GameObject* cleared = Inset(s, id + "_Cleared", t, Vector2(0.0f), Vector2(1.0f, 0.72f));
  Box(cleared, kVeil, false);
  Label(Fill(s, id + "_ClearedText", &cleared->transform(), 6.0f), Word("Done"), 30.0f, TextAnchor::MiddleCenter, kGo);
  cleared->SetActive(false);
  b->clearedCanvas = cleared;

  Ref<game::SubscriptionDayButton> ref(b);
  button->onClick.AddListener([ref] {
    if (game::SubscriptionDayButton* d = ref.get()) d->ClaimReward();
  });
}

// The calendar of a pass, its error pop-up and its button; `addDay(tile, n)` puts day n's button
// on its tile and says what the tile shows of the day's reward.
template <class AddDay>
GameObject* BuildPass(Scene& s, game::MainMenuHandler* hub, Tweens* tweens, game::SubscriptionHandler* pass, const PassLook& look,
                      AddDay addDay) {
  const std::string p = look.prefix;
  GameObject* screen = HiddenScreen(s, "Canvas_" + p, look.order);
  Transform* root = &screen->transform();
  GameObject* frame = Panel(s, p + "_Frame", root, Vector2(0.5f), Vector2(0.0f), Vector2(1160.0f, 680.0f), 4.0f);
  Transform* ft = &frame->transform();
  const Vector2 top(0.5f, 1.0f);
  Label(Element(s, p + "_Title", ft, top, top, Vector2(0.0f, -14.0f), Vector2(1000.0f, 60.0f)), Word(look.title), 46.0f,
        TextAnchor::MiddleCenter, kTitle);
  Label(Element(s, p + "_Line", ft, top, top, Vector2(0.0f, -76.0f), Vector2(1000.0f, 32.0f)), Sentence(look.line), 24.0f,
        TextAnchor::MiddleCenter, kMuted);
  GameObject* grid = Element(s, p + "_Days", ft, top, top, Vector2(0.0f, -118.0f),
                             Vector2(kColumns * kTileW + (kColumns - 1) * kGap, 3.0f * kTileH + 2.0f * kGap));
  for (int day = 1; day <= game::SubscriptionDays; ++day) {
    const int col = (day - 1) % kColumns, row = (day - 1) / kColumns;
    const Vector2 at(static_cast<float>(col) * (kTileW + kGap), -static_cast<float>(row) * (kTileH + kGap));
    GameObject* tile = Element(s, p + "_Day_" + std::to_string(day), &grid->transform(), Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f),
                               at, Vector2(kTileW, kTileH));
    DayTile(s, look, tile, day, addDay(tile, day));
  }
  pass->statusText = Label(Element(s, p + "_Status", ft, top, top, Vector2(0.0f, -550.0f), Vector2(1000.0f, 34.0f)), "", 26.0f,
                           TextAnchor::MiddleCenter);
  // After the days in tree order, so that a day to claim takes the focus first.
  ActionButton(s, pass, p + "_Close", ft, Vector2(0.5f, 0.0f), Vector2(0.0f, 46.0f), Vector2(220.0f, 60.0f), Word("Close"), kBlue,
               &game::SubscriptionHandler::CloseSubscriptionCanvas, 28.0f);
  auto* slide = screen->AddComponent<game::ScreenTransition>();
  slide->tweens = tweens;
  slide->panel = frame->GetComponent<RectTransform>();
  slide->slideFrom = Vector2(0.0f, -80.0f);

  // The pop-up of a pass that waits for the world's time, one above its calendar.
  GameObject* popup = HiddenScreen(s, "Canvas_" + p + "Error", look.order + 1);
  GameObject* box = Panel(s, p + "Error_Frame", &popup->transform(), Vector2(0.5f), Vector2(0.0f), Vector2(760.0f, 300.0f), 4.0f);
  Transform* bt = &box->transform();
  Label(Element(s, p + "Error_Title", bt, top, top, Vector2(0.0f, -18.0f), Vector2(700.0f, 56.0f)), Word(look.title), 40.0f,
        TextAnchor::MiddleCenter, kTitle);
  Label(Element(s, p + "Error_Text", bt, top, top, Vector2(0.0f, -82.0f), Vector2(720.0f, 112.0f)),
        Sentence("The pass counts its days by the world's time,") + "\n" + Sentence("which has not come in yet.") + "\n" +
            Sentence("It opens as soon as the time is here."),
        24.0f, TextAnchor::MiddleCenter);
  ActionButton(s, pass, p + "Error_OK", bt, Vector2(0.5f, 0.0f), Vector2(0.0f, 50.0f), Vector2(200.0f, 64.0f), Word("OK"), kBlue,
               &game::SubscriptionHandler::CloseErrorPopup, 30.0f);
  pass->errorPopup = popup;

  ActionButton(s, pass, p + "_Button", HubExtrasColumn(s, hub), Vector2(0.5f, 1.0f), HubExtrasSlot(look.slot), HubExtrasButtonSize,
               Word(look.title), look.button, &game::SubscriptionHandler::DelayOpen);
  return screen;
}

}  // namespace

void BuildSubscriptionScreens(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  auto* cars = s.CreateObject("CarsSubscriptionHandler")->AddComponent<game::CarsSubscriptionHandler>();
  const auto catalogue = MakeCarCatalogue();
  cars->carSubCanvas = BuildPass(s, hub, tweens, cars, kCarLook, [&](GameObject* tile, int day) {
    auto* b = tile->AddComponent<game::CarSubRewardButton>();
    b->rewardCarIndex = PassCars()[static_cast<std::size_t>(day - 1)];
    const std::string name = catalogue->Cars[static_cast<std::size_t>(b->rewardCarIndex)].carName;
    return DayParts{b, game::LocalizationManager::LocalizeWord("Car Menu", name), kText, 20.0f};
  });

  auto* gems = s.CreateObject("GemsSubscriptionHandler")->AddComponent<game::GemsSubscriptionHandler>();
  gems->gemSubCanvas = BuildPass(s, hub, tweens, gems, kGemLook, [&](GameObject* tile, int) {
    auto* b = tile->AddComponent<game::GemSubRewardButton>();
    return DayParts{b, "+" + std::to_string(game::GemSubRewardButton::kDiamondsADay), kDiamond, 32.0f};
  });
}

}  // namespace content
