#pragma once
// IapSuccessCanvas: the store's confirmation panel, "BROUGHT - 1,500 Coins" over the picture of
// what was bought. Open(product, text) shows the picture of `product` (its entry in productIcos,
// none for a product without one), the text, hides the detail pop-up (`popCanvas`) and shows the
// panel with the focus on its button; Close (the button, Escape) hides it and gives the focus
// back.
#include <string>
#include <utility>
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

class IapSuccessCanvas : public platform::Component {
 public:
  platform::Ref<platform::GameObject> mainCanvas;
  platform::Ref<platform::GameObject> popCanvas;
  platform::Ref<platform::Image> iconImg;
  platform::Ref<platform::Text> iconMarkText;  // ours: the mark drawn on the picture
  platform::Ref<platform::Text> iapName;
  std::vector<std::pair<std::string, IapPicture>> productIcos;  // product name -> its picture

  void Open(const std::string& product, const std::string& text);
  void Close();
  bool showing() const;

 private:
  IapFocus focus_;
};

}  // namespace game
