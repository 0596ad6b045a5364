#pragma once
// ShapeCache: shaped lines kept for reuse, so labels redrawn every frame are shaped once.
//
// Lines are found by (text, pixel size, direction, language). The cache holds at most `capacity`
// lines and drops the least recently used one to make room. It belongs to one FontSet; a change
// of fonts needs a new cache (or Clear()). Main thread only.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/text/ShapeText.h"

namespace platform {

class FontSet;

class ShapeCache {
 public:
  explicit ShapeCache(FontSet& fonts, std::size_t capacity = 512);
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The shaped line, from the cache when it holds it. The reference stays valid until the next
  // call to Shape or Clear.
  const ShapedLine& Shape(std::string_view utf8, float pixelSize, const ShapeOptions& options = {});

  void Clear();
  FontSet* fonts() const { return fonts_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t capacity() const { return capacity_; }
  std::uint64_t hits() const { return hits_; }
  std::uint64_t misses() const { return misses_; }

 private:
  static void MakeKey(std::string& key, std::string_view utf8, float pixelSize, const ShapeOptions& options);

  struct Entry {
    std::string key;
    ShapedLine line;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  FontSet* fonts_;
  std::size_t capacity_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator, Hash, std::equal_to<>> index_;
  std::string scratch_;
  std::uint64_t hits_ = 0;
  std::uint64_t misses_ = 0;
};

}  // namespace platform
