#pragma once
// RadialLayout: places an element's children evenly on a circle (the power wheel).
//
// The active children that carry a RectTransform are pinned by their centres (anchors and pivot
// at the middle of this element) at `distance` canvas units from the centre, the first at
// `startAngle` degrees and each next one (maxAngle - minAngle) / n further, n being the number
// of children placed. Angles run counterclockwise from the right (+x), y up, so 90 is straight
// up. A hidden child leaves no gap: the others close ranks.
//
// The children are arranged again every frame (in LateUpdate, before the frame is drawn), so
// a changed angle, a child added, shown or hidden shows in that frame; Arrange() does it at once
// for code that reads the positions straight after a change.
#include "platform/core/Component.h"

namespace platform {

class RadialLayout : public Component {
 public:
  float distance = 100.0f;  // canvas units from the centre to each child's centre
  float minAngle = 0.0f;    // degrees: the span the children share
  float maxAngle = 360.0f;
  float startAngle = 0.0f;  // degrees: where the first child sits

  void Arrange();
  // Number of children placed by the last Arrange.
  int placed() const { return placed_; }

 protected:
  void LateUpdate() override { Arrange(); }

 private:
  int placed_ = 0;
};

}  // namespace platform
