#include "platform/text/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/text/FontSet.h"

namespace platform {

ShapeCache::ShapeCache(FontSet& fonts, std::size_t capacity) : fonts_(&fonts), capacity_(std::max<std::size_t>(capacity, 1)) {}

void ShapeCache::MakeKey(std::string& key, std::string_view utf8, float pixelSize, const ShapeOptions& options) {
  // A fixed-size head (size, direction, text length) and then the text and the language: the
  // text length says where one ends and the other begins, so different requests never share a key.
  const auto size64 = static_cast<std::int32_t>(std::isfinite(pixelSize) ? std::lround(pixelSize * 64.0f) : -1);
  const auto direction = static_cast<std::uint8_t>(options.direction);
  const std::uint64_t textBytes = utf8.size();
  char head[sizeof size64 + sizeof direction + sizeof textBytes];
  std::memcpy(head, &size64, sizeof size64);
  std::memcpy(head + sizeof size64, &direction, sizeof direction);
  std::memcpy(head + sizeof size64 + sizeof direction, &textBytes, sizeof textBytes);
  key.clear();
  key.append(head, sizeof head);
  key.append(utf8);
  key.append(options.language);
}

const ShapedLine& ShapeCache::Shape(std::string_view utf8, float pixelSize, const ShapeOptions& options) {
  MakeKey(scratch_, utf8, pixelSize, options);
  if (auto it = index_.find(std::string_view(scratch_)); it != index_.end()) {
    ++hits_;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->line;
  }
  ++misses_;
  if (entries_.size() >= capacity_) {
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  entries_.push_front({scratch_, ShapeText(*fonts_, utf8, pixelSize, options)});
  index_.emplace(scratch_, entries_.begin());
  return entries_.front().line;
}

void ShapeCache::Clear() {
  entries_.clear();
  index_.clear();
}

}  // namespace platform
