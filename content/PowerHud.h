#pragma once
// PowerHud: the power controls of the race HUD, built by BuildPowerHud (PowerContent.h) into
// every track scene and wired into its NitrosHandler.
//
// On the screen canvas "Canvas_Powers", laid out against the HUD's 1280 x 720 reference inside
// the safe area, clear of the race HUD's blocks and of the driving buttons (whose places the
// layout leaves free whether they show or not):
//
//   left, between the steering buttons and the lap block:
//     "PowerUpButton"    the quick power button (`powerUpButton`; its Button is `powerWheel`):
//                        an amber-rimmed frame around the current power's icon
//                        ("PowerClickImage", `powerClickImage`); pointer down and up are
//                        PowerButtonDown and PowerButtonUp (PowerButtonUpTutorial in the
//                        tutorial race); key hint "SPACE".
//     "PowerUpScroller"  the power wheel panel (`powerUpScroller`, hidden until a long press),
//                        centred where the quick button is, so the wheel opens out of it: a
//                        dark disc with the RadialLayout "PowerWheel" (`wheelLayout`) and its ten
//                        buttons in the wheel's order (fire ball, freeze ball, nitro,
//                        slow-down, agent's car, police, child, bull, horse, tank), each with its
//                        icon (`powerUIImages`), its count label ("Txt_Count", the `...CountText`
//                        fields) and its key hint "1" ... "0"; a click uses that power
//                        (UseFromWheel), the nitro's button is held like the nitro button, and a
//                        drag on any of them turns the wheel (PowerUpButton). The disc takes
//                        the presses on it between the buttons; "WheelBackdrop"
//                        (`wheelBackdrop`), an invisible element over the whole canvas under
//                        the wheel, shown while it is open, takes every press outside the disc
//                        and closes the wheel (PauseCloseScroller). The wheel and its backdrop
//                        are drawn over every other power control.
//   right, above the brake button:
//     "NitroButton"      the nitro button (`nitroButton`; its Button "NitroBtn" is `nitroBtn`)
//                        over its gauge ("NitroGauge", `slider`, a filled image whose visible
//                        rim empties as the charge runs down); key hint "SHIFT".
//     "TankFireButton"   the tank's fire button (`tankFireButton`, hidden until the car is a
//                        tank), in the nitro button's place with the same key hint.
//   bottom centre:
//     "RewardIcon"       `rewardIcon`, hidden: "+1" shown when a power is granted.
//   over the quick button, drawn over everything else on the canvas:
//     "PowerNotice"      the power notice (`powerNotice`): its line "Txt_PowerNotice", hidden
//                        until a press is refused, says why for 1.5 s ("powers ready in 4",
//                        "none left", ...).
//
// On "Canvas_SpeedEffect", under every other canvas: "WrapEffect" (`wrapEffect`, hidden), thin
// speed lines down both sides of the road, just inside the HUD's controls, while the nitro boosts.
//
// The power controls are always shown, unlike the driving buttons: keyboard players need to see
// the stock and the key hints. Until the race starts the quick and nitro buttons are drawn
// disabled (StartRace enables them); a press on them then says when the powers open.
#include "platform/core/Scene.h"

namespace content {

// The names of the ten wheel buttons, in the wheel's order.
inline constexpr const char* kWheelButtonNames[10] = {
    "PowerBtn_Fireball", "PowerBtn_FreezeBall", "PowerBtn_Nitro",  "PowerBtn_SlowDown",  "PowerBtn_CallJW",
    "PowerBtn_CallPolice", "PowerBtn_CallBaby", "PowerBtn_BullPower", "PowerBtn_HorsePower", "PowerBtn_TankPower",
};

}  // namespace content
