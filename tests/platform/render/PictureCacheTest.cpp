// Painted pictures kept on disk: read back when the file holds the set asked for, painted and
// written again whenever it does not, whatever is wrong with it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/PictureCache.h"
#include "tests/platform/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::PictureCache;
using platform::PictureSet;
using platform::PixelCanvas;

// Loads a three-picture set from a scratch folder and tells a read-back from a repaint by two
// signs: the set's fromCache flag and the painter's own call count. Between loads the tests change
// the key, the name list, the bytes of the file or the folder itself, then compare the result with
// pictures painted afresh. Pictures are matched by index, so the order of this list is part of
// what is checked.
const std::vector<std::string> kNames = {"disc", "bar", "dot"};

// A small set whose pictures differ by name (sizes and colours), counting its paintings.
struct Painter {
  std::atomic<int> painted{0};
  float shade = 1.0f;  // another shade stands for a changed drawing
  PixelCanvas operator()(std::string_view name) {
    ++painted;
    if (name == "disc") {
      PixelCanvas c(24, 24);
      c.FillCircle({12.0f, 12.0f}, 9.0f, {shade, 0.2f, 0.1f, 1.0f});
      return c;
    }
    if (name == "bar") {
      PixelCanvas c(40, 8);
      c.FillRoundedRect({1.0f, 1.0f}, {38.0f, 6.0f}, 3.0f, {0.1f, shade, 0.3f, 0.8f});
      return c;
    }
    PixelCanvas c(3, 5);
    c.Clear({0.5f, 0.5f, shade, 0.5f});
    return c;
  }
};

struct PictureCacheTest : ::testing::Test {
  testing_storage::TempDir dir;
  Painter painter;
  // Nothing in the fixture makes this folder, so the first Load has to, and a test can put a plain
  // file at the same path.
  std::string folder() const { return (dir.path() / "cache").string(); }
  std::uint64_t key() const { return PictureCache::Key("look 1", kNames); }
  std::string file() const { return PictureCache::FilePath(folder(), "icons", key()); }
  PictureSet Load() { return LoadWith(key(), kNames); }
  PictureSet LoadWith(std::uint64_t k, const std::vector<std::string>& names) {
    // The lambda reaches the painter through this: the atomic member makes Painter non-copyable,
    // and the calls have to be counted in the fixture's own object.
    return PictureCache::Load(folder(), "icons", k, names, [this](std::string_view n) { return painter(n); });
  }
  std::string Bytes() const { return testing_storage::ReadAll(file()); }
  void Overwrite(const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next Load; trunc drops the old tail when the new content is shorter.
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
  }
};

// The pictures as painted now, to compare a read-back set with.
void ExpectPaintedSet(const PictureSet& set, float shade) {
  // A painter of its own, so painting the expected pictures leaves the fixture's count alone.
  Painter fresh;
  fresh.shade = shade;
  // Stops this helper before it indexes past a shorter set; the calling test carries on.
  ASSERT_EQ(set.pictures.size(), kNames.size());
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const PixelCanvas want = fresh(kNames[i]);
    const auto& got = set.pictures[i];
    EXPECT_EQ(got.name, kNames[i]);
    EXPECT_EQ(got.width, want.width()) << got.name;
    EXPECT_EQ(got.height, want.height()) << got.name;
    // With both ends given for each range, std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(got.rgba.begin(), got.rgba.end(), want.rgba().begin(), want.rgba().end())) << got.name;
  }
}

TEST_F(PictureCacheTest, TheFirstLoadPaintsAndWritesTheNextReadsTheSamePicturesBack) {
  const PictureSet first = Load();
  EXPECT_FALSE(first.fromCache);
  EXPECT_EQ(painter.painted, 3);
  ExpectPaintedSet(first, 1.0f);
  ASSERT_TRUE(fs::exists(file())) << first.note;

  const PictureSet second = Load();
  EXPECT_TRUE(second.fromCache) << second.note;
  EXPECT_EQ(second.note, "");
  EXPECT_EQ(painter.painted, 3) << "nothing painted when the file holds the set";
  ExpectPaintedSet(second, 1.0f);
}

