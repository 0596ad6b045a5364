#pragma once
// Menu_Manager: an in-race menu canvas made of numbered pages; showing one page hides the others.
#include <vector>

#include "platform/core/Component.h"

namespace game {

class Menu_Manager : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> pages;  // index = page number
  int currentPage = -1;

  // Shows page `number` alone; a number without a page hides every page.
  void GoToPage(int number);
};

}  // namespace game
