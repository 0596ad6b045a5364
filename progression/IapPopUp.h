#pragma once
// IapPopUp: the store's detail pop-up of an offer (a diamond pack, a daily deal): its title, its
// picture, up to three reward lines with their icons, an information block and a confirm button.
// A store item fills it (IapButtonHandler::OpenBuyCanvas) and shows it; the confirm button runs
// the action the item left in `callActionEvent`, the close button (and Escape) closes it.
//
// Nothing is sold for money: the offers opened this way are shown, not sold, and their
// information block says so; their confirm action closes the pop-up.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progression/IapFocus.h"
#include "progression/IapPopData.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class IapPopUp : public platform::Component {
 public:
  platform::Ref<platform::GameObject> mainCanvas;
  platform::Ref<platform::Text> titleText;
  platform::Ref<platform::Image> mainImage;
  platform::Ref<platform::Text> mainMarkText;  // ours: the mark drawn on the main picture
  std::array<platform::Ref<platform::GameObject>, 3> propertyContent;  // the reward-line rows
  std::array<platform::Ref<platform::Text>, 3> propertyTexts;          // ours: each row's text
  std::array<platform::Ref<platform::Image>, 3> propertyImages;        // each row's icon
  platform::Ref<platform::GameObject> infoContent;
  platform::Ref<platform::Text> infoText;
  platform::Ref<platform::Text> buttonBuyText;
  std::function<void()> callActionEvent;  // the confirm action (empty until an item fills the pop-up)

  // Fills the pop-up: its title, picture, reward lines (rows past the third are left out),
  // information text (the block hides when it is empty), confirm label and action. The texts
  // are keys of table "Store_Menu".
  void Fill(const std::string& title, const IapPicture& picture, const std::vector<IapPopData>& rows,
            const std::string& info, const std::string& buyLabel, std::function<void()> action);
  // Shows `mainCanvas` and gives it the focus.
  void Show();
  // The confirm button: runs the action.
  void CallPurchase();
  // The close button: hides the pop-up and gives the focus back.
  void Close();
  bool showing() const;

 private:
  IapFocus focus_;
};

}  // namespace game
