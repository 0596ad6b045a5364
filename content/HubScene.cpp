/*
 * Builds the main menu's scene in code: a toy room, a turntable with the player's car, a camera,
 * sounds and the stacked interface screens. The scene builder runs first for the world objects,
 * then creates one menu handler and passes it to the screen builders, which store their canvases,
 * texts and panels in its fields. Buttons lead back to that handler, or to a panel, through
 * references that are checked when the click arrives. Order matters: the camera must exist before
 * the handler looks it up by name, and the main canvas before the extras column can be placed on
 * it. The camera, balance panel and extras helpers sit outside the unnamed namespace so that other
 * screens can share them.
 */
#include "content/HubScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Catalogue.h"
#include "content/ChestScreen.h"
#include "content/GarageScreen.h"
#include "content/HubShell.h"
#include "content/LevelMapData.h"
#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "content/SettingsScreen.h"
#include "content/ShopScreen.h"
#include "content/SubscriptionScreens.h"
#include "content/WheelScreen.h"
#include "content/PowerScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Tweens.h"
#include "progression/CurrencyText.h"
#include "progression/LevelInfoPanel.h"
#include "progression/LevelSelectButton.h"
#include "progression/Levels.h"
#include "progression/MainMenuHandler.h"
#include "progression/RankHandler.h"
#include "progression/RotationHandler.h"
#include "progression/ScreenTransition.h"
#include "progression/SoundManager.h"
#include "progression/OtherAnalytics.h"
#include "progression/WorldTimeAPI.h"
#include "saves/Accessibility.h"
#include "saves/CarsList.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"
#include "shell/KeyRebinding.h"
#include "shell/SettingHandler.h"

using namespace platform;

