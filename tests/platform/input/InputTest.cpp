/*
 * Checks how writes of keys, axes and the pointer turn into per-frame readings. The tests write
 * with SetKey, SetAxis or SetPointer, call Frame, and then read; writes are gathered until
 * NewFrame takes them over, so the order write, Frame, read matters. The fixture's tests each get
 * their own Input and a clock that moves 1/60 s per Frame. The axis-name test needs neither, as
 * IsAxisName is static.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"

using namespace platform;

namespace {

// Drives an Input the way the engine does: one NewFrame per 1/60 s frame.
struct InputFixture : ::testing::Test {
  Input input;
  double now = 0.0;
  // The load time equals the starting value of now, so the first Frame lands 1/60 s after the
  // load.
  void SetUp() override { input.OnSceneLoad(0.0); }
  void Frame() {
    // NewFrame takes an absolute time, not a step, so now has to keep growing over the whole test.
    now += 1.0 / 60.0;
    input.NewFrame(now);
  }
};

}  // namespace

TEST_F(InputFixture, HeldDownAndUpFollowTheFrames) {
  // Each step: what the source writes before the frame, then what the frame reads.
  struct Step {
    std::vector<bool> writes;  // SetKey(Space, w) in order, before NewFrame
    bool held, down, up;
  };
  // The rows are one continuous run, and each starts from the state the previous row left. The
  // last row therefore begins with Space held: writing false then true gives both an up and a down
  // edge while the key still reads held. In the {true, false} row the key ends released, yet the
  // short press is not lost, because both edges are reported.
  const std::vector<Step> steps = {
      {{}, false, false, false},
      {{true}, true, true, false},         // pressed: down for one frame
      {{}, true, false, false},            // still held
      {{true}, true, false, false},        // writing the same state again changes nothing
      {{false}, false, false, true},       // released: up for one frame
      {{}, false, false, false},
      {{true, false}, false, true, true},  // pressed and released between two frames
      {{}, false, false, false},
      {{true, false, true}, true, true, true},
      {{false, true}, true, true, true},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    for (bool w : steps[i].writes) input.SetKey(KeyCode::Space, w);
    Frame();
    EXPECT_EQ(input.GetKey(KeyCode::Space), steps[i].held);
    EXPECT_EQ(input.GetKeyDown(KeyCode::Space), steps[i].down);
    EXPECT_EQ(input.GetKeyUp(KeyCode::Space), steps[i].up);
    // Space is the one key written here, so anyKey and anyKeyDown must agree with its own
    // readings.
    EXPECT_EQ(input.anyKey(), steps[i].held);
    EXPECT_EQ(input.anyKeyDown(), steps[i].down);
  }
}

TEST_F(InputFixture, WritesInsideAFrameWaitForTheNextOne) {
  Frame();
  input.SetKey(KeyCode::UpArrow, true);  // e.g. during Update
  EXPECT_FALSE(input.GetKey(KeyCode::UpArrow));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::UpArrow));
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::UpArrow));
  // The release is written after the frame has started, so held and down must both stay true until
  // another NewFrame runs.
  input.SetKey(KeyCode::UpArrow, false);
  EXPECT_TRUE(input.GetKey(KeyCode::UpArrow));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::UpArrow)) << "the frame's reading stays the same all frame";
}

TEST_F(InputFixture, NoneIsNeverHeld) {
  // None stands for no key; if this write counted, anyKey would report a press that belongs to no
  // key.
  input.SetKey(KeyCode::None, true);
  Frame();
  EXPECT_FALSE(input.GetKey(KeyCode::None));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::None));
  EXPECT_FALSE(input.anyKey());
}

// JoystickButton3 is held while at least one pad holds its button 3, and its edges come from that
// combined state, not from the single pads. Pad 2 presses (down), pad 1 joins (no edge), pad 2
// lets go (no edge), pad 1 lets go (up).
TEST_F(InputFixture, AnyPadButtonAggregatesThePads) {
  input.SetKey(KeyCode::Joystick2Button3, true);
  Frame();
  EXPECT_TRUE(input.GetKey(KeyCode::JoystickButton3));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::JoystickButton3));
  // The combining goes one way: pad 2's press must not show up under pad 1's own code.
  EXPECT_FALSE(input.GetKey(KeyCode::Joystick1Button3));
  input.SetKey(KeyCode::Joystick1Button3, true);
  Frame();
  EXPECT_TRUE(input.GetKey(KeyCode::JoystickButton3));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::JoystickButton3)) << "already held through pad 2";
  input.SetKey(KeyCode::Joystick2Button3, false);
  Frame();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::JoystickButton3)) << "pad 1 still holds it";
  input.SetKey(KeyCode::Joystick1Button3, false);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::JoystickButton3));
  EXPECT_FALSE(input.GetKey(KeyCode::JoystickButton3));
}

// GetButton and its Down and Up forms take either a key's name or one of the names Submit and
// Cancel, which stand for several keys at once.
TEST_F(InputFixture, ButtonsByName) {
  input.SetKey(KeyCode::Joystick1Button19, true);
  input.SetKey(KeyCode::Return, true);
  Frame();
  EXPECT_TRUE(input.GetButton("Joystick1Button19"));
  EXPECT_TRUE(input.GetButtonDown("Joystick1Button19"));
  EXPECT_FALSE(input.GetButton("Joystick2Button19"));
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  EXPECT_FALSE(input.GetButton("Cancel"));
  // A name that is no button, such as an empty one or an axis name, simply reads as not held.
  EXPECT_FALSE(input.GetButton(""));
  EXPECT_FALSE(input.GetButton("Joystick1Axis1"));
  // Both writes fall between the same two frames. Submit is held through Return before and through
  // KeypadEnter after, so its combined state does not change and no up edge may appear.
  input.SetKey(KeyCode::KeypadEnter, true);
  input.SetKey(KeyCode::Return, false);
  Frame();
  EXPECT_TRUE(input.GetButton("Submit"));
  EXPECT_FALSE(input.GetButtonUp("Submit")) << "still held through KeypadEnter";
  input.SetKey(KeyCode::KeypadEnter, false);
  input.SetKey(KeyCode::Joystick1Button19, false);
  Frame();
  EXPECT_TRUE(input.GetButtonUp("Submit"));
  EXPECT_TRUE(input.GetButtonUp("Joystick1Button19"));
}

// Button 16 submits and button 17 cancels, whichever pad sends them. Buttons 0, 1 and 9 are in the
// table to show that other pad buttons trigger neither.
TEST_F(InputFixture, SubmitAndCancelArePadsAAndB) {
  struct Case {
    KeyCode key;
    bool submit, cancel;
  };
  const Case cases[] = {
      {KeyCode::Joystick1Button16, true, false}, {KeyCode::Joystick4Button16, true, false},
      {KeyCode::Joystick2Button17, false, true}, {KeyCode::Escape, false, true},
      {KeyCode::Joystick1Button0, false, false}, {KeyCode::Joystick1Button1, false, false},
      {KeyCode::Joystick1Button9, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KeyCodeName(c.key)));
    input.SetKey(c.key, true);
    Frame();
    EXPECT_EQ(input.GetButtonDown("Submit"), c.submit);
    EXPECT_EQ(input.GetButtonDown("Cancel"), c.cancel);
    // Letting go here also clears the state for the next case; a Submit key left held would hide
    // the next one's down edge.
    input.SetKey(c.key, false);
    Frame();
    EXPECT_EQ(input.GetButtonUp("Submit"), c.submit);
  }
}

TEST(InputAxes, AxisNames) {
  for (const char* ok :
       {"Horizontal", "Vertical", "Joystick1Axis1", "Joystick1Axis6", "Joystick2Axis5", "Joystick4Axis10"})
    EXPECT_TRUE(Input::IsAxisName(ok)) << ok;
  // Valid pad axes run from pad 1 to 4 and axis 1 to 10, written without leading zeros. The match
  // is exact, so wrong case, a trailing space or a missing number is refused.
  for (const char* bad : {"", "horizontal", "Joystick0Axis1", "Joystick5Axis1", "Joystick1Axis0", "Joystick1Axis11",
                          "Joystick1Axis01", "JoystickAxis1", "Joystick1Button1", "Joystick1Axis1 ", "Joystick1Axis"})
    EXPECT_FALSE(Input::IsAxisName(bad)) << bad;
}

// SetAxis returns whether the name is known, not whether the value was in range: -3 is accepted
// and reads back as -1.
TEST_F(InputFixture, PadAxesAreClampedAndTakeEffectNextFrame) {
  EXPECT_TRUE(input.SetAxis("Joystick1Axis6", 0.75f));
  EXPECT_TRUE(input.SetAxis("Joystick2Axis1", -3.0f));
  EXPECT_FALSE(input.SetAxis("Joystick9Axis1", 1.0f));
  EXPECT_EQ(input.GetAxisRaw("Joystick1Axis6"), 0.0f);
  Frame();
  EXPECT_EQ(input.GetAxisRaw("Joystick1Axis6"), 0.75f);
  EXPECT_EQ(input.GetAxis("Joystick1Axis6"), 0.75f);
  EXPECT_EQ(input.GetAxisRaw("Joystick2Axis1"), -1.0f);
  EXPECT_EQ(input.GetAxisRaw("Joystick1Axis1"), 0.0f);
  // An unknown axis reads as 0, the same as an axis at rest.
  EXPECT_EQ(input.GetAxisRaw("nonsense"), 0.0f);
  // ReleaseAll has to cover axes too; without it the 0.75 written earlier would still be in force.
  input.ReleaseAll();
  Frame();
  EXPECT_EQ(input.GetAxisRaw("Joystick1Axis6"), 0.0f);
}

// GetAxisRaw jumps to the target at once, while GetAxis moves towards it at 3 units per second,
// which is 3/60 = 0.05 per frame.
TEST_F(InputFixture, KeyboardAxesGlideInGetAxisOnly) {
  input.SetKey(KeyCode::RightArrow, true);
  Frame();  // the very first frame has no time step to glide by
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  Frame();
  EXPECT_NEAR(input.GetAxis("Horizontal"), 3.0f / 60.0f, 1e-4f);
  // At 0.05 per frame the full way takes 20 frames, so 30 more are plenty. The exact comparison
  // with 1 shows that the glide stops at the target and does not overshoot.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  // Reversing snaps through zero at once.
  input.SetKey(KeyCode::RightArrow, false);
  input.SetKey(KeyCode::A, true);
  Frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
  // Gliding back from 1 would give 0.95 here. The value starts from zero instead and takes one
  // step the other way, to -0.05.
  EXPECT_NEAR(input.GetAxis("Horizontal"), -3.0f / 60.0f, 1e-4f);
  // Vertical from the arrows plus what a pad writes, clamped.
  input.SetKey(KeyCode::UpArrow, true);
  input.SetAxis("Vertical", 0.5f);
  Frame();
  // The arrow gives 1 and the written value 0.5; their sum of 1.5 is clamped to 1.
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  input.SetKey(KeyCode::UpArrow, false);
  input.SetKey(KeyCode::DownArrow, true);
  Frame();
  // The 0.5 was not written again, so an axis value persists across frames: -1 + 0.5 = -0.5.
  EXPECT_EQ(input.GetAxisRaw("Vertical"), -0.5f);
}

TEST_F(InputFixture, PointerIsMouseZero) {
  input.SetPointer({100, 50}, false);
  Frame();
  EXPECT_EQ(input.pointerPosition(), Vector2(100, 50));
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerDragDelta(), Vector2(0, 0));

  input.SetPointer({120, 60}, true);
  Frame();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Mouse0));
  EXPECT_EQ(input.pointerPressPosition(), Vector2(120, 60));
  // The pointer did move by (20, 10) since the last frame, but that came before the press took
  // effect and must not count as a drag.
  EXPECT_EQ(input.pointerDragDelta(), Vector2(0, 0)) << "no drag on the frame it goes down";

  input.SetPointer({130, 40}, true);
  Frame();
  EXPECT_FALSE(input.pointerDown());
  // Measured against the previous frame's position: 130 - 120 = 10 and 40 - 60 = -20.
  EXPECT_EQ(input.pointerDragDelta(), Vector2(10, -20));
  Frame();
  EXPECT_EQ(input.pointerDragDelta(), Vector2(0, 0)) << "held still";

  input.SetPointer({135, 40}, false);
  Frame();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerDragDelta(), Vector2(5, 0)) << "the last move before the release counts";
  // The press position outlives the release, so code that reacts to pointerUp can still tell where
  // the press began.
  EXPECT_EQ(input.pointerPressPosition(), Vector2(120, 60));

  input.SetPointer({300, 300}, false);
  Frame();
  EXPECT_EQ(input.pointerDragDelta(), Vector2(0, 0)) << "hovering is not dragging";
}
