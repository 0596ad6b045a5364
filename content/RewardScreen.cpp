/*
 * Lays out the widgets first, then adds the handler to `root` and gives it pointers to the
 * picture, mark, name, glow and Continue button. A click on Continue runs back into the handler
 * through GetReward. The glow and Continue start inactive, and the name starts empty. The caller
 * gets the handler, panel and button back to extend the screen.
 */
#include "content/RewardScreen.h"

#include "content/MenuKit.h"
#include "progression/TreasureHandler.h"

using namespace platform;

namespace content {

using namespace menu;
using namespace reward_colours;

RewardScreenParts BuildRewardScreen(Scene& s, GameObject* root, const std::string& prefix, const std::string& title) {
  Box(Fill(s, prefix + "_Scrim", &root->transform()), kScrim);
  GameObject* rp = Panel(s, prefix + "_Panel", &root->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 600.0f});
  Transform* rpt = &rp->transform();
  Label(Inset(s, prefix + "_Title", rpt, {0.0f, 0.86f}, {1.0f, 0.98f}), title, 46.0f, TextAnchor::MiddleCenter, kTitle);
  // Shares the picture's centre and, at 250 against 180, shows 35 units beyond it on each side.
  GameObject* glow = Element(s, prefix + "_Glow", rpt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 90.0f}, {250.0f, 250.0f});
  Box(glow, Vector4(1.0f, 0.80f, 0.25f, 0.30f), false);
  glow->SetActive(false);
  GameObject* picture = Element(s, prefix + "_Image", rpt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 90.0f}, {180.0f, 180.0f});
  Image* pictureImage = Box(picture, kXp, false);
  Text* pictureMark = Label(Fill(s, prefix + "_ImageMark", &picture->transform()), "XP", 60.0f, TextAnchor::MiddleCenter);
  Text* rewardName = Label(Inset(s, prefix + "_Name", rpt, {0.0f, 0.30f}, {1.0f, 0.42f}), "", 40.0f, TextAnchor::MiddleCenter);
  Button* cont = MakeButton(s, prefix + "_Continue", rpt, {0.5f, 0.0f}, {0.0f, 60.0f}, {260.0f, 64.0f}, Word("Continue"), kGo);
  cont->gameObject().SetActive(false);

  auto* treasure = root->AddComponent<game::TreasureHandler>();
  treasure->rewardImage = pictureImage;
  treasure->rewardMarkText = pictureMark;
  treasure->rewardNameText = rewardName;
  treasure->extraGlowObject = glow;
  treasure->continueButton = &cont->gameObject();
  // The first entry repeats the colour and mark that the picture is built with above.
  treasure->rewardSprites = {{"", kXp, "XP"}, {"", kGold, "$"}, {"", kLevel, "LV"},
                             {"", kChest, "?"}, {"", kGem, "<>"}, {"", kCars, "CAR"}};
  // By power index: fire ball, freeze ball, nitro, slow-down, bull, horse, tank, police, the
  // child, the agent's car.
  const char* powers[10] = {"hud_power_fireball", "hud_power_freeze", "hud_power_nitro", "hud_power_thunder",
                            "hud_power_bull",     "hud_power_horse",  "hud_power_tank",  "hud_power_police",
                            "hud_power_child",    "hud_power_agent"};
  // Appending keeps the array's order, so nitro, third in the list, lands at index 2. The array
  // holds exactly ten: a removed name would leave a null pointer here.
  for (const char* p : powers) treasure->powerSprites.push_back({p, Vector4(1.0f), ""});
  // The listener holds a Ref and tests it at each click, so a null handler makes the click do
  // nothing.
  const Ref<game::TreasureHandler> ref = treasure;
  cont->onClick.AddListener([ref] {
    if (game::TreasureHandler* t = ref.get()) t->GetReward();
  });
  return {treasure, rpt, cont};
}

}  // namespace content
