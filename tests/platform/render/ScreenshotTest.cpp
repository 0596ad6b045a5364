// Screenshots: PNG files that other tools can read, rows the right way up, clear errors.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/Screenshot.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;
using namespace testing_render;

namespace {

// Checks PNG output in two ways: images built in memory go straight to Screenshot::WritePng, and a
// frame drawn by the renderer and then the canvas is captured by Screenshot::Save. Successful
// writes end in ExpectPng, which reads the file back as raw bytes and decodes the header by hand,
// so it does not lean on the code that wrote it. Failures are reported as a non-empty string, and
// success as an empty one.
std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores integers most significant byte first, whatever the host's order: 00 00 00 25 gives
// 37. The caller must make sure that at + 3 is inside the vector.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// The PNG signature, then the IHDR chunk first with the width and height.
void ExpectPng(const std::filesystem::path& path, int width, int height) {
  const std::vector<unsigned char> bytes = ReadFile(path);
  // 33 bytes are the 8-byte signature plus a whole IHDR chunk: length 4, type 4, data 13, checksum
  // 4. The fixed offsets below rely on this check.
  ASSERT_GE(bytes.size(), 33u) << path;
  const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin())) << path;
  // The chunk type follows the signature and the 4-byte length, 8 + 4 = 12; the width then starts
  // at 16 and the height at 20.
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  EXPECT_EQ(BigEndian(bytes, 16), static_cast<std::uint32_t>(width));
  EXPECT_EQ(BigEndian(bytes, 20), static_cast<std::uint32_t>(height));
}

TEST(ScreenshotPngTest, WritesAPngOfTheImagesSize) {
  TempDir dir;
  PixelImage image;
  // Width and height differ, so swapping them in the header would be noticed.
  image.width = 37;
  image.height = 21;
  image.rgba.assign(37 * 21 * 4, 200);
  const std::filesystem::path path = dir.path() / "shot.png";
  ASSERT_EQ(Screenshot::WritePng(path.string(), image), "");
  ExpectPng(path, 37, 21);
}

TEST(ScreenshotPngTest, BadImagesAndBadPathsGiveAMessage) {
  TempDir dir;
  PixelImage image;
  image.width = 4;
  image.height = 4;
  image.rgba.assign(4 * 4 * 4, 0);
  const std::string missingFolder = (dir.path() / "no-such-folder" / "shot.png").string();
  const std::string error = Screenshot::WritePng(missingFolder, image);
  EXPECT_NE(error.find(missingFolder), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(missingFolder));

  PixelImage shortImage = image;
  // 10 bytes where 4 * 4 * 4 = 64 are needed.
  shortImage.rgba.resize(10);
  EXPECT_NE(Screenshot::WritePng((dir.path() / "a.png").string(), shortImage), "");
  EXPECT_NE(Screenshot::WritePng((dir.path() / "b.png").string(), PixelImage{}), "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.png"));
}

class ScreenshotTest : public GlTest {};

TEST_F(ScreenshotTest, TheBackBufferComesOutTopRowFirst) {
  Environment env;
  env.clearColor = Vector4(0, 1, 0, 1);
  renderer().BeginFrame(width(), height());
  renderer().DrawScene(Camera{}, env);
  canvas().Begin(width(), height());
  // Canvas y grows upward, so this covers the top quarter: of 240 rows, y 180 to 240, which are
  // image rows 0 to 59. It is drawn after the scene, whose clear would otherwise wipe it.
  canvas().FillRect({0.0f, static_cast<float>(height()) * 0.75f}, {static_cast<float>(width()), static_cast<float>(height())},
                    Vector4(1, 0, 0, 1));
  canvas().End();
  TempDir dir;
  const std::filesystem::path path = dir.path() / "frame.png";
  PixelImage image;
  ASSERT_EQ(Screenshot::Save(path.string(), width(), height(), &image), "");
  ASSERT_EQ(image.width, width());
  ASSERT_EQ(image.height, height());
  const std::uint8_t* top = image.At(10, 0);
  const std::uint8_t* bottom = image.At(10, height() - 1);
  EXPECT_EQ(top[0], 255) << "the upper quarter is red";
  EXPECT_EQ(top[1], 0);
  EXPECT_EQ(bottom[1], 255) << "the rest is the green clear colour";
  EXPECT_EQ(bottom[0], 0);
  EXPECT_EQ(top[3], 255);
  ExpectPng(path, width(), height());

  PixelImage unchanged;
  // A zero width is refused and the output image is left untouched.
  EXPECT_NE(Screenshot::ReadBackBuffer(0, 10, unchanged), "");
  EXPECT_TRUE(unchanged.empty());
}

}  // namespace
