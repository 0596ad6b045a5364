/*
 * Parses the whole body afresh on each call and reads one top-level field; only the boolean
 * version tells the kinds of failure apart.
 */
#include "platform/net/JsonField.h"

#include <nlohmann/json.hpp>

namespace platform {

std::optional<std::string> JsonStringField(std::string_view body, std::string_view name) {
  const nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed or empty text parses to a discarded value, which is not an
  // object, so this check catches bad JSON too.
  if (!doc.is_object()) return std::nullopt;
  const auto it = doc.find(std::string(name));
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

JsonBool JsonBoolField(std::string_view body, std::string_view name) {
  const nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return JsonBool::NotAnObject;
  const auto it = doc.find(std::string(name));
  if (it == doc.end()) return JsonBool::Absent;
  if (!it->is_boolean()) return JsonBool::NotABoolean;
  return it->get<bool>() ? JsonBool::True : JsonBool::False;
}

}  // namespace platform
