#pragma once
// The text-fit check of the menu tests: each line of a text, shaped at its drawn size, is no
// wider than its box, and its lines (1.2 of the size each) no taller than it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace testing_support {

inline void ExpectTextFitsItsBox(platform::FontSet& fonts, const platform::UiLayout& layout, const platform::UiElement& e,
                                 const platform::Text& t) {
  const float px = t.fontSize * layout.ScaleOf(*e.object);
  std::size_t at = 0;
  int lines = 0;
  while (at <= t.text.size()) {
    const std::size_t end = std::min(t.text.find('\n', at), t.text.size());
    EXPECT_LE(platform::ShapeText(fonts, std::string_view(t.text).substr(at, end - at), px).advance, e.rect.size.x)
        << e.object->name() << ": \"" << t.text << "\"";
    ++lines;
    at = end + 1;
  }
  EXPECT_LE(static_cast<float>(lines) * px * 1.2f, e.rect.size.y + 1.0f) << e.object->name() << ": " << lines << " lines";
}

}  // namespace testing_support
