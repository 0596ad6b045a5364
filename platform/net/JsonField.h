#pragma once
// JsonField: one text field read out of a JSON reply, for the small replies the game asks web
// services for. The body is outside input: anything that is not a JSON object with that field
// as a string gives nothing, never an exception.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The string value of the top-level field `name` of the JSON object `body`; nothing when the body
// is not a JSON object, the field is absent or it is not a string.
std::optional<std::string> JsonStringField(std::string_view body, std::string_view name);

}  // namespace platform
