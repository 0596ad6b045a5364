/*
 * Activates the page whose index matches the number, deactivates the others and skips empty
 * entries.
 */
#include "race/Menu_Manager.h"

namespace game {

void Menu_Manager::GoToPage(int number) {
  currentPage = number;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (platform::GameObject* p = pages[i].get()) p->SetActive(static_cast<int>(i) == number);
}

}  // namespace game
