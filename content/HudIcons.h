#pragma once
// HudIcons: the race HUD's pictures, drawn in code (PixelCanvas) at load: the five round driving
// buttons and the panels behind the HUD texts. Image components name them in `sprite`; the
// windowed game registers them with its painter's SpriteAtlas (RegisterHudIcons), and headless
// runs never draw them.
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
}  // namespace hud_sprites

// The names of every HUD picture.
const std::vector<std::string>& HudIconNames();
// One HUD picture, drawn at twice its size in canvas units so that it stays sharp up to a
// 2560 x 1440 window (a 1 x 1 transparent picture for an unknown name).
platform::PixelCanvas DrawHudIcon(std::string_view name);

// Draws and uploads them; returns the first upload error (empty when all are registered).
std::string RegisterHudIcons(platform::SpriteAtlas& atlas);

}  // namespace content
