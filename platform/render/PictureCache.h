#pragma once
// PictureCache: a set of pictures drawn in code (PixelCanvas), kept on disk after the first
// time they are painted, so a later start only reads them back.
//
// Painting every HUD picture takes tens of milliseconds of the first frame (more on a busy or
// small machine); reading them back takes a few. The set lives in one file in the cache
// folder, `<set>-<key in hex>.pictures`, holding every picture's name, size and RGBA bytes and a
// checksum of the lot. The key is the caller's: a hash of whatever decides how the pictures
// look (a version of the painting code, the names), so a changed picture gets a new file and
// is painted afresh; files of the same set under other keys are removed when a new one is
// written.
//
// Whatever is wrong with the file (missing, unreadable, truncated, another format, another
// key, other names, a bad checksum) the set is painted and the file written again: a cache is
// never a reason to fail. A folder that cannot be written only means painting every time
// (said in `note`). Writes go to a temporary file renamed into place, so two games starting at
// once, or a crash half-way, leave either the old file or the new one.
//
// CPU only, no GL: Load can run before the window exists and in tests.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/PixelCanvas.h"

namespace platform {

struct CachedPicture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, straight alpha, rows top to bottom
};

struct PictureSet {
  std::vector<CachedPicture> pictures;  // in the order of the names asked for
  bool fromCache = false;  // read back from the file; false: painted now
  std::string note;        // why the pictures were painted, or why the file could not be written
};

class PictureCache {
 public:
  // Paints one picture by name. Called from several threads at once when painting a whole set.
  using Painter = std::function<PixelCanvas(std::string_view name)>;

  // A key for a set: FNV-1a over `version` and the names, in order.
  static std::uint64_t Key(std::string_view version, const std::vector<std::string>& names);
  // The file that holds the set `set` under `key` in `folder`.
  static std::string FilePath(const std::string& folder, std::string_view set, std::uint64_t key);

  // The pictures named `names`: from the cache file in `folder` when it holds them under `key`,
  // else painted with `paint` (and the file written). An empty `folder` always paints.
  static PictureSet Load(const std::string& folder, std::string_view set, std::uint64_t key,
                         const std::vector<std::string>& names, const Painter& paint);
};

}  // namespace platform
