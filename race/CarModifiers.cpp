/*
 * Keeps the modifiers in one vector in arrival order and works a value out afresh on each Resolve,
 * so taking one away needs no undo arithmetic. Add hands out the id by which an entry is later
 * found. timed_ has to match the number of entries with an end time, or ExpireUntil could return
 * early with work left. No method here calls Rebase; that is left to the caller after a change
 * that should move the overrides.
 */
#include "race/CarModifiers.h"

#include <algorithm>

namespace game {

int CarModifiers::Add(CarValue value, ModifierRule rule, float amount, std::string_view owner, std::optional<double> endsAt) {
  // Ids start at 1 because 0 is Resolve's default for leaving nothing out.
  if (nextId_ <= 0) nextId_ = 1;
  const int id = nextId_++;
  mods_.push_back({id, value, rule, amount, std::string(owner), endsAt});
  if (endsAt) ++timed_;
  return id;
}

bool CarModifiers::SetAmount(int id, float amount) {
  for (Modifier& m : mods_)
    if (m.id == id) {
      m.amount = amount;
      return true;
    }
  return false;
}

bool CarModifiers::Remove(int id) {
  const auto it = std::find_if(mods_.begin(), mods_.end(), [id](const Modifier& m) { return m.id == id; });
  if (it == mods_.end()) return false;
  if (it->endsAt) --timed_;
  mods_.erase(it);
  return true;
}

bool CarModifiers::ExpireUntil(double now) {
  if (timed_ == 0) return false;  // every tick of every car: nothing to look at, mostly
  const std::size_t gone = std::erase_if(mods_, [now](const Modifier& m) { return m.endsAt && *m.endsAt <= now; });
  timed_ -= gone;
  return gone > 0;
}

bool CarModifiers::Has(int id) const {
  return std::any_of(mods_.begin(), mods_.end(), [id](const Modifier& m) { return m.id == id; });
}

std::vector<int> CarModifiers::IdsOf(std::string_view owner) const {
  std::vector<int> ids;
  for (const Modifier& m : mods_)
    if (m.owner == owner) ids.push_back(m.id);
  return ids;
}

float CarModifiers::Own(CarValue value) const {
  float v = own_[Index(value)];
  for (const Modifier& m : mods_)
    if (m.value == value && m.rule == ModifierRule::Offset) v = v + m.amount;
  return v;
}

void CarModifiers::SetOwn(CarValue value, float v) {
  own_[Index(value)] = v;
  // The new value is taken to include the offsets: with own 50 and an Offset of 5, SetOwn to 55
  // leaves 55, where keeping the offset would give 60. The predicate can count timed_ down because
  // it runs once per entry.
  std::erase_if(mods_, [this, value](const Modifier& m) {
    const bool folded = m.value == value && m.rule == ModifierRule::Offset;
    if (folded && m.endsAt) --timed_;
    return folded;
  });
}

bool CarModifiers::IsOverride(int id) const {
  return std::any_of(mods_.begin(), mods_.end(), [id](const Modifier& m) { return m.id == id && m.rule == ModifierRule::Override; });
}

void CarModifiers::Rebase() {
  // Overrides are left out here, so the result does not depend on their order or their old
  // amounts.
  for (Modifier& m : mods_)
    if (m.rule == ModifierRule::Override) m.amount = Resolve(m.value, 0, false);
}

float CarModifiers::Resolve(CarValue value, int leftOut) const { return Resolve(value, leftOut, true); }

float CarModifiers::Resolve(CarValue value, int leftOut, bool withOverrides) const {
  float v = own_[Index(value)];
  const Modifier* replace = nullptr;
  const Modifier* impose = nullptr;
  const Modifier* override = nullptr;
  for (const Modifier& m : mods_) {
    if (m.value != value || m.id == leftOut) continue;
    switch (m.rule) {
      case ModifierRule::Offset: v = v + m.amount; break;
      case ModifierRule::Replace: replace = &m; break;  // the newest, since they are in order
      case ModifierRule::Impose:
        if (!impose || m.amount < impose->amount) impose = &m;
        break;
      case ModifierRule::Override:
        if (withOverrides) override = &m;
        break;
      // These wait for the later loops, since a Replace or Impose would wipe them out. With own
      // 50, Replace 80, Impose 20, Add -4 and Scale 0.5, the value goes 50, 80, 20, 16, 8.
      case ModifierRule::Add:
      case ModifierRule::Scale: break;
    }
  }
  if (replace) v = replace->amount;
  if (impose) v = impose->amount;
  for (const Modifier& m : mods_)
    if (m.value == value && m.id != leftOut && m.rule == ModifierRule::Add) v = v + m.amount;
  for (const Modifier& m : mods_)
    if (m.value == value && m.id != leftOut && m.rule == ModifierRule::Scale) v = v * m.amount;
  if (override) v = override->amount;
  return v;
}

}  // namespace game
