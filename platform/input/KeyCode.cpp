#include "platform/input/KeyCode.h"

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
  for (std::size_t i = 0; i < kCount; ++i)
    if (kNames[i] == name) return kCodes[i];
  return std::nullopt;
}

}  // namespace platform
