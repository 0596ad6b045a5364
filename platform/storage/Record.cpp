/*
 * Turns records, ordered lists of named typed fields, into JSON text and back, and answers typed
 * lookups on them. Writing builds an ordered JSON tree and dumps it; reading parses without
 * exceptions, checks the outermost kind and rebuilds each record through its setters. Text that
 * does not parse or has the wrong outermost kind gives nullopt, while a single unusable field is
 * just left out.
 */
#include "platform/storage/Record.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// Invalid UTF-8 in a string field is replaced rather than refused: a save must always be written.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json ToJsonValue(const Record& r) {
  Json obj = Json::object();
  for (const auto& [name, field] : r.fields()) {
    // The init-capture is there because a lambda could not portably capture a structured binding
    // before C++20.
    std::visit([&obj, &name = name](const auto& v) { obj[name] = v; }, field);
  }
  return obj;
}

// Fields dropped here are gone for good once the record is written back.
Record FromJsonValue(const Json& obj) {
  Record r;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const Json& v = it.value();
    const std::string& name = it.key();
    switch (v.type()) {
      case Json::value_t::number_integer:
        r.SetInt(name, v.get<std::int64_t>());
        break;
      case Json::value_t::number_unsigned:
        // The parser marks every non-negative integer as unsigned, so a plain 5 arrives here.
        // 9223372036854775807 still fits; one more is dropped rather than wrapped to a negative
        // number.
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          r.SetInt(name, v.get<std::int64_t>());
        break;
      case Json::value_t::number_float:
        r.SetFloat(name, v.get<double>());
        break;
      case Json::value_t::string:
        r.SetString(name, v.get<std::string>());
        break;
      case Json::value_t::boolean:
        r.SetBool(name, v.get<bool>());
        break;
      case Json::value_t::array: {
        Record::IntList list;
        // A list is kept whole or not at all: [1, 2.5] drops the field, while [] gives an empty
        // list.
        bool ints = true;
        for (const Json& e : v) {
          if (e.is_number_integer() && (!e.is_number_unsigned() ||
                                        e.get<std::uint64_t>() <= static_cast<std::uint64_t>(
                                                                      std::numeric_limits<std::int64_t>::max()))) {
            list.push_back(e.get<std::int64_t>());
          } else {
            ints = false;
            break;
          }
        }
        if (ints) r.SetIntList(name, std::move(list));
        break;
      }
      default:
        break;  // null, objects: not a field type of this version
    }
  }
  return r;
}

}  // namespace

// A replaced field keeps its position, so rewriting a value does not reorder the JSON.
Record& Record::Put(std::string_view name, Field v) {
  for (auto& [n, f] : fields_) {
    if (n == name) {
      f = std::move(v);
      return *this;
    }
  }
  fields_.emplace_back(std::string(name), std::move(v));
  return *this;
}

// The pointer goes into fields_, so a Put that adds a field may invalidate it.
const Record::Field* Record::Find(std::string_view name) const {
  for (const auto& [n, f] : fields_)
    if (n == name) return &f;
  return nullptr;
}

std::int64_t Record::GetInt(std::string_view name, std::int64_t def) const {
  const Field* f = Find(name);
  const auto* v = f ? std::get_if<std::int64_t>(f) : nullptr;
  return v ? *v : def;
}

double Record::GetFloat(std::string_view name, double def) const {
  const Field* f = Find(name);
  if (!f) return def;
  if (const auto* d = std::get_if<double>(f)) return *d;
  // Integers widen so that a field stored as 3 reads as 3.0; beyond 2^53 the result may be
  // rounded. GetInt does not convert the other way.
  if (const auto* i = std::get_if<std::int64_t>(f)) return static_cast<double>(*i);
  return def;
}

std::string Record::GetString(std::string_view name, std::string def) const {
  const Field* f = Find(name);
  const auto* v = f ? std::get_if<std::string>(f) : nullptr;
  return v ? *v : def;
}

bool Record::GetBool(std::string_view name, bool def) const {
  const Field* f = Find(name);
  const auto* v = f ? std::get_if<bool>(f) : nullptr;
  return v ? *v : def;
}

// Dates are kept as ISO text; text that does not parse gives the default, like a missing field.
DateTime Record::GetDateTime(std::string_view name, DateTime def) const {
  const Field* f = Find(name);
  const auto* v = f ? std::get_if<std::string>(f) : nullptr;
  if (!v) return def;
  return DateTime::ParseIso(*v).value_or(def);
}

Record::IntList Record::GetIntList(std::string_view name, IntList def) const {
  const Field* f = Find(name);
  const auto* v = f ? std::get_if<IntList>(f) : nullptr;
  return v ? *v : def;
}

std::string Record::ToJson() const { return Dump(ToJsonValue(*this)); }

std::optional<Record> Record::FromJson(std::string_view text) {
  const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return FromJsonValue(j);
}

std::string Record::ListToJson(const std::vector<Record>& list) {
  Json arr = Json::array();
  for (const Record& r : list) arr.push_back(ToJsonValue(r));
  return Dump(arr);
}

std::optional<std::vector<Record>> Record::ListFromJson(std::string_view text) {
  const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_array()) return std::nullopt;
  std::vector<Record> out;
  // Elements that are not objects are skipped, so [{}, 3] gives one record and later indexes
  // shift.
  for (const Json& e : j)
    if (e.is_object()) out.push_back(FromJsonValue(e));
  return out;
}

}  // namespace platform