namespace content {

using look::At;
using look::Rgb;
using namespace menu;

namespace {

// ---- The room --------------------------------------------------------------------------------

const Vector4 kWall = Rgb(0.80f, 0.86f, 0.93f);       // a soft blue children's-room wall
// Used for the window's frame and cross as well as the skirting boards.
const Vector4 kSkirting = Rgb(0.96f, 0.95f, 0.91f);
const Vector4 kWood = Rgb(0.60f, 0.41f, 0.25f);
const Vector4 kDarkWood = Rgb(0.40f, 0.26f, 0.16f);
// Users wrap their index with a literal 6, so adding or removing a colour means changing those
// places too.
const Vector4 kToys[] = {Rgb(0.90f, 0.20f, 0.18f), Rgb(0.20f, 0.45f, 0.90f), Rgb(0.98f, 0.80f, 0.15f),
                         Rgb(0.20f, 0.70f, 0.35f), Rgb(0.95f, 0.50f, 0.12f), Rgb(0.60f, 0.30f, 0.80f)};

// x and z give the box's middle but y gives its underside, which is why half the height is added.
// A book placed at y = 0.03 therefore stands exactly on a shelf board 0.03 thick.
void AddBox(Mesh& m, const Vector3& size, const Vector4& colour, float x, float y, float z) {
  m.Append(MeshBuilder::Box(size, colour), At(x, y + 0.5f * size.y, z));
}

// The colours are already in the mesh, so the renderer gets plain white. The mesh is moved into
// shared, constant storage and must not be edited after this call; the returned object is there
// for placing the part.
GameObject* Show(Scene& s, const std::string& name, Transform* parent, Mesh mesh, ShadowCasting shadow) {
  GameObject* o = s.CreateObject(name, parent);
  o->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(std::move(mesh)), Vector4(1.0f), shadow);
  return o;
}

// Floor boards, 4 x 4 m around the turntable, in planks of three tones.
Mesh Floor() {
  Mesh m;
  const Vector4 tones[] = {Rgb(0.72f, 0.55f, 0.38f), Rgb(0.65f, 0.48f, 0.33f), Rgb(0.76f, 0.59f, 0.42f)};
  for (int row = 0; row < 16; ++row) {
    // Sixteen rows of 0.25 m make up the 4 m floor: row 0 is centred on z = -1.875 and row 15 on
    // 1.875. The planks are 0.245 m deep, which leaves a 5 mm joint between them.
    const float z = -2.0f + 0.25f * static_cast<float>(row) + 0.125f;
    Mesh plank = MeshBuilder::Quad(Vector2(4.0f, 0.245f), tones[row % 3]);
    m.Append(plank, At(0.0f, 0.0f, z));
  }
  return m;
}

// The back and left walls, with skirting and a window in the back wall.
Mesh Walls() {
  Mesh m;
  AddBox(m, {4.0f, 2.4f, 0.05f}, kWall, 0.0f, 0.0f, 2.0f);
  AddBox(m, {0.05f, 2.4f, 4.0f}, kWall, -2.0f, 0.0f, 0.0f);
  // There is a right wall too. The side at z = -2 stays open, because the camera looks in from
  // there.
  AddBox(m, {0.05f, 2.4f, 4.0f}, kWall, 2.0f, 0.0f, 0.0f);
  // The wall is 5 cm thick around z = 2, so its inner face is at 1.975. The skirting reaches to
  // 1.96 and the window pane to 1.965; both must stay in front of that face or the wall hides
  // them.
  AddBox(m, {4.0f, 0.08f, 0.02f}, kSkirting, 0.0f, 0.0f, 1.97f);
  AddBox(m, {0.02f, 0.08f, 4.0f}, kSkirting, -1.97f, 0.0f, 0.0f);
  AddBox(m, {0.02f, 0.08f, 4.0f}, kSkirting, 1.97f, 0.0f, 0.0f);
  // The window: a pale sky behind a white frame with a cross.
  AddBox(m, {0.9f, 0.7f, 0.01f}, Rgb(0.70f, 0.85f, 1.0f), 0.7f, 1.0f, 1.97f);
  // The pane covers x from 0.25 to 1.15, so the uprights stand on its two edges and its middle.
  for (float x : {0.25f, 0.7f, 1.15f}) AddBox(m, {0.04f, 0.74f, 0.02f}, kSkirting, x, 0.98f, 1.96f);
  // These are undersides: with bars 0.04 high the middles come to 1.0, 1.35 and 1.7, the pane's
  // bottom, centre and top. The width of 0.94 is the pane's 0.9 plus half an upright at either
  // end.
  for (float y : {0.98f, 1.33f, 1.68f}) AddBox(m, {0.94f, 0.04f, 0.02f}, kSkirting, 0.7f, y, 1.96f);
  return m;
}

// A round rug under the turntable: rings of colour.
Mesh Rug() {
  Mesh m = MeshBuilder::Disc(0.9f, 32, Rgb(0.85f, 0.35f, 0.30f), Rgb(0.85f, 0.35f, 0.30f));
  // The smaller discs are lifted by 1 mm and 2 mm. At equal height the overlapping surfaces would
  // flicker.
  m.Append(MeshBuilder::Disc(0.7f, 32, Rgb(0.96f, 0.85f, 0.55f), Rgb(0.96f, 0.85f, 0.55f)), At(0.0f, 0.001f, 0.0f));
  m.Append(MeshBuilder::Disc(0.5f, 32, Rgb(0.30f, 0.55f, 0.80f), Rgb(0.30f, 0.55f, 0.80f)), At(0.0f, 0.002f, 0.0f));
  return m;
}

// A wall shelf on the back wall with books and toy blocks on it.
Mesh Shelf() {
  Mesh m;
  AddBox(m, {1.1f, 0.03f, 0.22f}, kWood, 0.0f, 0.0f, 0.0f);
  // The brackets are 0.12 high and start at -0.12, so their tops meet the underside of the board
  // at 0.
  for (float x : {-0.5f, 0.5f}) AddBox(m, {0.03f, 0.12f, 0.05f}, kDarkWood, x, -0.12f, 0.08f);
  const float widths[] = {0.04f, 0.05f, 0.035f, 0.045f, 0.05f};
  float x = -0.48f;
  for (int i = 0; i < 5; ++i) {
    AddBox(m, {widths[i], 0.22f - 0.02f * static_cast<float>(i % 2), 0.16f}, kToys[i], x, 0.03f, 0.0f);
    // x is a book's middle but the step uses that book's own width, so the gaps differ: the first
    // two books touch, and the next gap is 12.5 mm. A book more than 1 cm wider than the one
    // before it would cut into it.
    x += widths[i] + 0.005f;
  }
  // The blocks stand at x = 0.15, 0.26 and 0.37, with 2 cm between them, in colours 3, 4 and 5.
  for (int i = 0; i < 3; ++i) AddBox(m, {0.09f, 0.09f, 0.09f}, kToys[(i + 3) % 6], 0.15f + 0.11f * static_cast<float>(i), 0.03f, 0.0f);
  // The fourth block rests on the middle one: 0.03 for the board plus 0.09 for the block below
  // gives 0.12.
  AddBox(m, {0.09f, 0.09f, 0.09f}, kToys[1], 0.26f, 0.12f, 0.0f);
  return m;
}

// A floor lamp: a base, a pole and a warm shade.
Mesh Lamp() {
  Mesh m = MeshBuilder::Cylinder(0.16f, 0.03f, 16, kDarkWood, kDarkWood);
  // A cylinder is built around its middle, so each part is raised by half its height. The base
  // fills 0 to 0.03, the pole 0 to 1.4, and the shade 1.31 to 1.59, which hides the pole's top.
  m.Transform(At(0.0f, 0.015f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.015f, 1.4f, 8, Rgb(0.75f, 0.72f, 0.68f), Rgb(0.75f, 0.72f, 0.68f)), At(0.0f, 0.7f, 0.0f));
  m.Append(MeshBuilder::Cylinder(0.2f, 0.28f, 16, Rgb(1.0f, 0.88f, 0.62f), Rgb(1.0f, 0.95f, 0.80f)), At(0.0f, 1.45f, 0.0f));
  return m;
}

// Toys on the floor: a stack of blocks, a ball, a little tower of rings.
Mesh Toys() {
  Mesh m;
  // These are room coordinates, since the finished mesh is shown without an offset of its own. The
  // third block bridges the 2 cm gap between the lower two.
  AddBox(m, {0.14f, 0.14f, 0.14f}, kToys[0], 1.2f, 0.0f, 0.9f);
  AddBox(m, {0.14f, 0.14f, 0.14f}, kToys[1], 1.36f, 0.0f, 0.95f);
  AddBox(m, {0.14f, 0.14f, 0.14f}, kToys[2], 1.28f, 0.14f, 0.92f);
  m.Append(MeshBuilder::Sphere(0.12f, 8, 12, kToys[3]), At(-1.0f, 0.12f, 1.1f));
  for (int i = 0; i < 4; ++i) {
    // The radii run 0.12, 0.10, 0.08, 0.06 from the bottom up. At 0.05 a ring the tower ends at a
    // height of 0.20.
    const float r = 0.12f - 0.02f * static_cast<float>(i);
    m.Append(MeshBuilder::Cylinder(r, 0.05f, 14, kToys[(i + 4) % 6], kToys[(i + 4) % 6]),
             At(1.0f, 0.025f + 0.05f * static_cast<float>(i), -0.2f));
  }
  // The peg stands on the floor and is 0.26 high, so 6 cm of it show above the top ring.
  m.Append(MeshBuilder::Cylinder(0.015f, 0.26f, 6, kDarkWood, kDarkWood), At(1.0f, 0.13f, -0.2f));
  return m;
}

// The parts hang under one root left at the origin, so their local positions are also room
// positions. Moving the root would shift the room away from the turntable and camera, which are
// not its children.
void BuildRoom(Scene& s) {
  GameObject* root = s.CreateObject("Hub_Room");
  Environment env;
  env.clearColor = {0.93f, 0.89f, 0.82f, 1.0f};
  env.sun.direction = math::Normalized(Vector3(0.35f, -0.9f, 0.25f));  // from the lamp's side, high
  env.sun.color = {1.0f, 0.86f, 0.66f};                                // warm, like the lamp's light
  env.sun.intensity = 1.1f;
  env.skyColor = {0.92f, 0.90f, 0.88f};
  env.groundColor = {0.60f, 0.44f, 0.30f};
  env.ambientIntensity = 0.55f;
  env.specular = 0.3f;  // a little shine on the car's paint
  env.shininess = 40.0f;
  env.fog.enabled = false;
  // The far corners of the floor are about 4 m from the camera, so 5 m takes in the whole room.
  env.shadows.distance = 5.0f;
  env.shadows.lowestGround = 0.0f;
  root->AddComponent<SceneEnvironment>(env);
  Transform* parent = &root->transform();
  Show(s, "Floor", parent, Floor(), ShadowCasting::Off);
  // The walls must not cast: the sun comes in over the left one, and a wall 2.4 m high would
  // darken the floor for 2.4 * 0.35 / 0.9 = 0.93 m.
  Show(s, "Walls", parent, Walls(), ShadowCasting::Off);
  GameObject* rug = Show(s, "Rug", parent, Rug(), ShadowCasting::Off);
  // Keeps the lowest disc 2 mm clear of the floor, for the same reason that the discs are kept
  // apart from each other.
  rug->transform().SetLocalPosition(Vector3(0.0f, 0.002f, 0.0f));
  // With a depth of 0.22 the board's back edge comes to z = 1.97, just short of the wall's face at
  // 1.975.
  Show(s, "Shelf", parent, Shelf(), ShadowCasting::On)->transform().SetLocalPosition(Vector3(-0.6f, 1.15f, 1.86f));
  Show(s, "Lamp", parent, Lamp(), ShadowCasting::On)->transform().SetLocalPosition(Vector3(-1.3f, 0.0f, 0.9f));
  Show(s, "Toys", parent, Toys(), ShadowCasting::On);
}

// ---- The turntable and the player's car ----------------------------------------------------------

Showroom BuildShowroom(Scene& s) {
  // The ring and the car's seat are children of this object, so turning the table turns them with
  // it. The result hands the table, the seat and the display models to the garage screen.
  GameObject* table = s.CreateObject("Turntable");
  table->AddComponent<MeshRenderer>(
      std::make_shared<const Mesh>(MeshBuilder::Cylinder(0.36f, 0.04f, 32, Rgb(0.22f, 0.22f, 0.26f), Rgb(0.30f, 0.30f, 0.36f))),
      Vector4(1.0f), ShadowCasting::On);
  // Half the disc's thickness, so that its underside is at floor level and its top at 0.04.
  table->transform().SetLocalPosition(Vector3(0.0f, 0.02f, 0.0f));
  table->transform().SetLocalEulerAngles(Vector3(0.0f, 200.0f, 0.0f));  // the car's three-quarter front first
  table->AddComponent<game::RotationHandler>();
  // A gold ring round the disc's edge.
  GameObject* ring = s.CreateObject("Turntable_Ring", &table->transform());
  // The ring is 1 cm wider than the disc and half as thick, around the same middle. It shows as a
  // band from 1 cm to 3 cm above the floor and never reaches the surface the car stands on.
  ring->AddComponent<MeshRenderer>(
      std::make_shared<const Mesh>(MeshBuilder::Cylinder(0.37f, 0.02f, 32, Rgb(0.95f, 0.72f, 0.25f), Rgb(0.95f, 0.72f, 0.25f))),
      Vector4(1.0f), ShadowCasting::Off);

  // The catalogue is made here just for its number of cars, which goes into the lookup of the
  // saved choice.
  const int size = static_cast<int>(MakeCarCatalogue()->Cars.size());
  const int index = game::SelectedCarIndex(game::PrefsStore::Of(s.engine()), size, s.engine().log());
  GameObject* seat = s.CreateObject("Showroom_Car", &table->transform());
  // On the disc's top face (the disc is 4 cm thick about its middle).
  seat->transform().SetLocalPosition(Vector3(0.0f, 0.02f, 0.0f));
  // The models are built under the seat, so they take on its height and the table's turning.
  return Showroom{table, seat, BuildDisplayModels(s, &seat->transform(), index)};
}

// The hub finds its camera by this exact name, so a change here needs the same change in the scene
// builder.
void BuildCamera(Scene& s) { HubCamera(s, "Main Camera", 0.0f)->SetTag("CameraMainMenu"); }

// ---- Sounds --------------------------------------------------------------------------------

AudioSource* Source(Scene& s, Transform& parent, const std::string& name, const char* clip, float length, float volume) {
  // Each sound has a source on a child object of its own, so volume, looping and mixer group can
  // be set for one without touching the others. The scene's object holds the source; the caller
  // just gets a pointer to it.
  auto* a = s.CreateObject(name, &parent)->AddComponent<AudioSource>();
  a->clip = std::make_shared<const AudioClip>(AudioClip{clip, length, nullptr});
  a->volume = volume;
  return a;
}

// Creates the manager and hands it one source per sound. A new sound needs both a field on the
// manager and a line here that fills it.
void BuildSound(Scene& s) {
  GameObject* o = s.CreateObject("SoundManager");
  auto* sm = o->AddComponent<game::SoundManager>();
  Transform& t = o->transform();
  sm->rewardSound = Source(s, t, "a_Reward", "reward", 1.0f, 0.8f);
  sm->simpleClick = Source(s, t, "a_Click", "ui_click", 0.05f, 0.7f);
  sm->purchaseSnd = Source(s, t, "a_Purchase", "ui_purchase", 0.6f, 0.8f);
  sm->upgradeSnd = Source(s, t, "a_Upgrade", "ui_upgrade", 0.7f, 0.8f);
  sm->diamondBuySnd = Source(s, t, "a_DiamondBuy", "diamond_buy", 0.9f, 0.8f);
  sm->carSelectedSnd = Source(s, t, "a_CarSelected", "car_selected", 0.8f, 0.8f);
  sm->wheelStart = Source(s, t, "a_WheelTick", "wheel_tick", 0.04f, 0.6f);
  sm->wheelStop = Source(s, t, "a_WheelStop", "wheel_stop", 0.9f, 0.8f);
  AudioSource* music = Source(s, t, "a_HubMusic", "music_hub", 16.0f, 0.4f);  // under the clicks
  music->loop = true;
  // Only the music is given a mixer group here; the other sources keep the one they are created
  // with.
  music->mixerGroup = "Music";
  sm->menuMusic = music;
}

// ---- Screens -------------------------------------------------------------------------------

GameObject* Screen(Scene& s, const std::string& name, int order, bool active) {
  // The prefix is needed: inside this function its own four-argument name hides the kit's version.
  // The order sets the stacking: main 10, levels 20, settings 35, exit question 40, fader 60, with
  // higher numbers on top.
  GameObject* o = menu::Screen(s, name, order);
  o->SetActive(active);
  return o;
}

// Attaches the opening movement to a screen. A null panel is accepted and leaves the transition
// without anything to slide.
game::ScreenTransition* SlideIn(GameObject* screen, Tweens* tweens, GameObject* panel, Vector2 from) {
  auto* t = screen->AddComponent<game::ScreenTransition>();
  t->tweens = tweens;
  t->panel = panel ? panel->GetComponent<RectTransform>() : nullptr;
  t->slideFrom = from;
  return t;
}

// The settings screen, over the hub's screens, and its button on the main screen: above the
// Play column, at the right edge.
void BuildSettingsButton(Scene& s, game::MainMenuHandler* hub, Transform* root) {
  // The position is the button's middle. Measured from the bottom, 40 for the margin, 300 for the
  // column and 36 more give 376; half the height of 50 puts its lower edge at 351, 11 units above
  // the column.
  ActionButton(s, hub, "Settings_Button", root, Vector2(1.0f, 0.0f), Vector2(-40.0f - 150.0f, 40.0f + 300.0f + 36.0f),
               Vector2(300.0f, 50.0f), Word("Settings"), kBlue, &game::MainMenuHandler::ShowSettings, 26.0f);
  // The callback may run after the hub has been destroyed, so it holds a checked reference instead
  // of the raw pointer.
  const Ref<game::MainMenuHandler> ref(hub);
  game::SettingHandler* settings = BuildSettingsScreen(s, 35, [ref] {
    if (game::MainMenuHandler* h = ref.get()) h->ShowSettings();
  });
  hub->settingsCanvas = &settings->gameObject();
  // Escape closes the credits and the second page before the screen under them.
  const Ref<game::SettingHandler> screen(settings);
  // Returning true means the press has been used up; false leaves it to the hub. The checks stop
  // at the first open page, so one press closes one layer: credits, then the second page, then the
  // controls.
  hub->onBackFirst.emplace_back([screen] {
    game::SettingHandler* h = screen.get();
    if (!h) return false;
    // Visibility in the whole hierarchy is what counts. A page still switched on under a hidden
    // settings screen would otherwise swallow the press.
    if (GameObject* credits = h->creditsPanel.get(); credits && credits->activeInHierarchy()) {
      h->Credits();
      return true;
    }
    if (GameObject* more = h->morePanel.get(); more && more->activeInHierarchy()) {
      h->ShowMore();
      return true;
    }
    if (GameObject* controls = h->controlsPanel.get(); controls && controls->activeInHierarchy()) {
      // A capture or a question first, then the page.
      if (game::KeyRebinding* r = controls->GetComponent<game::KeyRebinding>(); r && r->Back()) return true;
      // Reached once the rebinding part has nothing of its own to cancel, or when the page has no
      // such part.
      h->ShowControls();
      return true;
    }
    return false;
  });
}

// Builds the first screen and fills the hub's fields for the texts, skill bar and chest badge. The
// numbers written here are placeholders. The canvas is stored in the hub at once, because the
// shared extras column is looked up through it.
void BuildMainScreen(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  GameObject* screen = Screen(s, "Canvas_Main", 10, true);
  hub->mainCanvas = screen;
  Transform* root = &screen->transform();

  // The title, big, over the room.
  GameObject* title = Element(s, "Title", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -28.0f), Vector2(760.0f, 110.0f));
  Label(title, "Toy Race", 84.0f, TextAnchor::MiddleCenter, kTitle);
  // Below the corner panels, so that a narrow window (4:3) keeps the line clear of them.
  Label(Element(s, "Subtitle", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -190.0f), Vector2(760.0f, 40.0f)),
        Sentence("Race round the house, one room at a time."), 26.0f, TextAnchor::MiddleCenter, kText);

  // Top left: the rank badge and the skill bar.
  GameObject* player = Panel(s, "Player_Panel", root, Vector2(0.0f, 1.0f), Vector2(24.0f + 170.0f, -24.0f - 70.0f), Vector2(340.0f, 140.0f));
  Transform* pt = &player->transform();
  GameObject* badge = Element(s, "Rank_Badge", pt, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), Vector2(14.0f, -14.0f), Vector2(64.0f, 64.0f));
  auto* rankImage = Box(badge, Vector4(1.0f), false);
  Label(Fill(s, "Rank_Badge_Star", &badge->transform()), "R", 34.0f, TextAnchor::MiddleCenter);
  GameObject* rankName = Element(s, "Rank_Name", pt, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), Vector2(90.0f, -10.0f), Vector2(240.0f, 36.0f));
  auto* rankText = Label(rankName, "", 30.0f, TextAnchor::MiddleLeft, kTitle);
  Label(Element(s, "Rank_Caption", pt, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), Vector2(90.0f, -46.0f), Vector2(240.0f, 26.0f)),
        Word("Rank"), 20.0f, TextAnchor::MiddleLeft, kMuted);
  auto* rank = player->AddComponent<game::RankHandler>();
  rank->rankImage = rankImage;
  rank->rankText = rankText;
  // Bronze to rainbow: each rank's badge in its own colour.
  rank->rankColors = {Rgb(0.62f, 0.44f, 0.30f), Rgb(0.70f, 0.72f, 0.78f), Rgb(0.20f, 0.75f, 0.45f), Rgb(0.95f, 0.70f, 0.15f),
                      Rgb(0.95f, 0.40f, 0.15f), Rgb(0.70f, 0.30f, 0.90f), Rgb(0.25f, 0.80f, 0.95f)};
  // The sprite names run from hub_rank_0 upwards, one for each rank. A new rank also needs an
  // entry in the colour list above, which is written out by hand.
  for (int i = 0; i < game::RankCount; ++i) rank->rankSprites[static_cast<std::size_t>(i)] = "hub_rank_" + std::to_string(i);

  GameObject* level = Element(s, "Skill_Level", pt, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(14.0f, 14.0f), Vector2(44.0f, 44.0f));
  Box(level, kBlue, false);
  hub->skillLevelText = Label(Fill(s, "Skill_Level_Text", &level->transform()), "0", 26.0f, TextAnchor::MiddleCenter);
  GameObject* bar = Element(s, "Skill_Slider", pt, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(70.0f, 24.0f), Vector2(170.0f, 24.0f));
  auto* slider = bar->AddComponent<Slider>();
  slider->interactable = false;  // a display: the arrows never stop on it
  hub->skillSlider = slider;
  hub->skillValueText = Label(Element(s, "Skill_Value", pt, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(250.0f, 20.0f), Vector2(80.0f, 32.0f)),
                              "0/100", 22.0f, TextAnchor::MiddleRight, kText);

  // Top right: the balances, and under them the chest badge.
  hub->goldCountText = BalancePanel(s, "Gold_Panel", root, 24.0f + 30.0f, false);
  hub->diamondCountText = BalancePanel(s, "Diamond_Panel", root, 24.0f + 100.0f, true);
  GameObject* chests = Panel(s, "Chest_Alarm", root, Vector2(1.0f, 1.0f), Vector2(-24.0f - 120.0f, -24.0f - 166.0f), Vector2(240.0f, 48.0f));
  Label(Element(s, "Chest_Alarm_Caption", &chests->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(14.0f, 0.0f), Vector2(160.0f, 40.0f)),
        Word("Chests"), 24.0f, TextAnchor::MiddleLeft, kTitle);
  GameObject* count = Element(s, "Chest_Alarm_Count", &chests->transform(), Vector2(1.0f, 0.5f), Vector2(1.0f, 0.5f), Vector2(-10.0f, 0.0f), Vector2(40.0f, 36.0f));
  Box(count, kRed, false);
  hub->chestalarmText = Label(Fill(s, "Chest_Alarm_Text", &count->transform()), "0", 24.0f, TextAnchor::MiddleCenter);
  // Hidden at first; the hub keeps the object so that it can bring it up when there is something
  // to report.
  chests->SetActive(false);
  hub->chestAlarm = chests;

  // Right: what the player can do now.
  GameObject* column = Element(s, "Menu_Buttons", root, Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(-40.0f, 40.0f), Vector2(300.0f, 300.0f));
  Transform* ct = &column->transform();
  // Play covers 2 to 98 from the top, Levels 110 to 170, Cars 180 to 240 and Quit 250 to 300,
  // which uses up the column's height. Another button needs a taller column, and the settings
  // button above it must then move up.
  ActionButton(s, hub, "Play_Button", ct, Vector2(0.5f, 1.0f), Vector2(0.0f, -50.0f), Vector2(300.0f, 96.0f), Word("Play"), kGo,
               &game::MainMenuHandler::PlayGameButton, 44.0f);
  ActionButton(s, hub, "Levels_Button", ct, Vector2(0.5f, 1.0f), Vector2(0.0f, -140.0f), Vector2(300.0f, 60.0f), Word("Levels"), kBlue,
               &game::MainMenuHandler::ShowLevelCanvas);
  ActionButton(s, hub, "Cars_Button", ct, Vector2(0.5f, 1.0f), Vector2(0.0f, -210.0f), Vector2(300.0f, 60.0f), Word("Cars"), kBlue,
               &game::MainMenuHandler::ShowCarCanvas);
  ActionButton(s, hub, "Quit_Button", ct, Vector2(0.5f, 1.0f), Vector2(0.0f, -275.0f), Vector2(300.0f, 50.0f), Word("Quit"), kRed,
               &game::MainMenuHandler::ShowExitPanel, 26.0f);
  SlideIn(screen, tweens, column, Vector2(360.0f, 0.0f));
  // This button goes on the screen itself and not in the column, so it is not part of what slides
  // in.
  BuildSettingsButton(s, hub, root);
}

