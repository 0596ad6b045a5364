/*
 * Copies the preferences a race depends on out of the store, and pins recorded ones back into it.
 * Both directions go by the one table that RaceValueKeys builds, so a key added there is read for
 * a recording and accepted on replay without further changes. Each entry also says whether the
 * value is a text or an int, which decides how it is read and which recorded kinds are let
 * through.
 */
#include "saves/RaceValues.h"

#include "platform/files/Quote.h"
#include "platform/log/Log.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "saves/PrefsStore.h"

using platform::ScriptValue;

namespace game {

const std::vector<RaceValueKey>& RaceValueKeys() {
  // Built on the first call and kept, so callers may hold the returned reference and pointers to
  // its entries.
  static const std::vector<RaceValueKey> kKeys = [] {
    std::vector<RaceValueKey> k;
    k.push_back({std::string(keys::PoliceCount), false, keys::PoliceCountDefault});
    k.push_back({std::string(keys::PoliceCalled), false, keys::PoliceCalledDefault});
    for (const PowerKeys& p : keys::Powers) {
      k.push_back({std::string(p.countKey), false, keys::PowerCountDefault});
      k.push_back({std::string(p.timeKey), false, p.raceTimeDefault});
    }
    k.push_back({std::string(keys::SelectedCar), false, keys::SelectedCarDefault});
    // The 0 of a text key is a filler: ReadRaceValues uses `def` for ints alone.
    k.push_back({std::string(keys::Which_GameMode), true, 0});
    k.push_back({std::string(keys::RANK), false, keys::RANKDefault});
    k.push_back({std::string(keys::SkillLevel), false, keys::SkillLevelDefault});
    k.push_back({std::string(keys::SkillValue), false, keys::SkillValueDefault});
    k.push_back({std::string(keys::AutoAccelerate), false, keys::AutoAccelerateDefault});
    for (int player = 1; player <= 2; ++player)
      for (std::string_view device : keys::BindingDevices)
        for (std::string_view action : keys::BindingActions) k.push_back({keys::Binding(player, device, action), true, 0});
    return k;
  }();
  return kKeys;
}

std::vector<ScriptValue> ReadRaceValues(const PrefsStore& prefs) {
  std::vector<ScriptValue> out;
  for (const RaceValueKey& k : RaceValueKeys()) {
    ScriptValue v;
    v.key = k.key;
    if (!k.text) {
      v.kind = ScriptValue::Kind::Number;
      v.number = prefs.GetInt(k.key, k.def);
    } else if (prefs.HasKey(k.key)) {
      v.kind = ScriptValue::Kind::Text;
      v.text = prefs.GetString(k.key);
    }
    // A text key that is not stored is pushed too, with its kind left as a new ScriptValue has it,
    // so the result has one entry per key, in table order.
    out.push_back(std::move(v));
  }
  return out;
}

void PinRaceValues(PrefsStore& prefs, const std::vector<ScriptValue>& values, platform::Log& log) {
  for (const ScriptValue& v : values) {
    const RaceValueKey* key = nullptr;
    for (const RaceValueKey& k : RaceValueKeys())
      if (k.key == v.key) key = &k;
    if (!key) {
      log.Warn("Recorded value of " + platform::QuoteValue(v.key, '"') + " left out: a race does not read it");
      continue;
    }
    // Absent fits either sort of key. Otherwise the two sides must agree: a Number for a text key
    // compares false with true and is left out.
    const bool fits = v.kind == ScriptValue::Kind::Absent || (v.kind == ScriptValue::Kind::Text) == key->text;
    if (!fits) {
      log.Warn("Recorded value of " + platform::QuoteValue(v.key, '"') + " left out: it should be " +
               (key->text ? "a text" : "a whole number"));
      continue;
    }
    switch (v.kind) {
      // Absence is pinned as well; skipping it would let the replay see the player's own value.
      case ScriptValue::Kind::Absent: prefs.kv().PinAbsent(v.key); break;
      case ScriptValue::Kind::Number: prefs.kv().PinInt(v.key, v.number); break;
      case ScriptValue::Kind::Text: prefs.kv().PinString(v.key, v.text); break;
    }
  }
}

}  // namespace game
