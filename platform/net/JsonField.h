#pragma once
// JsonField: one field read out of a JSON reply, for the small replies the game asks web services
// for. The body is outside input: anything that is not a JSON object with that field of the
// right type gives nothing (or says what it is instead), never an exception.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The string value of the top-level field `name` of the JSON object `body`; nothing when the body
// is not a JSON object, the field is absent or it is not a string.
std::optional<std::string> JsonStringField(std::string_view body, std::string_view name);

// What a JSON body holds at a top-level field that should be a boolean.
enum class JsonBool { True, False, Absent, NotABoolean, NotAnObject };
JsonBool JsonBoolField(std::string_view body, std::string_view name);

}  // namespace platform
