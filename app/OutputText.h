#pragma once
// What the command line's reports are made of: JSON strings and columns padded to a width.
// Widths count characters, not bytes, so a name in any script keeps its column aligned
// (every character is taken as one column wide).
#include <cstddef>
#include <cstdio>
#include <string>

namespace toyrace {

// `s` as a JSON string, quotes included; control characters as \u escapes.
inline std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// The characters of UTF-8 text `s` (continuation bytes do not count).
inline std::size_t TextWidth(const std::string& s) {
  std::size_t n = 0;
  for (char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

// `s` right-aligned in `width` columns (as it is when wider).
inline std::string Pad(const std::string& s, std::size_t width) {
  const std::size_t w = TextWidth(s);
  return w >= width ? s : std::string(width - w, ' ') + s;
}

// `s` left-aligned in `width` columns (as it is when wider).
inline std::string PadRight(const std::string& s, std::size_t width) {
  const std::size_t w = TextWidth(s);
  return w >= width ? s : s + std::string(width - w, ' ');
}

}  // namespace toyrace
