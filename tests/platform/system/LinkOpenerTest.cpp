// The browser opener's real launch: xdg-open is started with the address as its one argument,
// never through a shell. A stand-in xdg-open on the PATH records what it was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/system/LinkOpener.h"

using platform::LinkOpener;

namespace {

std::string ReadWhenThere(const std::filesystem::path& p) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(p);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.find("end\n") != std::string::npos) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

TEST(LinkOpener, XdgOpenGetsTheAddressAsItsOneArgument) {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  const auto dir = std::filesystem::path(base && *base ? base : "/tmp") / ("opener-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto record = dir / "args.txt";
  const auto canary = dir / "ran";
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" end > '" << record.string() << "'\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
  // What a shell would split, chain or substitute stays one argument, untouched.
  const std::string address = "https://toyrace.test/p?a=1&b=2;touch$IFS" + canary.string();
  const bool started = LinkOpener::SpawnXdgOpen(address);
  const std::string got = ReadWhenThere(record);
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(started);
  EXPECT_EQ(got, "1\n" + address + "\nend\n");
  EXPECT_FALSE(std::filesystem::exists(canary));
}

TEST(LinkOpener, NoOpenerOnThePathIsAFailedLaunch) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", "/nonexistent-folder", 1);
  const bool started = LinkOpener::SpawnXdgOpen("https://toyrace.test");
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(started);
}

// A run without a launch (the game's headless runs) opens nothing and says so, for a good
// address as for a bad one.
TEST(LinkOpener, WithoutALaunchNothingStartsAndTheLogSaysWhy) {
  LinkOpener links;
  links.launch = nullptr;
  platform::Log log;
  EXPECT_FALSE(links.Open("https://toyrace.test/rate", log));
  EXPECT_TRUE(log.Contains("no browser to open it in"));
  EXPECT_FALSE(links.Open("file:///etc/passwd", log));
  EXPECT_TRUE(log.Contains("only http:// and https:// addresses are opened"));
}

}  // namespace
