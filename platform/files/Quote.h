#pragma once
// Quote: an outside value (a command-line argument, a word of a data file) put into a message.
//
// A value the game did not write can be of any length and hold anything: a message quotes at
// most kQuotedChars characters of it, cut at a character boundary and marked "..." when cut, and
// shows control characters (a newline, a tab, an escape) as '?', so that every message stays one
// readable line.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kQuotedChars = 80;

// `value` between two `quote` characters, shortened as above: QuoteValue("Upp") is 'Upp'.
inline std::string QuoteValue(std::string_view value, char quote = '\'') {
  std::string out(1, quote);
  std::size_t chars = 0, i = 0;
  while (i < value.size() && chars < kQuotedChars) {
    const auto c = static_cast<unsigned char>(value[i]);
    // A character is its lead byte and the continuation bytes after it.
    std::size_t len = 1;
    while (i + len < value.size() && (static_cast<unsigned char>(value[i + len]) & 0xC0) == 0x80) ++len;
    if (c < 0x20 || c == 0x7F)
      out += '?';
    else
      out.append(value.substr(i, len));
    i += len;
    ++chars;
  }
  if (i < value.size()) out += "...";
  out += quote;
  return out;
}

}  // namespace platform
