#include "platform/input/KeyCode.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

#define TOYRACE_KEY_NAME(name) #name,
constexpr std::string_view kNames[] = {TOYRACE_KEY_CODES(TOYRACE_KEY_NAME)};
#undef TOYRACE_KEY_NAME

#define TOYRACE_KEY_VALUE(name) KeyCode::name,
constexpr KeyCode kCodes[] = {TOYRACE_KEY_CODES(TOYRACE_KEY_VALUE)};
#undef TOYRACE_KEY_VALUE

constexpr std::size_t kCount = sizeof(kCodes) / sizeof(kCodes[0]);
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kCount);

}  // namespace

std::size_t KeyCodeCount() { return kCount; }

std::span<const KeyCode> AllKeyCodes() { return std::span<const KeyCode>(kCodes, kCount); }

std::string_view KeyCodeName(KeyCode code) {
  const auto i = static_cast<std::size_t>(code);
  return i < kCount ? kNames[i] : std::string_view{};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // Names are looked up several times a frame (buttons asked for by name): by halves in a copy
  // sorted once, not one by one through the few hundred codes.
  static const std::array<std::size_t, kCount> byName = [] {
    std::array<std::size_t, kCount> order{};
    for (std::size_t i = 0; i < kCount; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) { return kNames[a] < kNames[b]; });
    return order;
  }();
  const auto it = std::lower_bound(byName.begin(), byName.end(), name, [](std::size_t i, std::string_view n) { return kNames[i] < n; });
  if (it == byName.end() || kNames[*it] != name) return std::nullopt;
  return kCodes[*it];
}

}  // namespace platform
