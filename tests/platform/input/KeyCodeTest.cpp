/*
 * Checks the table that links key codes, their indices and their names. Codes are walked in
 * declared order to prove that index and position agree, and names are looked up in both
 * directions to prove that each tested one leads back to itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/input/KeyCode.h"

using namespace platform;

TEST(KeyCode, NoneComesFirstAndNamesAreUnique) {
  const auto codes = AllKeyCodes();
  ASSERT_EQ(codes.size(), KeyCodeCount());
  EXPECT_EQ(codes.front(), KeyCode::None);
  EXPECT_EQ(KeyCodeName(KeyCode::None), "None");
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Index and position must stay equal, so a code added out of order fails here.
    EXPECT_EQ(KeyCodeIndex(codes[i]), i) << "declared order and values agree";
    EXPECT_FALSE(KeyCodeName(codes[i]).empty());
    EXPECT_TRUE(names.insert(KeyCodeName(codes[i])).second) << KeyCodeName(codes[i]);
  }
  // A value outside the table gives an empty name, which no real code may have.
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(100000)), "");
}

TEST(KeyCode, EveryDefaultBindingNameIsAKey) {
  // The desktop and pad names the game writes as its default bindings.
  for (const char* name : {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "H", "S", "F", "E", "D", "C",
                           "Joystick1Button19", "Joystick1Button16", "Joystick1Button17", "Joystick1Button9",
                           "Joystick2Button19", "Joystick2Button16", "Joystick2Button17", "Joystick2Button9", "W",
                           "P", "Escape", "Return", "Space", "Alpha0", "Alpha9", "Keypad5", "F15", "LeftShift",
                           "RightAlt", "Mouse0", "Mouse2", "JoystickButton0", "Home", "PageDown", "Backspace", "Tab"}) {
    const std::optional<KeyCode> code = KeyCodeFromName(name);
    // Asserting first matters, because the next line dereferences the optional.
    ASSERT_TRUE(code.has_value()) << name;
    EXPECT_EQ(KeyCodeName(*code), name);
  }
}

TEST(KeyCode, LookupIsExact) {
  EXPECT_EQ(KeyCodeFromName("LeftArrow"), KeyCode::LeftArrow);
  // Besides case and spacing, the list probes the table's edges: a fifth pad and F16 have no code,
  // and axis names are not keys.
  for (const char* name : {"", "leftarrow", "Left Arrow", "Joystick1Axis1", "Joystick5Button0", "Upp", "F16"})
    EXPECT_FALSE(KeyCodeFromName(name).has_value()) << name;
}
