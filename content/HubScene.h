#pragma once
// HubScene: the main menu hub, scene "MainMenu".
//
//   "Hub_Room"          a furnished corner of the children's room (SceneEnvironment, floor, rug,
//                       walls with a window, a shelf with toys, a floor lamp, blocks and a ball)
//   "Turntable"         a slowly turning disc (RotationHandler) with the player's car
//                       ("SelectedCar") on its seat, "Showroom_Car", among the garage's display
//                       models (GarageScreen.h)
//   "Main Camera"       tagged "CameraMainMenu", framing the car
//   "EventSystem"       the selection the arrows, Enter, Escape and a pad move (module enabled)
//   "SoundManager"      the hub's shared sound sources and its music
//   "MainMenuHandler"   the hub's controller, with the Tweens the screens come in with
//   "WorldTimeAPI"      the world's date and time, asked once a visit (WorldTimeAPI.h)
//   "Canvas_Main"       the main screen: title, rank badge, skill bar, balances, chest badge,
//                       Play / Levels / Cars / Quit, Settings, and the extras column ("Menu_Extras"):
//                       Chests, Powers, Shop, Lucky Wheel, Car Pass, Diamond Pass
//   "Canvas_LevelSelect" the level map: 24 level buttons on a horizontal scroll view grouped by
//                       room, and the level's information panel with its error pop-up
//   "Canvas_Cars"       the garage, with its pop-ups and camera (GarageScreen.h)
//   "Canvas_Chests"     the stored chests and the hub's reward screen (ChestScreen.h)
//   "Canvas_DailyReward" the seven-day calendar, two seconds after the hub starts (DailyRewardScreen.h)
//   "Canvas_Powers"     the power upgrades, their information panel and the free power (PowerScreen.h)
//   "Canvas_SpinWheel"  the lucky wheel (WheelScreen.h)
//   "Canvas_Shop"       the store and its pop-ups (ShopScreen.h)
//   "Canvas_CarPass", "Canvas_GemPass" the two passes' calendars (SubscriptionScreens.h)
//   "Canvas_Exit"       the quit confirmation
//   "Canvas_Fader"      the one-second cover laid over screen changes
//   "Canvas_Settings"   the settings screen (SettingsScreen.h), opened by the main screen's
//                       "Settings_Button" above the Play column
#include <string>

#include "content/MenuKit.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "progression/MainMenuHandler.h"
#include "progression/SoundManager.h"

namespace content {

// A menu button that clicks and then does `action` on `target` (while it is there).
template <class T>
platform::Button* ActionButton(platform::Scene& s, T* target, const std::string& name, platform::Transform* parent,
                               platform::Vector2 anchor, platform::Vector2 position, platform::Vector2 size,
                               const std::string& caption, const platform::Vector4& colour, void (T::*action)(),
                               float fontSize = 30.0f) {
  platform::Button* b = menu::MakeButton(s, name, parent, anchor, position, size, caption, colour, fontSize);
  platform::Ref<T> ref(target);
  b->onClick.AddListener([ref, action] {
    game::SoundManager::Click();
    if (T* t = ref.get()) (t->*action)();
  });
  return b;
}

// An offer over a screen, laid on `screen` (a canvas of its own): a dimmed scene, a panel
// `width` wide with `title` and a line that says what is on offer, and two buttons, `take` (the
// offer) and `no` (it closes), named "<prefix>_Take" and "<prefix>_No".
template <class T>
void OfferPrompt(platform::Scene& s, platform::GameObject* screen, const std::string& prefix, float width,
                 const std::string& title, const std::string& line, const std::string& take, const std::string& no,
                 T* target, void (T::*onTake)(), void (T::*onNo)()) {
  using platform::Vector2;
  platform::Transform* root = &screen->transform();
  menu::Box(menu::Fill(s, prefix + "_Scrim", root), menu::kScrim);
  platform::GameObject* frame = menu::Panel(s, prefix + "_Frame", root, Vector2(0.5f), Vector2(0.0f), Vector2(width, 300.0f), 4.0f);
  platform::Transform* ft = &frame->transform();
  menu::Label(menu::Element(s, prefix + "_Title", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -28.0f),
                            Vector2(width - 40.0f, 64.0f)),
              title, 48.0f, platform::TextAnchor::MiddleCenter, menu::kTitle);
  menu::Label(menu::Element(s, prefix + "_Line", ft, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -104.0f),
                            Vector2(width - 40.0f, 60.0f)),
              line, 26.0f, platform::TextAnchor::MiddleCenter);
  ActionButton(s, target, prefix + "_Take", ft, Vector2(0.5f, 0.0f), Vector2(-140.0f, 66.0f), Vector2(260.0f, 76.0f), take, menu::kGo,
               onTake, 28.0f);
  ActionButton(s, target, prefix + "_No", ft, Vector2(0.5f, 0.0f), Vector2(140.0f, 66.0f), Vector2(260.0f, 76.0f), no, menu::kBlue,
               onNo, 28.0f);
}

// A camera of the hub, looking at the turntable from in front and above, moved `shift` metres
// along x (0 for the main screen's view, with the car in the middle).
platform::GameObject* HubCamera(platform::Scene& s, const std::string& name, float shift);

// One balance of the hub's top right corner, gold or diamonds (a CurrencyText keeps it up to
// date), its centre `y` below the top edge of `parent`; returns its label.
platform::Text* BalancePanel(platform::Scene& s, const std::string& name, platform::Transform* parent, float y, bool diamonds);

// The column of the main screen's extra screens, at its bottom left (made on first use): each
// screen's builder puts its button in its own slot, HubExtrasSlot(k) from the top (0 chests,
// 1 powers, 2 shop, 3 lucky wheel, 4 the car pass, 5 the diamond pass), HubExtrasButtonSize big.
platform::Transform* HubExtrasColumn(platform::Scene& s, game::MainMenuHandler* hub);
platform::Vector2 HubExtrasSlot(int slot);
inline const platform::Vector2 HubExtrasButtonSize{290.0f, 52.0f};

// Builds the hub into `scene`.
void BuildHubScene(platform::Scene& scene);
// Registers the scene "MainMenu" with the engine: the hub and its shell parts (HubShell).
void RegisterHubScene(platform::Engine& engine);

}  // namespace content
