#pragma once
// UI: the widgets of the game's screens (HUD, menus, pop-ups), as data on scene objects.
//
// Like an editor's UI, every widget is a Component on a GameObject and the object hierarchy is
// the widget tree: a Canvas at the root, RectTransforms placing each element inside its parent,
// and Text, Image, Button, Slider, Toggle and ScrollRect on the elements; StandaloneInputModule
// names the Input axes and buttons that navigate the selection, and UiBack says what Back (Escape,
// a pad's B) does on the screen on top. A panel is an object with its
// active flag (nothing more is needed: an inactive object hides its subtree and its buttons
// ignore presses). The scene's EventSystem holds the selected element. Events are
// UiEvent listener lists, run in the order listeners were added.
//
// This module holds the widgets' state and its rules (clamped values, interactable gates,
// listener order, selection); drawing and pointer routing build on it and do not change it.
// Values that must stay in range are set through setters (Slider::SetValue,
// Image::SetFillAmount, ScrollRect::SetNormalizedPosition); plain fields are free values.
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RadialLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/UiBack.h"
#include "platform/ui/UiEvent.h"