// A white padlock in the button's upper corner: a locked level tells by shape, not colour alone.
GameObject* PadlockMark(Scene& s, const std::string& name, Transform* button) {
  GameObject* mark = Element(s, name, button, Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(-6.0f, -6.0f), Vector2(34.0f, 40.0f));
  const Vector4 white(1.0f);
  // The parts must overlap to read as one shape: the legs rise from the body's top at 22 to 34,
  // and the bar, from 32 to 37, spans x = 7 to 27, the legs' outer edges.
  struct Part {
    Vector2 at, size;  // from the mark's lower-left corner
  };
  // The body, then the shackle's two legs and its top bar.
  for (const Part& p : {Part{{2.0f, 0.0f}, {30.0f, 22.0f}}, Part{{7.0f, 22.0f}, {5.0f, 12.0f}}, Part{{22.0f, 22.0f}, {5.0f, 12.0f}},
                        Part{{7.0f, 32.0f}, {20.0f, 5.0f}}})
    Box(Element(s, name + "_Part", &mark->transform(), Vector2(0.0f), Vector2(0.0f), p.at, p.size), white, false);
  // Off from the start; the level button that receives the mark decides when it shows.
  mark->SetActive(false);
  return mark;
}

// One level's button on the map, in its slot: the focus ring behind it, the button with its
// number or badge, the stars under it, and a special stage's lock mark.
game::LevelSelectButton* LevelButton(Scene& s, const LevelMapEntry& e, Transform* content, float x, float y,
                                     game::LevelInfoPanel* panel) {
  // The level number ends every object name below, which keeps the names on the map distinct.
  const std::string id = std::to_string(e.level);
  GameObject* slot = Element(s, "Level_Slot_" + id, content, Vector2(0.0f, 0.5f), Vector2(0.5f), Vector2(x, y), Vector2(150.0f, 190.0f));
  Transform* st = &slot->transform();
  // Made before the button so that it lies behind it. At 140 against 120 it shows as a rim 10
  // units wide.
  GameObject* focus = Element(s, "Level_Focus_" + id, st, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, 20.0f), Vector2(140.0f, 140.0f));
  Box(focus, kTitle, false);
  GameObject* o = Element(s, "Level_Button_" + id, st, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, 20.0f), Vector2(120.0f, 120.0f));
  Image* bg = Box(o, kLocked);
  auto* button = o->AddComponent<Button>();
  auto* b = o->AddComponent<game::LevelSelectButton>();
  Transform* bt = &o->transform();
  b->levelInfoPanel = panel;
  b->ownLevel = e.level;
  // The level before this one is the one it depends on, and the lock text names the same number:
  // level 5 gets 4 in both. Level 1 gets 0.
  b->dependentLevel = e.level - 1;
  b->lockInfo = std::to_string(e.level - 1);
  b->isBossLevel = e.boss;
  // Both flags take the same value from the map entry.
  b->isSpecialLevel = b->isSpecialStage = e.special;
  b->allowedSpecialCars = e.allowedCars;
  b->specialLevelError = e.specialError;
  b->levelName = e.name;
  b->levelInfo = e.info;
  // In the paired lists below, the first entry is for the locked state and the second for the open
  // one. Swapping a pair would show locked levels as open.
  b->bgSprites = {"hub_level_locked", "hub_level_open"};
  b->bgColors = {kLocked, game::IsTimeTrialLevel(e.level) ? Rgb(0.55f, 0.30f, 0.80f) : kBlue};
  b->textColors = {kMuted, kText};
  // A second palette in the same locked and open order, with time trials again set apart from
  // ordinary levels.
  b->safeBgColors = {game::safe_colours::kDark, game::IsTimeTrialLevel(e.level) ? game::safe_colours::kSky : game::safe_colours::kBlue};
  b->lockMark = PadlockMark(s, "Level_LockMark_" + id, bt);
  b->bossSprites = {"hub_boss_locked", "hub_boss_open"};
  b->bossColors = {Rgb(0.45f, 0.40f, 0.35f), e.special ? Rgb(0.20f, 0.75f, 0.65f) : kRed};
  b->bgImage = bg;
  b->levelNumberText = Label(Fill(s, "Level_Number_" + id, bt), id, 52.0f, TextAnchor::MiddleCenter);
  // A larger copy of the number in the title colour, lying over the plain one. Both are handed to
  // the button, which has to choose between them.
  b->raisedNumberText = Label(Element(s, "Level_Raised_" + id, bt, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, 10.0f), Vector2(120.0f, 80.0f)),
                              id, 64.0f, TextAnchor::MiddleCenter, kTitle);
  GameObject* boss = Element(s, "Level_Badge_" + id, bt, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, 0.0f), Vector2(96.0f, 96.0f));
  b->bossImage = Box(boss, Vector4(1.0f), false);
  Label(Fill(s, "Level_Badge_Text_" + id, &boss->transform()), e.special ? Word("Special") : Word("Boss"), 24.0f, TextAnchor::MiddleCenter);
  GameObject* raised = Element(s, "Level_RaisedBadge_" + id, bt, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, 6.0f), Vector2(104.0f, 104.0f));
  b->raisedBossImage = Box(raised, kGold, false);
  Label(Fill(s, "Level_RaisedBadge_Text_" + id, &raised->transform()), Word("Boss"), 28.0f, TextAnchor::MiddleCenter);
  // Star item 0 is the "cleared" plate under the button; items 1 to 3 the stars on it.
  GameObject* plate = Element(s, "Level_Star0_" + id, st, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 4.0f), Vector2(120.0f, 30.0f));
  Box(plate, kGo, false);
  // The position in this list carries meaning, so the plate must go in before the stars: entry k
  // is then star k.
  b->starsGroup.emplace_back(plate);
  for (int k = 1; k <= 3; ++k) {
    // The stars sit at x = -36, 0 and 36. They cover heights 9 to 29 on a plate that covers 4 to
    // 34, so they are centred on it.
    GameObject* star = Element(s, "Level_Star" + std::to_string(k) + "_" + id, st, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                               Vector2(-36.0f + 36.0f * static_cast<float>(k - 1), 9.0f), Vector2(20.0f, 20.0f));
    Box(star, kTitle, false);
    b->starsGroup.emplace_back(star);
  }
  // Ordinary levels never get this object, so their lock field stays empty and its users must
  // allow for that.
  if (e.special) {
    GameObject* lock = Element(s, "Level_Lock_" + id, bt, Vector2(0.5f, 1.0f), Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f), Vector2(96.0f, 30.0f));
    Box(lock, Vector4(0.1f, 0.1f, 0.12f, 0.95f), false);
    Label(Fill(s, "Level_Lock_Text_" + id, &lock->transform()), Word("3 Stars"), 20.0f, TextAnchor::MiddleCenter, kTitle);
    b->lockObject = lock;
  }
  b->focusEffect = focus;
  Ref<game::LevelSelectButton> ref(b);
  button->onClick.AddListener([ref] {
    if (game::LevelSelectButton* l = ref.get()) l->SelectStage();
  });
  return b;
}

