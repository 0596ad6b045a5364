#include "platform/text/Utf8.h"

#include <limits>

namespace platform {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

DecodedText DecodeUtf8(std::string_view utf8) {
  constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
  if (utf8.size() > kMaxBytes) utf8 = utf8.substr(0, kMaxBytes);
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();

  DecodedText out;
  out.codePoints.reserve(n);
  out.offsets.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b0 = s[i];
    out.offsets.push_back(static_cast<std::uint32_t>(i));
    if (b0 < 0x80) {
      out.codePoints.push_back(b0);
      ++i;
      continue;
    }
    // Length of the sequence and the range its second byte must lie in (the tighter ranges
    // after E0, ED, F0 and F4 rule out overlong forms, surrogates and values past U+10FFFF).
    std::size_t length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      out.codePoints.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < length && i + k < n; ++k) {
      const unsigned char b = s[i + k];
      const bool ok = k == 1 ? (b >= lo && b <= hi) : IsContinuation(b);
      if (!ok) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k == length) {
      out.codePoints.push_back(cp);
    } else {
      // The bytes read so far are one maximal ill-formed subpart; the byte that broke the
      // sequence starts the next character.
      out.codePoints.push_back(kReplacementCharacter);
    }
    i += k;
  }
  return out;
}

}  // namespace platform
