#pragma once
// The certificates of the net tests, made once per test binary: "trusted", the one the tests hand
// the client as its CA bundle, and "stranger", another self-signed one for 127.0.0.1 that no
// bundle of the tests holds; and a fixture with a server of the trusted one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/platform/storage/TempDir.h"
#include "tests/support/LoopbackHttps.h"

namespace net_test {

struct Certificates {
  testing_support::TestCertificate trusted;
  testing_support::TestCertificate stranger;
  std::string error;
  bool ok = false;
};

inline const Certificates& Certs() {
  static const Certificates certs = [] {
    Certificates c;
    // Kept, keys and all, until the test binary ends.
    static const testing_storage::TempDir dir;
    const std::string folder = dir.path().string();
    auto trusted = testing_support::MakeTestCertificate(folder, "trusted", c.error);
    auto stranger = trusted ? testing_support::MakeTestCertificate(folder, "stranger", c.error) : std::nullopt;
    if (trusted && stranger) {
      c.trusted = *trusted;
      c.stranger = *stranger;
      c.ok = true;
    }
    return c;
  }();
  return certs;
}

// A test with a running HTTPS server (`server`) of the trusted certificate.
class WithServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs.ok) << certs.error;
    server = std::make_unique<testing_support::LoopbackHttps>(&certs.trusted);
    ASSERT_TRUE(server->running());
  }

  const Certificates& certs = Certs();
  std::unique_ptr<testing_support::LoopbackHttps> server;
};

}  // namespace net_test