// Builds the single details panel that the level buttons share. It returns hidden, with its texts
// empty, to be filled for the chosen level.
game::LevelInfoPanel* InfoPanel(Scene& s, game::MainMenuHandler* hub, Transform* root, Tweens* tweens) {
  GameObject* o = Element(s, "Level_Info_Panel", root, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f), Vector2(1280.0f, 720.0f));
  auto* rt = o->GetComponent<RectTransform>();
  // Anchors in opposite corners with no extra size make the panel follow its parent's size,
  // replacing the fixed 1280 by 720 it was created with.
  rt->anchorMin = Vector2(0.0f);
  rt->anchorMax = Vector2(1.0f);
  rt->sizeDelta = Vector2(0.0f);
  Box(o, kScrim);
  auto* panel = o->AddComponent<game::LevelInfoPanel>();
  GameObject* frame = Panel(s, "Level_Info_Frame", &o->transform(), Vector2(0.5f), Vector2(0.0f), Vector2(720.0f, 420.0f), 4.0f);
  Transform* ft = &frame->transform();
  panel->titleText = Label(Element(s, "Level_Info_Title", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -24.0f), Vector2(660.0f, 60.0f)),
                           "", 44.0f, TextAnchor::MiddleCenter, kTitle);
  panel->infoText = Label(Element(s, "Level_Info_Text", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -100.0f), Vector2(660.0f, 60.0f)),
                          "", 26.0f, TextAnchor::MiddleCenter);
  GameObject* special = Element(s, "Level_Info_Special", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -170.0f), Vector2(260.0f, 40.0f));
  Box(special, Rgb(0.20f, 0.75f, 0.65f), false);
  Label(Fill(s, "Level_Info_Special_Text", &special->transform()), Word("Special Stage"), 24.0f, TextAnchor::MiddleCenter);
  panel->specialReward = special;
  GameObject* lock = Element(s, "Level_Info_Lock", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -230.0f), Vector2(600.0f, 56.0f));
  Box(lock, Vector4(0.05f, 0.05f, 0.07f, 0.9f), false);
  panel->lockObjects.emplace_back(lock);
  panel->lockTextInfo = Label(Fill(s, "Level_Info_LockText", &lock->transform(), 6.0f), "", 28.0f, TextAnchor::MiddleCenter,
                              Rgb(1.0f, 0.55f, 0.45f));
  // Play covers -250 to -10 and Close 50 to 250 around the frame's middle, so the uneven pair
  // still ends at equal distances from both sides.
  Button* play = MakeButton(s, "Level_Info_Play", ft, Vector2(0.5f, 0.0f), Vector2(-130.0f, 70.0f), Vector2(240.0f, 80.0f), Word("Play"), kGo, 38.0f);
  Button* close = MakeButton(s, "Level_Info_Close", ft, Vector2(0.5f, 0.0f), Vector2(150.0f, 70.0f), Vector2(200.0f, 70.0f), Word("Close"), kBlue, 30.0f);
  panel->playButton = play;
  // Locked first, then playable; the colours on the next line follow the same order.
  panel->playButtonSprite = {"hub_play_locked", "hub_play"};
  panel->playButtonColors = {kLocked, kGo};
  panel->closeBtn = close;
  panel->menuHandler = hub;
  Ref<game::LevelInfoPanel> ref(panel);
  play->onClick.AddListener([ref] {
    if (game::LevelInfoPanel* p = ref.get()) p->PressPlayButton();
  });
  close->onClick.AddListener([ref] {
    // The click comes before the check on the panel, so it sounds even if the panel has gone.
    game::SoundManager::Click();
    if (game::LevelInfoPanel* p = ref.get()) p->CloseLevelPanel();
  });

  // The error pop-up, over the panel.
  GameObject* popup = Element(s, "Level_Info_Error", &o->transform(), Vector2(0.5f), Vector2(0.5f), Vector2(0.0f), Vector2(1280.0f, 720.0f));
  auto* prt = popup->GetComponent<RectTransform>();
  prt->anchorMin = Vector2(0.0f);
  prt->anchorMax = Vector2(1.0f);
  prt->sizeDelta = Vector2(0.0f);
  Box(popup, kScrim);
  GameObject* box = Panel(s, "Level_Info_Error_Frame", &popup->transform(), Vector2(0.5f), Vector2(0.0f), Vector2(760.0f, 240.0f), 4.0f);
  panel->errorPopupText = Label(Element(s, "Level_Info_Error_Text", &box->transform(), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                                        Vector2(0.0f, -30.0f), Vector2(720.0f, 80.0f)),
                                "", 28.0f, TextAnchor::MiddleCenter);
  Button* ok = MakeButton(s, "Level_Info_Error_OK", &box->transform(), Vector2(0.5f, 0.0f), Vector2(0.0f, 60.0f), Vector2(200.0f, 70.0f), Word("OK"), kBlue, 30.0f);
  ok->onClick.AddListener([ref] {
    if (game::LevelInfoPanel* p = ref.get()) p->CloseErrorPopup();
  });
  panel->errorCloseBtn = ok;
  panel->errorPopup = popup;
  popup->SetActive(false);

  SlideIn(o, tweens, frame, Vector2(0.0f, -120.0f));
  // Hides the panel once everything under it is in place, including the pop-up, which has its own
  // switch.
  o->SetActive(false);
  return panel;
}