TEST_F(PictureCacheTest, ANewKeyRepaintsAndRemovesTheFileOfTheOldOne) {
  Load();
  const std::string oldFile = file();
  painter.shade = 0.25f;  // the drawing changed, and with it the key
  // Key is given the version text and the names, not the shade, so a changed drawing has to be
  // announced by a new version text.
  const std::uint64_t newKey = PictureCache::Key("look 2", kNames);
  ASSERT_NE(newKey, key());
  const PictureSet set = LoadWith(newKey, kNames);
  EXPECT_FALSE(set.fromCache);
  ExpectPaintedSet(set, 0.25f);
  EXPECT_TRUE(fs::exists(PictureCache::FilePath(folder(), "icons", newKey)));
  EXPECT_FALSE(fs::exists(oldFile)) << "a stale set is not kept";
  EXPECT_TRUE(LoadWith(newKey, kNames).fromCache);
}

TEST_F(PictureCacheTest, AFileThatIsNotTheSetAskedForIsPaintedAgainAndReplaced) {
  Load();
  const std::string good = Bytes();
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // XOR with a non-zero mask always changes the byte, and the file keeps its length, so its size
  // alone cannot give this case away.
  flipped[good.size() / 2] ^= 0x40;  // a pixel byte
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badName = good;
  badName[good.find("bar")] = 'c';
  const std::vector<Case> cases = {
      {"empty", ""},
      {"truncated in the header", good.substr(0, 10)},
      {"truncated in the pixels", good.substr(0, good.size() / 2)},
      {"missing its last byte", good.substr(0, good.size() - 1)},
      {"with a byte added", good + "x"},
      {"a flipped pixel", flipped},
      {"another format", badMagic},
      {"another name inside", badName},
      {"text", std::string(4000, 'a')},
  };
  for (const Case& c : cases) {
    Overwrite(c.bytes);
    // The count runs on across the cases: 3 after the first Load, 6 after the first bad file, 30
    // after all nine, so each case checks the difference.
    const int before = painter.painted;
    const PictureSet set = Load();
    EXPECT_FALSE(set.fromCache) << c.what;
    EXPECT_NE(set.note, "") << c.what;
    EXPECT_EQ(painter.painted - before, 3) << c.what;
    ExpectPaintedSet(set, 1.0f);
    // Comparing whole files needs the same pictures to give the same bytes each time they are
    // written.
    EXPECT_EQ(Bytes(), good) << c.what << ": the file is written again";
  }
}

TEST_F(PictureCacheTest, AnotherListOfNamesUnderTheSameKeyIsNotTakenFromTheFile) {
  Load();
  const std::vector<std::string> fewer = {"disc", "bar"};
  // A key normally follows from its names; keeping the old one here leads to the existing file,
  // whose first two names match and whose third was not asked for.
  const PictureSet set = LoadWith(key(), fewer);
  EXPECT_FALSE(set.fromCache);
  ASSERT_EQ(set.pictures.size(), 2u);
  EXPECT_EQ(set.pictures[1].name, "bar");
}

TEST_F(PictureCacheTest, WithoutAWritableFolderThePicturesAreStillPaintedEveryTime) {
  // A plain file where the cache folder should be: nothing can be made under it.
  std::ofstream(folder()) << "not a folder";
  for (int round = 1; round <= 2; ++round) {
    const PictureSet set = Load();
    EXPECT_FALSE(set.fromCache);
    EXPECT_NE(set.note.find("cannot"), std::string::npos) << set.note;
    EXPECT_EQ(painter.painted, 3 * round);
    ExpectPaintedSet(set, 1.0f);
  }
  const PictureSet none = PictureCache::Load("", "icons", key(), kNames, [this](std::string_view n) { return painter(n); });
  EXPECT_FALSE(none.fromCache);
  ExpectPaintedSet(none, 1.0f);
}

TEST(PictureCacheKey, DependsOnTheVersionAndEveryNameInOrder) {
  const std::uint64_t base = PictureCache::Key("v1", {"a", "b"});
  EXPECT_EQ(base, PictureCache::Key("v1", {"a", "b"}));
  EXPECT_NE(base, PictureCache::Key("v2", {"a", "b"}));
  EXPECT_NE(base, PictureCache::Key("v1", {"b", "a"}));
  // Joined together both lists read "ab", so the key must also depend on where one name ends.
  EXPECT_NE(base, PictureCache::Key("v1", {"ab"}));
  EXPECT_NE(base, PictureCache::Key("v1", {"a", "b", ""}));
}

}  // namespace
