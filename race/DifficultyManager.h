#pragma once
// DifficultyManager: the race's difficulty tables. Data only; the computer drivers read them when
// they start. Element k of each list belongs to the car with player number k + 2.
#include <vector>

#include "platform/core/Component.h"

namespace game {

struct _difficulties {
  std::vector<float> addGlobalSpeedOffset;
  std::vector<int> waypointSuccesRate;
  std::vector<float> waypointMinTarget;
  std::vector<float> waypointMaxTarget;
  std::vector<int> speedSuccesRate;
  std::vector<float> speedOffset;
  std::vector<int> rotationSuccesRate;
  std::vector<float> rotationOffset;
};

class DifficultyManager : public platform::Component {
 public:
  bool SeeInspector = false;
  int selectedDifficulties = 0;  // not read
  std::vector<_difficulties> difficulties;
  bool showOtherParameters = false;
  int selectedDifficulty = 0;

  // The selected table, or nullptr when `selectedDifficulty` is outside the list.
  const _difficulties* Selected() const;
};

}  // namespace game
