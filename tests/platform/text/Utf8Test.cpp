// Decoding untrusted UTF-8: every ill-formed subpart becomes one U+FFFD and nothing is skipped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text/Utf8.h"

using namespace platform;

namespace {

// Feeds byte strings through DecodeUtf8 and compares both lists it returns: the code points and
// the byte offset at which each one starts. Each DecodeCase row becomes its own test, and one
// shared body checks them all. The short R keeps the expected lists readable.
constexpr char32_t R = kReplacementCharacter;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<char32_t> codePoints;
  std::vector<std::uint32_t> offsets;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so reports show the case
// name instead of its raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeUtf8Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, GivesCodePointsAndTheirByteOffsets) {
  const DecodeCase& c = GetParam();
  const DecodedText d = DecodeUtf8(c.bytes);
  EXPECT_EQ(d.codePoints, c.codePoints);
  EXPECT_EQ(d.offsets, c.offsets);
}

// In "CutShortBeforeAscii" E2 82 is a valid start of a sequence, so both bytes give one R at 0 and
// the letter lands at offset 2; in "Surrogate" A0 cannot follow ED, so each byte gives its own R.
// Literals such as "\x80" "a" are split because a hex escape would swallow the letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8Test,
    ::testing::Values(
        DecodeCase{"Empty", "", {}, {}},
        DecodeCase{"Ascii", "ab", {U'a', U'b'}, {0, 1}},
        DecodeCase{"EveryLength", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}, {0, 2, 5}},
        DecodeCase{"LargestValues", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {0x7FF, 0xFFFF, 0x10FFFF}, {0, 2, 5}},
        DecodeCase{"NulIsACharacter", std::string("a\0b", 3), {U'a', 0, U'b'}, {0, 1, 2}},
        DecodeCase{"StrayContinuation", "\x80" "a", {R, U'a'}, {0, 1}},
        DecodeCase{"InvalidLeadBytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}, {0, 1, 2, 3}},
        DecodeCase{"OverlongTwoBytes", "\xC0\xAF", {R, R}, {0, 1}},
        DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}, {0, 1, 2}},
        DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}, {0, 1, 2, 3}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}, {0, 1, 2}},
        DecodeCase{"AboveMaximum", "\xF4\x90\x80\x80", {R, R, R, R}, {0, 1, 2, 3}},
        DecodeCase{"CutShortAtTheEnd", "a\xE2\x82", {U'a', R}, {0, 1}},
        DecodeCase{"CutShortFourBytesAtTheEnd", "\xF0\x9F\x98", {R}, {0}},
        DecodeCase{"CutShortBeforeAscii", "\xE2\x82" "a", {R, U'a'}, {0, 2}},
        DecodeCase{"CutShortBeforeAnotherLead", "\xC3\xE2\x82\xAC", {R, 0x20AC}, {0, 1}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace
