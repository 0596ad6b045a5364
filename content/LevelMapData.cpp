/*
 * Holds the hub's level list as one constant table, built on the first call and handed out by
 * reference, so callers read the same rows. Each row is filled by position, in the order of
 * LevelMapEntry's fields, so reordering those fields changes what the values here mean. Titles and
 * descriptions double as lookup keys, so rewording one here changes its key as well.
 */
#include "content/LevelMapData.h"

namespace content {

// The reference stays valid until static objects are destroyed at exit, so callers need no copy.
const std::vector<LevelMapEntry>& LevelMap() {
  // Row order matters: level 18 sits at index 17, and a row inserted before it would shift it and
  // every later level. The two bools are boss, then special. A special row such as 18 also carries
  // its catalogue indices, {1, 3}, and its pop-up key; the other rows leave both empty. The static
  // is initialised once, even if threads make the first call together.
  static const std::vector<LevelMapEntry> levels = {
      {1, "Living Room", "Rug Rally", "A gentle lap round the living-room rug.", false, false, {}, ""},
      {2, "Living Room", "Sofa Sprint", "Race the long straight under the sofa.", false, false, {}, ""},
      {3, "Living Room", "Coffee Table Chicane", "Weave between the coffee table's legs.", false, false, {}, ""},
      {4, "Living Room", "Living Room Showdown", "Beat the living room's champion.", true, false, {}, ""},
      {5, "Kitchen", "Tile Dash", "Slide across the shiny kitchen tiles.", false, false, {}, ""},
      {6, "Kitchen", "Fridge Run", "A cold sprint past the fridge door.", false, false, {}, ""},
      {7, "Kitchen", "Table Leg Slalom", "Dodge the chairs round the kitchen table.", false, false, {}, ""},
      {8, "Kitchen", "Kitchen Showdown", "Beat the kitchen's champion.", true, false, {}, ""},
      {9, "Bedroom", "Bedside Dash", "Race past the bed while everyone sleeps.", false, false, {}, ""},
      {10, "Bedroom", "Toy Box Turns", "Tight corners round the open toy box.", false, false, {}, ""},
      {11, "Bedroom", "Wardrobe Loop", "A long loop round the wardrobe.", false, false, {}, ""},
      {12, "Bedroom", "Bedroom Showdown", "Beat the bedroom's champion.", true, false, {}, ""},
      {13, "Attic", "Dusty Boards", "Old floorboards and forgotten boxes.", false, false, {}, ""},
      {14, "Attic", "Trunk Hop", "Race between the old travel trunks.", false, false, {}, ""},
      {15, "Attic", "Rafter Rush", "Full speed under the attic's rafters.", false, false, {}, ""},
      {16, "Attic", "Attic Grand Final", "The final race for the house's crown.", true, false, {}, ""},
      {17, "Time Trials", "Sofa Against The Clock", "Set your best time on the sofa straight.", false, false, {}, ""},
      {18, "Time Trials", "Classic Coffee Table", "A time trial for the Blue Coupe and the Yellow Buggy.", false, true,
       {1, 3}, "Only the Blue Coupe or the Yellow Buggy may race here."},
      {19, "Time Trials", "Tile Time", "Beat the clock on the kitchen tiles.", false, false, {}, ""},
      {20, "Time Trials", "Kitchen Record", "The kitchen's fastest lap is waiting.", false, false, {}, ""},
      {21, "Time Trials", "Toy Box Classic", "A time trial for the Yellow Buggy and the Orange Hatch.", false, true,
       {3, 5}, "Only the Yellow Buggy or the Orange Hatch may race here."},
      {22, "Time Trials", "Wardrobe Record", "Chase the record round the wardrobe.", false, false, {}, ""},
      {23, "Time Trials", "Trunk Time", "Race the clock between the trunks.", false, false, {}, ""},
      {24, "Time Trials", "Crown Of The House", "The fastest lap of the whole house.", false, false, {}, ""},
  };
  return levels;
}

}  // namespace content
