#pragma once
// KeyCode: the keys, mouse buttons and pad buttons, in one declared order with their names.
//
// The names are the familiar editor names ("LeftArrow", "Alpha1", "Joystick1Button19") and are
// what the saved input bindings store; the game turns a stored name into a code by walking
// AllKeyCodes() in declared order and taking the first whose KeyCodeName matches exactly, with
// KeyCode::None ("None", never held) when nothing matches. The enum and the name table are built
// from the one list below, so they cannot drift apart. Bindings store names, never numbers, so a
// code may be inserted anywhere in the list without breaking a saved game.
//
// "JoystickButton<k>" is button k of any pad; "Joystick<n>Button<k>" (n 1..4) that of pad n.
// Pad sticks and triggers are axes ("Joystick1Axis1"), not key codes: see Input::GetAxis.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

#define TOYRACE_KEY_CODES(KEY_) \
  KEY_(None) KEY_(Backspace) KEY_(Tab) KEY_(Clear) KEY_(Return) KEY_(Pause) KEY_(Escape) \
  KEY_(Space) KEY_(Exclaim) KEY_(DoubleQuote) KEY_(Hash) KEY_(Dollar) KEY_(Percent) \
  KEY_(Ampersand) KEY_(Quote) KEY_(LeftParen) KEY_(RightParen) KEY_(Asterisk) KEY_(Plus) \
  KEY_(Comma) KEY_(Minus) KEY_(Period) KEY_(Slash) KEY_(Alpha0) KEY_(Alpha1) KEY_(Alpha2) \
  KEY_(Alpha3) KEY_(Alpha4) KEY_(Alpha5) KEY_(Alpha6) KEY_(Alpha7) KEY_(Alpha8) KEY_(Alpha9) \
  KEY_(Colon) KEY_(Semicolon) KEY_(Less) KEY_(Equals) KEY_(Greater) KEY_(Question) KEY_(At) \
  KEY_(LeftBracket) KEY_(Backslash) KEY_(RightBracket) KEY_(Caret) KEY_(Underscore) \
  KEY_(BackQuote) KEY_(A) KEY_(B) KEY_(C) KEY_(D) KEY_(E) KEY_(F) KEY_(G) KEY_(H) KEY_(I) \
  KEY_(J) KEY_(K) KEY_(L) KEY_(M) KEY_(N) KEY_(O) KEY_(P) KEY_(Q) KEY_(R) KEY_(S) KEY_(T) \
  KEY_(U) KEY_(V) KEY_(W) KEY_(X) KEY_(Y) KEY_(Z) KEY_(LeftCurlyBracket) KEY_(Pipe) \
  KEY_(RightCurlyBracket) KEY_(Tilde) KEY_(Delete) KEY_(Keypad0) KEY_(Keypad1) KEY_(Keypad2) \
  KEY_(Keypad3) KEY_(Keypad4) KEY_(Keypad5) KEY_(Keypad6) KEY_(Keypad7) KEY_(Keypad8) \
  KEY_(Keypad9) KEY_(KeypadPeriod) KEY_(KeypadDivide) KEY_(KeypadMultiply) KEY_(KeypadMinus) \
  KEY_(KeypadPlus) KEY_(KeypadEnter) KEY_(KeypadEquals) KEY_(UpArrow) KEY_(DownArrow) \
  KEY_(RightArrow) KEY_(LeftArrow) KEY_(Insert) KEY_(Home) KEY_(End) KEY_(PageUp) \
  KEY_(PageDown) KEY_(F1) KEY_(F2) KEY_(F3) KEY_(F4) KEY_(F5) KEY_(F6) KEY_(F7) KEY_(F8) \
  KEY_(F9) KEY_(F10) KEY_(F11) KEY_(F12) KEY_(F13) KEY_(F14) KEY_(F15) KEY_(Numlock) \
  KEY_(CapsLock) KEY_(ScrollLock) KEY_(RightShift) KEY_(LeftShift) KEY_(RightControl) \
  KEY_(LeftControl) KEY_(RightAlt) KEY_(LeftAlt) KEY_(RightCommand) KEY_(LeftCommand) \
  KEY_(AltGr) KEY_(Help) KEY_(Print) KEY_(SysReq) KEY_(Break) KEY_(Menu) KEY_(Mouse0) \
  KEY_(Mouse1) KEY_(Mouse2) KEY_(Mouse3) KEY_(Mouse4) KEY_(Mouse5) KEY_(Mouse6) \
  KEY_(JoystickButton0) KEY_(JoystickButton1) KEY_(JoystickButton2) KEY_(JoystickButton3) \
  KEY_(JoystickButton4) KEY_(JoystickButton5) KEY_(JoystickButton6) KEY_(JoystickButton7) \
  KEY_(JoystickButton8) KEY_(JoystickButton9) KEY_(JoystickButton10) KEY_(JoystickButton11) \
  KEY_(JoystickButton12) KEY_(JoystickButton13) KEY_(JoystickButton14) KEY_(JoystickButton15) \
  KEY_(JoystickButton16) KEY_(JoystickButton17) KEY_(JoystickButton18) KEY_(JoystickButton19) \
  KEY_(Joystick1Button0) KEY_(Joystick1Button1) KEY_(Joystick1Button2) KEY_(Joystick1Button3) \
  KEY_(Joystick1Button4) KEY_(Joystick1Button5) KEY_(Joystick1Button6) KEY_(Joystick1Button7) \
  KEY_(Joystick1Button8) KEY_(Joystick1Button9) KEY_(Joystick1Button10) KEY_(Joystick1Button11) \
  KEY_(Joystick1Button12) KEY_(Joystick1Button13) KEY_(Joystick1Button14) \
  KEY_(Joystick1Button15) KEY_(Joystick1Button16) KEY_(Joystick1Button17) \
  KEY_(Joystick1Button18) KEY_(Joystick1Button19) KEY_(Joystick2Button0) KEY_(Joystick2Button1) \
  KEY_(Joystick2Button2) KEY_(Joystick2Button3) KEY_(Joystick2Button4) KEY_(Joystick2Button5) \
  KEY_(Joystick2Button6) KEY_(Joystick2Button7) KEY_(Joystick2Button8) KEY_(Joystick2Button9) \
  KEY_(Joystick2Button10) KEY_(Joystick2Button11) KEY_(Joystick2Button12) \
  KEY_(Joystick2Button13) KEY_(Joystick2Button14) KEY_(Joystick2Button15) \
  KEY_(Joystick2Button16) KEY_(Joystick2Button17) KEY_(Joystick2Button18) \
  KEY_(Joystick2Button19) KEY_(Joystick3Button0) KEY_(Joystick3Button1) KEY_(Joystick3Button2) \
  KEY_(Joystick3Button3) KEY_(Joystick3Button4) KEY_(Joystick3Button5) KEY_(Joystick3Button6) \
  KEY_(Joystick3Button7) KEY_(Joystick3Button8) KEY_(Joystick3Button9) KEY_(Joystick3Button10) \
  KEY_(Joystick3Button11) KEY_(Joystick3Button12) KEY_(Joystick3Button13) \
  KEY_(Joystick3Button14) KEY_(Joystick3Button15) KEY_(Joystick3Button16) \
  KEY_(Joystick3Button17) KEY_(Joystick3Button18) KEY_(Joystick3Button19) \
  KEY_(Joystick4Button0) KEY_(Joystick4Button1) KEY_(Joystick4Button2) KEY_(Joystick4Button3) \
  KEY_(Joystick4Button4) KEY_(Joystick4Button5) KEY_(Joystick4Button6) KEY_(Joystick4Button7) \
  KEY_(Joystick4Button8) KEY_(Joystick4Button9) KEY_(Joystick4Button10) KEY_(Joystick4Button11) \
  KEY_(Joystick4Button12) KEY_(Joystick4Button13) KEY_(Joystick4Button14) \
  KEY_(Joystick4Button15) KEY_(Joystick4Button16) KEY_(Joystick4Button17) \
  KEY_(Joystick4Button18) KEY_(Joystick4Button19)

enum class KeyCode : int {
#define TOYRACE_KEY_ENUM(name) name,
  TOYRACE_KEY_CODES(TOYRACE_KEY_ENUM)
#undef TOYRACE_KEY_ENUM
};

// The number of key codes.
std::size_t KeyCodeCount();
// Every key code, in declared order (KeyCode::None first).
std::span<const KeyCode> AllKeyCodes();
// The code's name ("LeftArrow"); "" for a value outside the enum.
std::string_view KeyCodeName(KeyCode code);
// The first code in declared order whose name is exactly `name` (case matters), or nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// Index of a code in declared order (its integer value).
inline std::size_t KeyCodeIndex(KeyCode code) { return static_cast<std::size_t>(code); }

}  // namespace platform