// Builds the scrolling map. The details panel must be made before the loop over the levels,
// because every level button is given a pointer to it.
void BuildLevelScreen(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  GameObject* screen = Screen(s, "Canvas_LevelSelect", 20, false);
  hub->levelSelectCanvas = screen;
  Transform* root = &screen->transform();
  Box(Fill(s, "Level_Backdrop", root), Vector4(0.06f, 0.07f, 0.11f, 0.88f));
  GameObject* header = Element(s, "Level_Header", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(700.0f, 80.0f));
  Label(header, Word("Levels"), 64.0f, TextAnchor::MiddleCenter, kTitle);
  // The same call as the main screen's Levels button: one method both opens and closes this
  // screen.
  ActionButton(s, hub, "Level_Back", root, Vector2(0.0f, 1.0f), Vector2(24.0f + 100.0f, -24.0f - 35.0f), Vector2(200.0f, 70.0f), Word("Back"), kBlue,
            &game::MainMenuHandler::ShowLevelCanvas);

  // The map: 24 levels in a row that scrolls, eight in view, one sixteenth of the scroll a
  // level, so the level the hub offers sits at the view's left edge. The row zigzags like a path.
  constexpr float kStep = 140.0f, kMargin = 80.0f;
  // Two margins of 80 and 24 steps of 140 give 3520. In a view 1280 wide that leaves 2240 to
  // scroll, which is 16 steps. The 24 is fixed here, so a longer map needs it raised or its last
  // levels fall outside the content.
  const float width = 2.0f * kMargin + kStep * 24.0f;
  GameObject* view = Inset(s, "Level_Map", root, Vector2(0.0f, 0.5f), Vector2(1.0f, 0.5f));
  auto* vrt = view->GetComponent<RectTransform>();
  // The anchors already span the screen's width, so no width is added; only the height of 460 is
  // set here.
  vrt->sizeDelta = Vector2(0.0f, 460.0f);
  vrt->anchoredPosition = Vector2(0.0f, -30.0f);
  GameObject* content = Element(s, "Level_Map_Content", &view->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(width, 460.0f));
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  // Starts at the left end, at level 1. The vertical half has no effect, as vertical scrolling is
  // off.
  scroll->SetNormalizedPosition(Vector2(0.0f, 0.5f));
  hub->levelPanelSlider = scroll;

  game::LevelInfoPanel* panel = InfoPanel(s, hub, root, tweens);
  hub->levelInfoPanel = panel;
  Transform* ct = &content->transform();
  const char* room = "";
  for (const LevelMapEntry& e : LevelMap()) {
    // Places the slot's middle: level 1 at 80 + 140 * 0.5 = 150, level 2 at 290, and level 24 at
    // 3370, still inside the content.
    const float x = kMargin + kStep * (static_cast<float>(e.level) - 0.5f);
    const float y = (e.level % 2 == 0) ? -40.0f : 30.0f;
    // Compares the text and not the pointers, since equal names may be stored at different
    // addresses. A tag is made at each change of room, so a room's levels must be next to each
    // other in the list or it gets a second tag.
    if (std::string(room) != e.room) {
      room = e.room;
      // A tag is 540 wide, room for four levels less a gap of 20. For a room starting at level 5,
      // with its slot at 710, the tag runs from 650 to 1190, and one starting at level 9 begins at
      // 1210.
      GameObject* tag = Element(s, std::string("Room_") + e.room, ct, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                Vector2(x - 0.5f * kStep + 10.0f, 190.0f), Vector2(kStep * 4.0f - 20.0f, 44.0f));
      Box(tag, Vector4(0.98f, 0.78f, 0.30f, 0.25f), false);
      Label(Fill(s, std::string("Room_Text_") + e.room, &tag->transform(), 6.0f), Word(e.room), 28.0f, TextAnchor::MiddleLeft, kTitle);
    }
    LevelButton(s, e, ct, x, y, panel);
  }
  SlideIn(screen, tweens, view, Vector2(0.0f, -90.0f));
}

