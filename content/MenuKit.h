#pragma once
// MenuKit: the pieces the game's menu screens are built of, in one look shared by the hub, the
// level map, the result board and the pause menu: a 1280 x 720 reference canvas, dark glassy
// panels with a warm frame, amber titles, rounded-looking buttons in the toy colours with a
// centred caption, and the focus ring the keyboard and the pad move (the painter lightens the
// selected button; the ring makes it plain at a glance).
//
// Every button made here is a platform::Button on an Image (so the pointer, Enter and a pad's A
// press it, and the router tints it as highlighted, pressed or disabled), with its caption as a
// child Text named "<name>_Text".
#include <string>
#include <string_view>

#include "content/HudParts.h"
#include "content/Layers.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/BonusCard.h"
#include "saves/LocalizationManager.h"

namespace content::menu {

inline const platform::Vector4 kPanel{0.10f, 0.11f, 0.16f, 0.90f};      // the panels' dark glass
inline const platform::Vector4 kPanelFrame{0.98f, 0.78f, 0.30f, 1.0f};  // their warm frame
inline const platform::Vector4 kScrim{0.0f, 0.0f, 0.0f, 0.55f};         // dims the scene behind a pop-up
inline const platform::Vector4 kTitle{1.0f, 0.84f, 0.35f, 1.0f};        // amber titles
inline const platform::Vector4 kText = hud::kTextColor;
inline const platform::Vector4 kMuted{0.72f, 0.74f, 0.80f, 1.0f};       // secondary lines
inline const platform::Vector4 kGo{0.18f, 0.66f, 0.30f, 1.0f};          // play, claim, continue
inline const platform::Vector4 kBlue{0.20f, 0.45f, 0.90f, 1.0f};        // ordinary choices
inline const platform::Vector4 kRed{0.84f, 0.22f, 0.20f, 1.0f};         // quit, give up
inline const platform::Vector4 kGold{0.95f, 0.66f, 0.12f, 1.0f};        // paid or doubled choices
inline const platform::Vector4 kLocked{0.35f, 0.36f, 0.42f, 1.0f};      // locked levels

// The game's texts, looked up in the tables the menus use: words ("Power Menu"), the store's
// words ("Store_Menu") and whole sentences ("Long Sentence").
inline std::string Word(std::string_view key) { return game::LocalizationManager::LocalizeWord("Power Menu", key); }
inline std::string Store(std::string_view key) { return game::LocalizationManager::LocalizeWord("Store_Menu", key); }
inline std::string Sentence(std::string_view key) { return game::LocalizationManager::LocalizeWord("Long Sentence", key); }

using hud::Element;
using hud::Fill;
using hud::Inset;
using hud::Label;

// A screen canvas (1280 x 720 reference) under its own root object.
inline platform::GameObject* Screen(platform::Scene& s, const std::string& name, int sortingOrder) {
  platform::GameObject* o = s.CreateObject(name);
  o->SetLayer(layers::UI);
  hud::ScreenCanvas(o, sortingOrder);
  return o;
}

// A plain rectangle in `colour` (it blocks the pointer for what lies below when `blocks`).
inline platform::Image* Box(platform::GameObject* o, const platform::Vector4& colour, bool blocks = true) {
  auto* image = o->AddComponent<platform::Image>();
  image->color = colour;
  image->raycastTarget = blocks;
  return image;
}

// A framed panel: a frame rectangle with the dark glass inset by `frame` units.
inline platform::GameObject* Panel(platform::Scene& s, const std::string& name, platform::Transform* parent,
                                   platform::Vector2 anchor, platform::Vector2 position, platform::Vector2 size,
                                   float frame = 3.0f) {
  platform::GameObject* o = Element(s, name, parent, anchor, platform::Vector2(0.5f), position, size);
  Box(o, kPanelFrame);
  Box(Fill(s, name + "_Glass", &o->transform(), frame), kPanel);
  return o;
}

// A button with a caption; returns the Button (its object is the button's rectangle).
inline platform::Button* MakeButton(platform::Scene& s, const std::string& name, platform::Transform* parent,
                                    platform::Vector2 anchor, platform::Vector2 position, platform::Vector2 size,
                                    const std::string& caption, const platform::Vector4& colour = kBlue,
                                    float fontSize = 26.0f) {
  platform::GameObject* o = Element(s, name, parent, anchor, platform::Vector2(0.5f), position, size);
  Box(o, colour);
  Label(Fill(s, name + "_Text", &o->transform(), 6.0f), caption, fontSize, platform::TextAnchor::MiddleCenter);
  return o->AddComponent<platform::Button>();
}

// The caption Text of a button made by MakeButton.
inline platform::Text* Caption(platform::Button* b) {
  if (!b) return nullptr;
  platform::Transform* child = b->transform().GetChild(0);
  return child ? child->gameObject().GetComponent<platform::Text>() : nullptr;
}

// The short bonus card, screen "Canvas_<prefix>" at `sortingOrder`, hidden: "Bonus!" over its
// three-second countdown and `note`, and a close button that forfeits the bonus. Its parts are
// named "<prefix>_Panel", "<prefix>_Count", "<prefix>_Close" ...
inline game::BonusCard* BonusCardScreen(platform::Scene& s, const std::string& prefix, int sortingOrder,
                                        const std::string& note) {
  platform::GameObject* root = Screen(s, "Canvas_" + prefix, sortingOrder);
  Box(Fill(s, prefix + "_Scrim", &root->transform()), kScrim);
  platform::GameObject* panel = Panel(s, prefix + "_Panel", &root->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 320.0f});
  platform::Transform* pt = &panel->transform();
  Label(Inset(s, prefix + "_Title", pt, {0.0f, 0.72f}, {1.0f, 0.96f}), Word("Bonus!"), 56.0f, platform::TextAnchor::MiddleCenter, kTitle);
  platform::Text* count = Label(Inset(s, prefix + "_Count", pt, {0.0f, 0.36f}, {1.0f, 0.72f}), "3", 84.0f,
                                platform::TextAnchor::MiddleCenter, kGold);
  Label(Inset(s, prefix + "_Note", pt, {0.0f, 0.24f}, {1.0f, 0.40f}, {16.0f, 0.0f}), note, 22.0f, platform::TextAnchor::MiddleCenter,
        kMuted);
  platform::Button* close = MakeButton(s, prefix + "_Close", pt, {0.5f, 0.0f}, {0.0f, 46.0f}, {200.0f, 56.0f}, Word("Close"), kRed, 24.0f);
  auto* card = root->AddComponent<game::BonusCard>();
  card->countdownText = count;
  card->closeButton = close;
  card->seconds = 3;  // s: long enough to read, short enough not to stand between the player and the reward
  root->SetActive(false);
  return card;
}

}  // namespace content::menu
