#pragma once
// Record: a set of named, typed fields saved as one store value (a chest, say).
//
// A record is written as a JSON object in field order, {"chestIndex":1,"goldCoins":250,...}, so a
// field added by a later version of the game is simply absent from older saves: reading it gives
// the caller's default, and every other field still reads. Field types: int (int64), float
// (double), string, bool, date-time (kept as its ISO text) and list of ints. A field of a type
// this version does not know (from a newer save) is dropped when the record is read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/clock/DateTime.h"

namespace platform {

class Record {
 public:
  using IntList = std::vector<std::int64_t>;
  using Field = std::variant<std::int64_t, double, std::string, bool, IntList>;

  // Setting a name again replaces the field in place (its position is kept).
  Record& SetInt(std::string_view name, std::int64_t v) { return Put(name, v); }
  Record& SetFloat(std::string_view name, double v) { return Put(name, v); }
  Record& SetString(std::string_view name, std::string v) { return Put(name, std::move(v)); }
  Record& SetBool(std::string_view name, bool v) { return Put(name, v); }
  Record& SetDateTime(std::string_view name, DateTime v) { return Put(name, v.ToIsoString()); }
  Record& SetIntList(std::string_view name, IntList v) { return Put(name, std::move(v)); }

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Each getter gives `def` when the field is absent or holds another type. A float field also
  // reads an int (JSON writes 2.0 as 2.0, but a hand-edited save may say 2).
  std::int64_t GetInt(std::string_view name, std::int64_t def = 0) const;
  double GetFloat(std::string_view name, double def = 0.0) const;
  std::string GetString(std::string_view name, std::string def = {}) const;
  bool GetBool(std::string_view name, bool def = false) const;
  DateTime GetDateTime(std::string_view name, DateTime def = {}) const;
  IntList GetIntList(std::string_view name, IntList def = {}) const;

  const std::vector<std::pair<std::string, Field>>& fields() const { return fields_; }
  bool operator==(const Record&) const = default;

  std::string ToJson() const;
  // Nothing when the text is not a JSON object.
  static std::optional<Record> FromJson(std::string_view text);
  static std::string ListToJson(const std::vector<Record>& list);
  // Nothing when the text is not a JSON array; entries that are not objects are skipped.
  static std::optional<std::vector<Record>> ListFromJson(std::string_view text);

 private:
  Record& Put(std::string_view name, Field v);
  const Field* Find(std::string_view name) const;
  std::vector<std::pair<std::string, Field>> fields_;
};

}  // namespace platform