// Its order of 40 puts the question above the settings screen at 35, so it can be answered from
// there too.
void BuildExitPanel(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  GameObject* screen = Screen(s, "Canvas_Exit", 40, false);
  hub->exitPanel = screen;
  Transform* root = &screen->transform();
  Box(Fill(s, "Exit_Scrim", root), kScrim);
  GameObject* frame = Panel(s, "Exit_Frame", root, Vector2(0.5f), Vector2(0.0f), Vector2(620.0f, 280.0f), 4.0f);
  Label(Element(s, "Exit_Question", &frame->transform(), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -36.0f), Vector2(580.0f, 70.0f)),
        Sentence("Leave the game?"), 44.0f, TextAnchor::MiddleCenter, kTitle);
  // No first: the key that lands on it by mistake keeps the player in the game.
  ActionButton(s, hub, "Exit_No", &frame->transform(), Vector2(0.5f, 0.0f), Vector2(-130.0f, 70.0f), Vector2(220.0f, 76.0f), Word("No"), kBlue,
            &game::MainMenuHandler::CloseExitPanel, 34.0f);
  ActionButton(s, hub, "Exit_Yes", &frame->transform(), Vector2(0.5f, 0.0f), Vector2(130.0f, 70.0f), Vector2(220.0f, 76.0f), Word("Yes"), kRed,
            &game::MainMenuHandler::QuitGame, 34.0f);
  SlideIn(screen, tweens, frame, Vector2(0.0f, -80.0f));
}

