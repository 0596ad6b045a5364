/*
 * Checks scripted input from text to playback. The first tests turn text or files into a
 * ScriptedInput and compare its events, header values and error messages. The later ones hand a
 * parsed script to an Engine's Input, run frames, and look at what a probe component saw in each
 * Update. Script times count in real seconds from the scene load, so at 1/60 s per frame an
 * expected frame is the time multiplied by 60, rounded up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

using namespace platform;

// The text mixes tabs, leading spaces, a carriage return, comments and a blank line, none of which
// may disturb the parsing. Lines are out of time order so that the sort has work to do.
TEST(ScriptedInputParse, ReadsEveryKindAndSortsStably) {
  std::string error;
  const auto script = ScriptedInput::Parse(
      "# warm-up lap\n"
      "\n"
      "2.5 up UpArrow   # lift off\r\n"
      "0.5\tdown UpArrow\n"
      "1 tap H\n"
      "1 axis Joystick1Axis1 -0.25\n"
      "1 pointer down 10 20.5\n"
      "   3 pointer move +4 -2\n"
      "3 pointer up 4 -2\n",
      error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(error, "");
  const auto& ev = script->events();
  ASSERT_EQ(ev.size(), 7u);
  using K = ScriptEvent::Kind;
  EXPECT_EQ(ev[0].kind, K::KeyDown);
  EXPECT_EQ(ev[0].key, KeyCode::UpArrow);
  EXPECT_EQ(ev[0].line, 4);
  // Equal times keep their order in the text.
  EXPECT_EQ(ev[1].kind, K::KeyTap);
  EXPECT_EQ(ev[1].key, KeyCode::H);
  EXPECT_EQ(ev[2].kind, K::Axis);
  EXPECT_EQ(ev[2].axis, "Joystick1Axis1");
  EXPECT_EQ(ev[2].value, -0.25f);
  EXPECT_EQ(ev[3].kind, K::PointerDown);
  EXPECT_EQ(ev[3].position, Vector2(10.0f, 20.5f));
  EXPECT_EQ(ev[4].kind, K::KeyUp);
  EXPECT_EQ(ev[4].time, 2.5);
  EXPECT_EQ(ev[5].kind, K::PointerMove);
  // The plus in +4 is only a sign, so it parses to 4.
  EXPECT_EQ(ev[5].position, Vector2(4.0f, -2.0f));
  EXPECT_EQ(ev[6].kind, K::PointerUp);
}

TEST(ScriptedInputParse, EmptyTextIsAnEmptyScript) {
  // Starting with old text in error shows that a successful parse clears it.
  std::string error = "stale";
  for (const char* text : {"", "\n\n", "# nothing\n   \n"}) {
    const auto script = ScriptedInput::Parse(text, error);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->empty());
    EXPECT_EQ(error, "");
  }
}

TEST(ScriptedInputParse, ErrorsNameTheLineAndTheProblem) {
  struct Case {
    const char* text;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"0 down UpArrow\n\n1 down Upp\n", "line 3: unknown key \"Upp\""},
      {"abc down A", "line 1: expected a time in seconds, got \"abc\""},
      {"1.5s down A", "line 1: expected a time in seconds, got \"1.5s\""},
      {"-1 down A", "line 1: time \"-1\" is negative"},
      {"nan down A", "line 1: expected a time in seconds, got \"nan\""},
      {"2", "line 1: missing action after the time (down, up, tap, axis or pointer)"},
      {"2 press A", "line 1: unknown action \"press\" (expected down, up, tap, axis or pointer)"},
      {"2 tap", "line 1: missing key name after \"tap\""},
      {"2 down Joystick1Axis1", "line 1: unknown key \"Joystick1Axis1\""},
      {"2 axis", "line 1: missing axis name after \"axis\""},
      {"2 axis Joystick9Axis1 1", "line 1: unknown axis \"Joystick9Axis1\""},
      {"2 axis Horizontal", "line 1: missing value for axis \"Horizontal\""},
      {"2 axis Horizontal left", "line 1: axis value \"left\" is not a number"},
      {"2 axis Horizontal 1.5", "line 1: axis value \"1.5\" is outside -1..1"},
      {"2 pointer", "line 1: missing pointer action (down, up or move)"},
      {"2 pointer drag 1 2", "line 1: unknown pointer action \"drag\" (expected down, up or move)"},
      {"2 pointer down 1", "line 1: pointer down needs x and y"},
      {"2 pointer move 1 y", "line 1: pointer y \"y\" is not a number"},
      {"1 down A\n2 up A B", "line 2: unexpected \"B\" at the end of the line"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Writes a header with HeaderLines, parses it and expects equal values back, so the writer and the
// parser have to change together.
TEST(ScriptedInputHeader, ReadsBackWhatItWroteAndAFileWithoutOneHasNone) {
  using K = ScriptValue::Kind;
  // The values sit at the edges of the format: the smallest 64-bit integer, written as a
  // subtraction because its positive literal does not fit a signed 64-bit type, and a text full of
  // characters with a meaning in scripts (quotes, #, %). An empty text and an absent value are
  // different kinds and must stay apart.
  const std::vector<ScriptValue> values = {
      {"PoliceCount", K::Number, 3, ""},
      {"Slow DownTime", K::Number, -9223372036854775807 - 1, ""},
      {"PP_1_Desktop_Left", K::Text, 0, "LeftArrow"},
      {"PP_1_Pad_Other", K::Text, 0, ""},
      {"Odd", K::Text, 0, "a \"b\" #c 100% \t\x7f"},
      {"Which_GameMode", K::Absent, 0, ""},
  };
  std::string error;
  // The event line is appended directly, so HeaderLines must end its last line with a newline. The
  // seed is the largest unsigned 64-bit value, which a signed parse would refuse.
  const std::string text = ScriptedInput::HeaderLines(18446744073709551615ull, values) + "0.5 down UpArrow # go\n";
  const auto script = ScriptedInput::Parse(text, error);
  ASSERT_TRUE(script) << error << "\n" << text;
  EXPECT_EQ(script->seed(), 18446744073709551615ull);
  EXPECT_EQ(script->savedValues(), values);
  EXPECT_EQ(script->events().size(), 1u);
  // Saved keys are percent-escaped, so a space inside one becomes %20.
  EXPECT_NE(text.find("saved \"Slow%20DownTime\" -9223372036854775808\n"), std::string::npos) << text;

  const auto old = ScriptedInput::Parse("# an older recording\n0.5 down UpArrow\n4 up UpArrow\n", error);
  ASSERT_TRUE(old) << error;
  // A missing seed is an empty optional, which callers can tell from a seed of 0.
  EXPECT_FALSE(old->seed());
  EXPECT_TRUE(old->savedValues().empty());
  EXPECT_EQ(old->events().size(), 2u);
}

TEST(ScriptedInputHeader, ABadHeaderLineIsReportedWithItsNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The long seed has 20 nines and exceeds 64 bits, so it must be refused, not wrapped. A%2 ends
  // in the middle of an escape. Seeds and saved keys may appear once; the repeat is reported on
  // its own line.
  const Case cases[] = {
      {"seed\n", "line 1: seed needs one whole number"},
      {"seed -4\n", "line 1: seed needs one whole number"},
      {"seed 1 2\n", "line 1: seed needs one whole number"},
      {"seed 99999999999999999999\n", "line 1: seed needs one whole number"},
      {"seed 1\nseed 2\n", "line 2: a second seed"},
      {"saved PoliceCount 3\n", "line 1: expected saved \"<key>\" <value>"},
      {"saved \"\" 3\n", "line 1: expected saved \"<key>\" <value>"},
      {"saved \"A%2\" 3\n", "line 1: expected saved \"<key>\" <value>"},
      {"saved \"A\"\n", "line 1: expected saved \"<key>\" <value>"},
      {"saved \"A\" three\n", "line 1: saved value \"three\" is not a whole number, a quoted text or none"},
      {"saved \"A\" 1.5\n", "line 1: saved value \"1.5\" is not a whole number, a quoted text or none"},
      {"saved \"A\" 1\nsaved \"A\" 2\n", "line 2: a second value for \"A\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ScriptedInputParse, LoadFile) {
  const std::string dir = ::testing::TempDir();
  const std::string good = dir + "/toyrace_script_good.txt";
  const std::string bad = dir + "/toyrace_script_bad.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // LoadFile opens it.
  std::ofstream(good) << "0 down Space\n1 up Space\n";
  std::ofstream(bad) << "0 down Space\n1 up Spacebar\n";
  std::string error;
  const auto script = ScriptedInput::LoadFile(good, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->events().size(), 2u);
  EXPECT_FALSE(ScriptedInput::LoadFile(bad, error));
  // LoadFile puts the quoted path in front of the parser's own message.
  EXPECT_EQ(error, "'" + bad + "': line 2: unknown key \"Spacebar\"");
  const std::string missing = dir + "/toyrace_no_such_script.txt";
  EXPECT_FALSE(ScriptedInput::LoadFile(missing, error));
  // rfind with position 0 tests for a prefix; the text after it is left open.
  EXPECT_EQ(error.rfind("'" + missing + "': cannot open the file", 0), 0u) << error;
  std::remove(good.c_str());
  std::remove(bad.c_str());
}

// Opening a pipe for plain reading can block until a writer appears, and /dev/zero has no end, so
// reading either could hang the game. A directory is refused with the same message.
TEST(ScriptedInputParse, LoadFileReadsOnlyARegularFileAndNeverWaits) {
  const std::string fifo = ::testing::TempDir() + "/toyrace_script_fifo";
  // A pipe left behind by an aborted run would make mkfifo fail.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), ::testing::TempDir()}) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::LoadFile(path, error)) << path;
    EXPECT_NE(error.find("only a regular file can be read"), std::string::npos) << error;
  }
  std::remove(fifo.c_str());
}

TEST(ScriptedInputParse, ALongLineIsRefusedByItsLengthAndALongWordQuotedShort) {
  std::string error;
  const std::string megabyte(1 << 20, 'x');
  // The word is far over the cap, and the message gives only the limit, so a huge line is not
  // copied into the error.
  EXPECT_FALSE(ScriptedInput::Parse("0 down A\n1 down " + megabyte + "\n", error));
  EXPECT_EQ(error, "line 2: longer than 1024 characters");
  // Just inside the line cap: the word is quoted with 80 of its characters.
  EXPECT_FALSE(ScriptedInput::Parse("1 down " + std::string(1000, 'K'), error));
  // The line has 7 + 1000 = 1007 characters, under the cap of 1024, so the key lookup is reached.
  // Its message keeps 80 characters of the word and adds three dots.
  EXPECT_EQ(error, "line 1: unknown key \"" + std::string(80, 'K') + "...\"");
}

namespace {

// Records what a component sees of the input in each Update.
struct InputProbe : Component {
  struct Seen {
    int frame;
    bool held, down, up;
    float axis;
    bool pointerDown;
  };
  // One entry per Update, so frame n is stored at index n - 1.
  std::vector<Seen> seen;
  int frame = 0;
  void Update() override {
    ++frame;
    const Input& in = input();
    seen.push_back({frame, in.GetKey(KeyCode::H), in.GetKeyDown(KeyCode::H), in.GetKeyUp(KeyCode::H),
                    in.GetAxisRaw("Joystick1Axis6"), in.pointerDown()});
  }
};

// On a parse error this records a failure and returns an empty script, so the test goes on without
// dereferencing an empty optional.
ScriptedInput MustParse(const char* text) {
  std::string error;
  auto script = ScriptedInput::Parse(text, error);
  EXPECT_TRUE(script) << error;
  return script ? *script : ScriptedInput{};
}

}  // namespace

TEST(ScriptedInputPlay, EventsApplyAtTheFirstFrameAtOrAfterTheirTime) {
  Engine e;
  InputProbe* probe = nullptr;
  // The builder runs when the scene loads, so probe is null before LoadScene and points to a new
  // component after each load.
  e.RegisterScene("s", [&](Scene& s) { probe = s.CreateObject("Probe")->AddComponent<InputProbe>(); });
  e.LoadScene("s");
  // Frames are 1/60 s: frame n's NewFrame sees n/60 s since the load.
  e.input().SetScript(MustParse(
      "0.5 tap H\n"              // frame 30 exactly
      "0.51 axis Joystick1Axis6 1\n"  // frame 31 (30.6 frames)
      "1 down H\n"               // frame 60
      "1.2 up H\n"               // frame 72
      "1.2 pointer down 5 5\n"));
  e.RunFrames(80);
  ASSERT_EQ(probe->seen.size(), 80u);
  auto at = [&](int frame) { return probe->seen[static_cast<std::size_t>(frame - 1)]; };
  EXPECT_FALSE(at(29).held);
  EXPECT_TRUE(at(30).held);
  EXPECT_TRUE(at(30).down);
  EXPECT_FALSE(at(31).held) << "a tap is held for one frame";
  EXPECT_TRUE(at(31).up);
  EXPECT_EQ(at(30).axis, 0.0f);
  EXPECT_EQ(at(31).axis, 1.0f);
  // The tap at frame 30 and the hold from frame 60 use the same key, so this also shows that the
  // tap released itself.
  EXPECT_FALSE(at(59).held);
  EXPECT_TRUE(at(60).down);
  EXPECT_TRUE(at(71).held);
  EXPECT_TRUE(at(72).up);
  EXPECT_FALSE(at(72).held);
  EXPECT_TRUE(at(72).pointerDown);
  EXPECT_TRUE(e.input().scriptFinished());
}

TEST(ScriptedInputPlay, TimesCountFromEachSceneLoad) {
  Engine e;
  InputProbe* probe = nullptr;
  e.RegisterScene("a", [](Scene&) {});
  e.RegisterScene("b", [&](Scene& s) { probe = s.CreateObject("Probe")->AddComponent<InputProbe>(); });
  e.LoadScene("a");
  // Were times counted from the engine's start, the 0.1 s event would already be overdue in the
  // first frame of scene b.
  e.RunFrames(90);  // 1.5 s in the first scene
  e.input().SetScript(MustParse("0.1 tap H\n"));
  e.LoadScene("b");
  e.RunFrames(10);
  ASSERT_EQ(probe->seen.size(), 10u);
  EXPECT_FALSE(probe->seen[4].down);
  EXPECT_TRUE(probe->seen[5].down) << "0.1 s after scene b's load is its 6th frame";
  // A reload plays the script again from its start.
  e.LoadScene("b");
  e.RunFrames(6);
  // Six entries, not sixteen: the reload built a new probe, and the pointer now refers to that
  // one.
  ASSERT_EQ(probe->seen.size(), 6u);
  EXPECT_TRUE(probe->seen[5].down);
}

TEST(ScriptedInputPlay, TimeScaleDoesNotSlowTheScript) {
  Engine e;
  InputProbe* probe = nullptr;
  e.RegisterScene("s", [&](Scene& s) { probe = s.CreateObject("Probe")->AddComponent<InputProbe>(); });
  e.LoadScene("s");
  e.time().SetTimeScale(0.0f);  // a paused game still takes its menu keys
  e.input().SetScript(MustParse("0.25 down H\n"));
  // 0.25 s is 15 frames, so the press shows in the last entry. Updates still run at time scale 0,
  // otherwise the probe would have seen nothing.
  e.RunFrames(15);
  EXPECT_TRUE(probe->seen.back().down);
}
