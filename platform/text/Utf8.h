#pragma once
// Utf8: decoding UTF-8 text into code points for shaping.
//
// Text reaches the engine from translation tables, player names and save files, so it is never
// trusted: every ill-formed sequence (stray continuation bytes, overlong forms, surrogates, values
// above U+10FFFF, a sequence cut short) becomes one U+FFFD REPLACEMENT CHARACTER per maximal
// ill-formed subpart, as Unicode recommends, and decoding never reads past the end of the input.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedText {
  std::vector<char32_t> codePoints;
  // offsets[i]: the byte offset in the input where codePoints[i] starts.
  std::vector<std::uint32_t> offsets;
};

// Decodes `utf8`. Inputs of 4 GiB or more are cut at the last byte an offset can name.
DecodedText DecodeUtf8(std::string_view utf8);

}  // namespace platform