void BuildFader(Scene& s, game::MainMenuHandler* hub, Tweens* tweens) {
  GameObject* screen = Screen(s, "Canvas_Fader", 60, false);
  // The cover goes on the screen object itself and starts fully transparent, so without the
  // transition it would not dim anything.
  Image* cover = Box(screen, Vector4(0.02f, 0.02f, 0.05f, 0.0f));
  auto* t = screen->AddComponent<game::ScreenTransition>();
  t->tweens = tweens;
  t->fade = cover;
  t->fadeFrom = 0.7f;
  t->duration = 0.6f;  // clear before the cover's second is out: only the first moments dim
  hub->faderImage = screen;
}

}  // namespace

// Finds the column by name or creates it, so screens that add extra buttons share one column
// whichever comes first. Returns null without a hub or a main canvas, so callers must check and
// must run after the main screen is built.
Transform* HubExtrasColumn(Scene& s, game::MainMenuHandler* hub) {
  GameObject* main = hub ? hub->mainCanvas.get() : nullptr;
  if (!main) return nullptr;
  if (Transform* t = main->transform().Find("Menu_Extras")) return t;
  // Six slots of 62 units make the height of 372, and the lower left corner is fixed 40 units in
  // from the screen's.
  GameObject* column = Element(s, "Menu_Extras", &main->transform(), Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(40.0f, 40.0f),
                               Vector2(HubExtrasButtonSize.x, 6.0f * 62.0f));
  return &column->transform();
}

