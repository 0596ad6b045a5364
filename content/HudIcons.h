#pragma once
// HudIcons: the race HUD's pictures, drawn in code (PixelCanvas) at load: the five round driving
// buttons and the panels behind the HUD texts; the ten power icons of the power wheel (each a
// round button with one bold picture in the power's own colour, so it reads at a glance at 70
// canvas units), the quick power button's frame, the nitro gauge, the wheel's backing disc, the
// key-hint badge and the streak of the nitro's speed lines. Image components name them in `sprite`; the
// windowed game registers them with its painter's SpriteAtlas (RegisterHudIcons), and headless
// runs never draw them. Painted once, they are kept in the cache folder (PictureCache) and read
// back at later starts: raise kHudIconsLook whenever a picture's drawing changes here or in
// PixelCanvas, so that players' caches are painted afresh.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/PixelCanvas.h"

namespace platform {
class SpriteAtlas;
}

namespace content {

namespace hud_sprites {
inline constexpr const char* Left = "hud_btn_left";
inline constexpr const char* Right = "hud_btn_right";
inline constexpr const char* Accelerate = "hud_btn_accelerate";
inline constexpr const char* Brake = "hud_btn_brake";
inline constexpr const char* Respawn = "hud_btn_respawn";
inline constexpr const char* Panel = "hud_panel";          // 230 x 84 canvas units
inline constexpr const char* WidePanel = "hud_panel_wide"; // 260 x 84
inline constexpr const char* WrongWay = "hud_wrong_way";   // 420 x 96
inline constexpr const char* PowerFrame = "hud_power_frame";  // the quick power button's round frame
inline constexpr const char* NitroGauge = "hud_nitro_gauge";  // a disc behind the nitro button: its rim is the gauge
inline constexpr const char* WheelBack = "hud_wheel_back";    // the open wheel's backing disc
inline constexpr const char* KeyHint = "hud_key_hint";        // a pill behind a key's name, stretched to fit
inline constexpr const char* SpeedStreak = "hud_speed_streak";  // one tapered speed line, stretched
inline constexpr const char* Star = "menu_star";               // a won star of the result board, gold
inline constexpr const char* StarEmpty = "menu_star_empty";    // the place of a star not won
}  // namespace hud_sprites

// The power icons, indexed by the power kind's wheel image index (NitrosHandler::powerUIImages):
// nitro bottle, flame, thunderbolt, snowflake, bull horns, tank, the agent's sunglasses, police
// light, child's hand, horseshoe.
inline constexpr const char* kPowerIconSprites[10] = {
    "hud_power_nitro", "hud_power_fireball", "hud_power_thunder", "hud_power_freeze", "hud_power_bull",
    "hud_power_tank",  "hud_power_agent",    "hud_power_police",  "hud_power_child",  "hud_power_horse",
};

// The names of every HUD picture.
const std::vector<std::string>& HudIconNames();
// One HUD picture, drawn at twice its size in canvas units so that it stays sharp up to a
// 2560 x 1440 window (a 1 x 1 transparent picture for an unknown name).
platform::PixelCanvas DrawHudIcon(std::string_view name);

// The version of the pictures' drawing: part of the cache file's key.
inline constexpr std::string_view kHudIconsLook = "hud icons 1";

// Draws and uploads them; returns the first upload error (empty when all are registered).
std::string RegisterHudIcons(platform::SpriteAtlas& atlas);

struct HudIconsLoaded {
  std::string error;       // the first upload error (empty when all are registered)
  bool fromCache = false;  // read back from the cache folder rather than painted
  std::string cacheNote;   // why they were painted, or why the cache could not be written
};
// The same through the cache in `cacheFolder` (empty: no cache, always painted).
HudIconsLoaded RegisterHudIcons(platform::SpriteAtlas& atlas, const std::string& cacheFolder);

}  // namespace content
