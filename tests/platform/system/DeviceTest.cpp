// What the game reads of the machine: memory, language and a default route.
#include <gtest/gtest.h>

#include "platform/system/Device.h"

using platform::Device;

// Feeds fixed text to Device's static functions, so the results do not depend on the machine that
// runs the tests. Input that holds no usable answer gives 0, an empty string or false.
TEST(Device, MemoryComesFromMemTotal) {
  // The kB count is divided by 1024 and the rest dropped: 16318480 / 1024 is 15936 with 16 kB left
  // over. The MemFree line ahead of it must be passed over.
  EXPECT_EQ(Device::MemoryMegabytesFromMeminfo("MemFree:  100 kB\nMemTotal:       16318480 kB\n"), 15936);
  EXPECT_EQ(Device::MemoryMegabytesFromMeminfo("MemTotal: 5120000 kB\n"), 5000);
  EXPECT_EQ(Device::MemoryMegabytesFromMeminfo(""), 0);
  EXPECT_EQ(Device::MemoryMegabytesFromMeminfo("MemTotal: lots\n"), 0);
  EXPECT_EQ(Device::MemoryMegabytesFromMeminfo("MemTotal: -5 kB\n"), 0);
}

TEST(Device, TheLanguageIsTheFirstLocaleVariableSet) {
  EXPECT_EQ(Device::LocaleFromEnvironment("fr_FR.UTF-8", "de_DE", "en_US"), "fr_FR.UTF-8");
  EXPECT_EQ(Device::LocaleFromEnvironment("", "de_DE", "en_US"), "de_DE");
  EXPECT_EQ(Device::LocaleFromEnvironment(nullptr, nullptr, "pt_BR.UTF-8"), "pt_BR.UTF-8");
  EXPECT_EQ(Device::LocaleFromEnvironment(nullptr, nullptr, nullptr), "");
  // "C" and "POSIX" name no language and count as English, while an empty locale stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"pt_BR.UTF-8", "pt"}, {"zh_TW", "zh"}, {"C", "en"}, {"POSIX", "en"}, {"C.UTF-8", "en"},
      {"ja_JP.eucJP", "ja"}, {"", ""},        {"EN_gb", "en"},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(Device::LanguageFromLocale(locale), language) << locale;
}

TEST(Device, ReachableMeansADefaultRouteThatIsUp) {
  const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  // A default route has destination 00000000. Flags are hex bits: 1 is up and 2 is gateway, so
  // 0003 is both and the 0002 below is a gateway that is down.
  const std::string up = std::string(header) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
  const std::string localOnly = std::string(header) + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
  const std::string down = std::string(header) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
  EXPECT_TRUE(Device::HasDefaultRoute(up));
  EXPECT_FALSE(Device::HasDefaultRoute(localOnly));
  EXPECT_FALSE(Device::HasDefaultRoute(down));
  EXPECT_FALSE(Device::HasDefaultRoute(""));
}