// Gives a button's middle measured from the column's top: slot 0 touches the top edge and slot 2
// lies 124 lower. Slots 0 to 5 fit, and a button must be no taller than 62 or it overlaps its
// neighbour.
Vector2 HubExtrasSlot(int slot) { return Vector2(0.0f, -0.5f * HubExtrasButtonSize.y - 62.0f * static_cast<float>(slot)); }

// The shift moves both the camera and the point it looks at, so cameras made with different shifts
// look in the same direction and see the same view moved sideways.
GameObject* HubCamera(Scene& s, const std::string& name, float shift) {
  GameObject* cam = s.CreateObject(name);
  cam->transform().SetPosition(Vector3(shift, 0.55f, -1.45f));
  // Must follow the positioning, since the direction is worked out from where the camera stands.
  // It looks down by 0.43 over 1.45 m, about 16.5 degrees.
  cam->transform().LookAt(Vector3(shift, 0.12f, 0.0f));
  auto* lens = cam->AddComponent<SceneCamera>();
  lens->fieldOfView = 40.0f;  // degrees: a longer lens than the race's, the car fills the middle third
  lens->nearClip = 0.05f;
  lens->farClip = 20.0f;
  return cam;
}

// y is a positive distance down from the parent's top edge to the panel's middle. The text is
// returned to the caller and also given to the currency component on the same label, so both hold
// the same text.
Text* BalancePanel(Scene& s, const std::string& name, Transform* parent, float y, bool diamonds) {
  const Vector4 coin = diamonds ? Rgb(0.35f, 0.85f, 0.95f) : kGold;
  GameObject* p = Panel(s, name, parent, Vector2(1.0f, 1.0f), Vector2(-24.0f - 120.0f, -y), Vector2(240.0f, 60.0f));
  GameObject* icon = Element(s, name + "_Icon", &p->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(12.0f, 0.0f), Vector2(36.0f, 36.0f));
  Box(icon, coin, false);
  // The text ends at 60 + 168 = 228 in a panel 240 wide, leaving the same 12 units on the right as
  // the icon has on the left.
  GameObject* label = Element(s, name + "_Text", &p->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(60.0f, 0.0f), Vector2(168.0f, 48.0f));
  Text* t = Label(label, "", 30.0f, TextAnchor::MiddleRight);
  auto* c = label->AddComponent<game::CurrencyText>();
  c->isDiamondText = diamonds;
  c->textField = t;
  return t;
}

void BuildHubScene(Scene& s) {
  // The world comes first: the garage screen needs the showroom that is returned here, and the hub
  // needs the camera.
  BuildRoom(s);
  const Showroom showroom = BuildShowroom(s);
  BuildCamera(s);
  BuildSound(s);

  GameObject* ui = s.CreateObject("EventSystem");
  ui->AddComponent<EventSystem>();
  ui->AddComponent<StandaloneInputModule>();

  GameObject* root = s.CreateObject("MainMenuHandler");
  auto* tweens = root->AddComponent<Tweens>();
  auto* hub = root->AddComponent<game::MainMenuHandler>();
  // Depends on the camera having been built above under this very name.
  hub->mainCamera = s.Find("Main Camera");
  // First among the screens, because it stores the main canvas; until then the extras column
  // cannot be made and its lookup returns null.
  BuildMainScreen(s, hub, tweens);
  BuildLevelScreen(s, hub, tweens);
  BuildGarageScreen(s, hub, tweens, showroom);
  BuildSubscriptionScreens(s, hub, tweens);
  BuildWheelScreen(s, hub, tweens);
  BuildPowerScreen(s, hub, tweens);
  s.CreateObject("WorldTimeAPI")->AddComponent<game::WorldTimeAPI>();
  // The hub's reports that are not about a race (car unlocks, offer clicks).
  s.CreateObject("OtherAnalytics")->AddComponent<game::OtherAnalytics>();
  BuildShopScreen(s, hub, tweens);
  BuildChestScreen(s, hub, tweens);
  BuildDailyRewardScreen(s);
  BuildExitPanel(s, hub, tweens);
  // Stacked by its order of 60, not by being built last, so moving this call would not put it
  // under the other screens.
  BuildFader(s, hub, tweens);
}

void RegisterHubScene(Engine& engine) {
  // The builder captures nothing and makes every object afresh, so it can run again whenever the
  // scene is loaded. The shell is added last, when the hub's objects already exist.
  engine.RegisterScene("MainMenu", [](Scene& s) {
    BuildHubScene(s);
    BuildHubShell(s);
  });
}

}  // namespace content
