#pragma once
// SkillPoints: the player's experience, a level and the points within it ("SkillLevel",
// "SkillValue" in the preferences store). Race results and chest rewards add points; a level is
// gained when the points reach the level's threshold, at most one level per addition.

namespace game {

class PrefsStore;

// Points needed to leave `level`: 100 + 50 x level (100, 150, 200 ...). A negative level (a
// damaged save) counts as level 0.
int SkillThreshold(int level);

struct SkillProgress {
  int level = 0;
  int value = 0;
  bool operator==(const SkillProgress&) const = default;
};

// Adds `points` (negative counts as 0) and saves level and points together. Returns what it saved.
SkillProgress AddSkillPoints(PrefsStore& prefs, int points);

}  // namespace game
