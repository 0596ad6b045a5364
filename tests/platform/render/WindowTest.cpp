// Opening the window: failures that explain themselves, the off-screen driver, events, sizes.
// Also what the GPU objects do when there is no context at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Canvas2D.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Window.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;
using namespace testing_render;

namespace {

// Sets (or unsets, with nullopt) environment variables for one test and puts them back after.
class ScopedEnv {
 public:
  // The old value is copied before the change, since setenv may invalidate the pointer getenv
  // returned. A saved nullopt means the variable was not set, and restoring it unsets it again.
  void Set(const char* name, std::optional<std::string> value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    // Undone newest first, so a name set twice ends at its first value: with a changed to b and
    // then c, the saved a and b are put back as b, then a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Common starting options, so that each test changes only the one it is about.
WindowOptions Small() {
  WindowOptions o;
  o.width = 160;
  o.height = 120;
  o.vsync = false;
  return o;
}

TEST(WindowTest, ADriverThatDoesNotExistGivesAnErrorNamingIt) {
  WindowOptions options = Small();
  options.videoDriver = "nosuchdriver";
  const Created<Window> window = Window::Create(options);
  ASSERT_FALSE(window.ok());
  EXPECT_NE(window.error.find("'nosuchdriver'"), std::string::npos) << window.error;
  EXPECT_NE(window.error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << window.error;
  // SDL_WasInit returns the initialised subsystems among those asked about, so 0 means video is
  // not running.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a failed window leaves video stopped";
}

TEST(WindowTest, NoDisplayAndNoDriverFailsInsteadOfOpeningAnInvisibleWindow) {
  ScopedEnv env;
  // All three have to go: the first names a driver outright, and the other two point SDL at an X11
  // or Wayland display.
  env.Set("SDL_VIDEODRIVER", std::nullopt);
  env.Set("DISPLAY", std::nullopt);
  env.Set("WAYLAND_DISPLAY", std::nullopt);
  const Created<Window> window = Window::Create(Small());
  ASSERT_FALSE(window.ok());
  EXPECT_NE(window.error.find("no display"), std::string::npos) << window.error;
  EXPECT_NE(window.error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << window.error;
}

TEST(WindowTest, TheDummyDriverHasNoOpenGL) {
  WindowOptions options = Small();
  // SDL can start its dummy driver, but it offers no OpenGL, so the message has to name both the
  // driver and what it lacks.
  options.videoDriver = "dummy";
  const Created<Window> window = Window::Create(options);
  ASSERT_FALSE(window.ok());
  EXPECT_NE(window.error.find("dummy"), std::string::npos) << window.error;
  EXPECT_NE(window.error.find("OpenGL"), std::string::npos) << window.error;
}

TEST(WindowTest, GpuObjectsWithoutAContextFailWithAMessage) {
  // The failures below mean something only if no earlier test left a context current.
  ASSERT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  const Created<Renderer> renderer = Renderer::Create();
  ASSERT_FALSE(renderer.ok());
  EXPECT_NE(renderer.error.find("no OpenGL context"), std::string::npos) << renderer.error;
  EXPECT_FALSE(Canvas2D::Create().ok());
  EXPECT_FALSE(ShaderProgram::Build("x", "", "").ok());
  GpuMesh mesh;
  // Without a context the upload reports false and leaves the mesh empty.
  EXPECT_FALSE(mesh.Upload(MeshBuilder::Box({1, 1, 1}, Vector4(1))));
  EXPECT_TRUE(mesh.empty());
}

// Opens a fresh window for each test. The video driver has to be settled before Window::Create,
// because SDL picks its driver when video starts.
class OffscreenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOffscreenVideoUnlessSet();
    Created<Window> w = Window::Create(Small());
    // GTEST_SKIP returns from SetUp and the test body does not run, so the tests may use window_
    // without checking it for null.
    if (!w) GTEST_SKIP() << "no OpenGL context can be had on this machine: " << w.error;
    window_ = std::move(w.object);
    KeepGlDriverLibrariesLoaded();
  }
  std::unique_ptr<Window> window_;
};

TEST_F(OffscreenWindowTest, OpensAGl33CoreContextOfTheAskedSize) {
  EXPECT_EQ(window_->drawableWidth(), 160);
  EXPECT_EQ(window_->drawableHeight(), 120);
  EXPECT_EQ(window_->width(), 160);
  EXPECT_FALSE(window_->glVersion().empty());
  EXPECT_NE(window_->glVersion().find("Core"), std::string::npos) << window_->glVersion();
  EXPECT_GE(window_->msaaSamples(), 0);
  EXPECT_FALSE(window_->TakeResized()) << "opening is not a resize";
}

TEST_F(OffscreenWindowTest, MultisamplingIsWhatWasAskedForOrNone) {
  // Closes the fixture's window, so that each window made in the loop is the only one open.
  window_.reset();
  for (int asked : {0, 4}) {
    WindowOptions options = Small();
    options.msaa = asked;
    Created<Window> w = Window::Create(options);
    ASSERT_TRUE(w) << w.error;
    // A driver may round the sample count up or give none: asking for 4 accepts 0, 4 or 8, but not
    // 2.
    if (asked == 0) EXPECT_EQ(w->msaaSamples(), 0);
    else EXPECT_TRUE(w->msaaSamples() == 0 || w->msaaSamples() >= asked) << w->msaaSamples();
  }
}

TEST_F(OffscreenWindowTest, EventsReachTheCallbackAndAQuitIsRemembered) {
  window_->PollEvents();  // whatever opening the window queued
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  user.user.code = 42;
  // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
  // number on error.
  ASSERT_EQ(SDL_PushEvent(&user), 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  std::vector<Uint32> seen;
  int code = 0;
  const int count = window_->PollEvents([&](const SDL_Event& e) {
    seen.push_back(e.type);
    if (e.type == SDL_USEREVENT) code = e.user.code;
  });
  // Compared with what the callback saw rather than with 2, because the window system may add
  // events of its own.
  EXPECT_EQ(count, static_cast<int>(seen.size()));
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_USEREVENT)), seen.end());
  EXPECT_EQ(code, 42);
  // The quit is remembered by the window even though a callback received the events.
  EXPECT_TRUE(window_->quitRequested());
}

TEST_F(OffscreenWindowTest, OneVideoDriverPerProcess) {
  WindowOptions other = Small();
  // Picks a driver the process is not using, so the request is sure to conflict: with offscreen
  // running it asks for x11.
  other.videoDriver = window_->videoDriver() == "x11" ? "offscreen" : "x11";
  const Created<Window> second = Window::Create(other);
  ASSERT_FALSE(second.ok());
  EXPECT_NE(second.error.find("one driver per process"), std::string::npos) << second.error;
  // The first window is unharmed, and a second one on the same driver opens.
  Created<Window> same = Window::Create(Small());
  EXPECT_TRUE(same.ok()) << same.error;
  same.object.reset();
  // Creating the second window's context made that one current, so the first has to be made
  // current again.
  window_->MakeCurrent();
  // Closing the second window must not stop SDL video while the first still needs it.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), static_cast<Uint32>(SDL_INIT_VIDEO));
}

}  // namespace
