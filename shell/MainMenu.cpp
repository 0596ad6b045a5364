/*
 * Fills the leaderboards on a first start, unlocks the tables marked as open and shows the current
 * table in the selector. Awake does it all in one pass through the preferences store, where each
 * table's entries are named by its SceneName plus "_Lead" or "_Lock". The table index also selects
 * from the parallel name and sprite lists.
 */
#include "shell/MainMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

// Commas separate the fields, so they are dropped from the name and lap. "A,nn" with score 1200,
// no lap and total 1200 gives "Ann,1200,,1200,".
std::string MainMenu::LeaderboardRecord(std::string_view name, int score, std::string_view lap, int total) {
  std::string out;
  for (char c : name)
    if (c != ',') out.push_back(c);
  out += ',' + std::to_string(score) + ',';
  for (char c : lap)
    if (c != ',') out.push_back(c);
  out += ',' + std::to_string(total) + ',';
  return out;
}

void MainMenu::Awake() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  int current = 0;
  if (prefs.HasKey(keys::LastTableLoaded)) {
    current = prefs.GetInt(keys::LastTableLoaded);
  } else {
    prefs.SetInt(keys::LastTableLoaded, 0);
    engine().log().Debug("Start for the first Time");
    for (std::size_t i = 0; i < SceneName.size(); ++i) {
      std::string text;
      if (i < LeadName.size()) {
        const _LeadName& lead = LeadName[i];
        // The shorter of the two lists sets how many records are written.
        for (std::size_t j = 0; j < lead.Names.size() && j < lead.Score.size(); ++j)
          text += LeaderboardRecord(lead.Names[j], lead.Score[j], "", lead.Score[j]);
      }
      prefs.SetString(SceneName[i] + "_Lead", text);
    }
  }
  CurrentScene = current;
  // This runs at each start and only ever unlocks: a false entry leaves the saved lock state
  // alone.
  for (std::size_t i = 0; i < SceneName.size() && i < UnlockOrLock.size(); ++i)
    if (UnlockOrLock[i]) prefs.SetString(SceneName[i] + "_Lock", "Unlocked");

  // The selector shows the current table; an index outside the tables shows nothing of them.
  const bool known = current >= 0 && static_cast<std::size_t>(current) < SceneName.size();
  // An unknown index becomes 0 only to keep the value valid; the lock is then shown and the method
  // returns before using it.
  const auto at = static_cast<std::size_t>(known ? current : 0);
  if (GameObject* lock = ButtonLock.get())
    lock->SetActive(!known || prefs.GetString(SceneName[at] + "_Lock") != "Unlocked");
  if (!known) return;
  if (Text* t = TextTableName.get(); t && at < TableName.size()) t->text = LocalizationManager::LocalizeWord("Power Menu", TableName[at]);
  if (GameObject* bg = S_CurrentBackground.get()) {
    if (Image* image = bg->GetComponent<Image>(); image && at < TableBackgroundSpriteList.size())
      image->sprite = TableBackgroundSpriteList[at];
    // Each list is checked against its own length, so a short one leaves that part of the selector
    // unchanged.
    if (at < TableVector2SpriteList.size())
      bg->transform().SetLocalScale(Vector3(TableVector2SpriteList[at].x, TableVector2SpriteList[at].y, 1.0f));
  }
  if (GameObject* pic = S_CurrentScene.get())
    if (Image* image = pic->GetComponent<Image>(); image && at < TableSpriteList.size()) image->sprite = TableSpriteList[at];
}

}  // namespace game
