#pragma once
// MainMenu: the track tables of the racing core's hub and their default leaderboards.
//
// Each table has a display name, a scene name (the prefix of its saved keys), whether it starts
// unlocked, its pictures and its default leaderboard. When the component is created it restores
// the table shown last ("LastTableLoaded"); on the very first start it writes every table's
// default leaderboard once, under the table's scene name + "_Lead". Tables that start unlocked
// get "Unlocked" under scene name + "_Lock", and the selector's widgets show the current table.
//
// A leaderboard is a text of records, each four fields followed by a comma: the player's name,
// the score (a race time in milliseconds), a lap text (empty) and the total (the time again,
// for sorting): "A,5,,5,". A name is stripped of commas when a record is written, so a name can
// never split a record.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class MainMenu : public platform::Component {
 public:
  struct _LeadName {
    std::vector<std::string> Names;
    std::vector<int> Score;
    std::vector<std::string> Minutes, Seconds, Milli;
  };

  std::vector<std::string> TableName;
  std::vector<std::string> SceneName;
  std::vector<bool> UnlockOrLock;
  std::vector<std::string> TableSpriteList, TableBackgroundSpriteList;
  std::vector<platform::Vector2> TableVector2SpriteList;
  std::vector<_LeadName> LeadName;
  int CurrentScene = 0;
  platform::Ref<platform::GameObject> ButtonLock, S_LastScene, S_CurrentScene, S_NextScene, S_CurrentBackground;
  platform::Ref<platform::Text> TextTableName;

  // One leaderboard record: "name,score,lap,total," with the commas taken out of the name.
  static std::string LeaderboardRecord(std::string_view name, int score, std::string_view lap, int total);

 protected:
  void Awake() override;
};

}  // namespace game
