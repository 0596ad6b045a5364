// The frame pacer keeps the GPU at most the asked number of frames behind.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/render/FramePacer.h"
#include "platform/render/GlContext.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

using platform::FramePacer;

class FramePacerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing_render::UseOffscreenVideoUnlessSet();
    platform::WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.vsync = false;
    auto made = platform::Window::Create(o);
    if (!made) {
      skipped_ = made.error;
      return;
    }
    window_ = std::move(made.object);
    testing_render::KeepGlDriverLibrariesLoaded();
  }
  static void TearDownTestSuite() { window_.reset(); }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no OpenGL here: " << skipped_;
  }
  // A frame with real work in it: a full-window clear, then the swap.
  static void DrawFrame(float shade) {
    glClearColor(shade, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window_->Swap();
  }
  static inline std::unique_ptr<platform::Window> window_;
  static inline std::string skipped_;
};

TEST_F(FramePacerTest, NeverLetsMoreFramesThanAskedStayUnfinished) {
  struct Case {
    int ahead;
    int expectedInFlight;  // after several frames: a fence per frame, the older ones waited for
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-3, 0}};
  for (const Case& c : cases) {
    FramePacer pacer(c.ahead);
    for (int frame = 0; frame < 6; ++frame) {
      DrawFrame(static_cast<float>(frame) / 6.0f);
      pacer.FrameSubmitted();
      EXPECT_LE(pacer.framesInFlight(), c.expectedInFlight) << "ahead " << c.ahead << ", frame " << frame;
    }
    EXPECT_EQ(pacer.framesInFlight(), c.expectedInFlight) << "ahead " << c.ahead;
  }
  EXPECT_EQ(platform::gl::TakeErrors(), "");
}

}  // namespace
