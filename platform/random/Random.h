#pragma once
// Random: the seeded random source of a scene.
//
// One source per scene, seeded from the command line or a test, so that a race with a seed comes
// out the same every run. The generator (xoshiro256**, seeded through SplitMix64) and the ways
// numbers are drawn from it are our own code, not the standard library's distributions, whose
// results differ between library versions.
#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t NextU64();
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1], both ends included.
  float Value();
  std::uint64_t seed() const { return seed_; }

 private:
  std::uint64_t s_[4]{};
  std::uint64_t seed_ = 1;
};

}  // namespace platform
