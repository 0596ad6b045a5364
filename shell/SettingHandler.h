#pragma once
// SettingHandler: the settings screen's controls, on the screen itself (the hub's and the pause
// menu's), and what each one saves (save store).
//
// Start (once per scene, when the screen first shows):
//   1. the language: activeLanguage = "Locale" (3, English, when unsaved); its flag shows and the
//      language is selected (LocalizationManager::SelectLocale);
//   2. the notification switch: isNotificationOn = !"NotificationOn", then NotificationOnOff once,
//      which flips it back, saves it and draws the switch;
//   3. the music and sound levels: "MusicValue" and "SFXValue" (dB) set their sliders and go to
//      the mixer through MusicHandler and SFXHandler;
//   4. the graphics quality: "QualitySettings" (1 best, 2 medium, 3 lowest) through QualityHandler;
//      the screen's size is remembered (the headless UI's; nothing reads it yet);
//   5. the rate-us address (gameUrl) and the two other pages from the engine's LinkOpener, which
//      the desktop settings file fills at start-up.
//
// The controls:
//   ChangeLanguagae   the next language of the locale list (after the last, the first): its flag
//                     shows, it is selected and saved as "Locale", and becomes activeLanguage
//   MusicHandler(v)   the mixer's "Music" group at v dB (-80..0; -80 is silence and shows the
//                     muted look), saved as "MusicValue"; SFXHandler the same for "SFX"/"SFXValue"
//   QualityHandler(v) 1 -> level 0 (best), 2 -> level 1, anything else -> level 2 (lowest): that
//                     mark shows, the other two hide, "QualitySettings" = level + 1, and the
//                     engine's QualityLevel is set with the expensive changes applied. On the
//                     desktop the window reads the level when it opens: level 1 halves the
//                     multisampling and takes the one-tap shadow filter, level 2 also lights per
//                     vertex and draws without multisampling; a software rasteriser keeps its own
//                     cheapest settings at every level (platform/render/RenderQuality).
//   NotificationOnOff flips the switch and saves "NotificationOn"; on shows the switch's look 0
//                     with its handle 43 units right of centre, off look 1 and 43 left. The desktop
//                     game sends no notifications: the choice is only kept.
//   RateUs, PrivacyPolicy, Support
//                     open gameUrl, privacyPolicyUrl, supportUrl in the browser (LinkOpener: only
//                     http:// and https://, anything else is refused with a log line)
//   ShareGame         nothing to share on the desktop: it does nothing
//   Credits           shows or hides the credits panel (`creditsPanel`)
// The second page (`morePanel`, shown and hidden by ShowMore) sets the accessibility keys of
// saves/Accessibility.h; what they do in the game is the game's business elsewhere:
//   TextSizeHandler       "TextSize" 0 -> 1 -> 2 -> 0 (Normal, Large, Largest)
//   ColourSafeOnOff       "ColourSafe" flipped;  ReducedMotionOnOff  "ReducedMotion" flipped
//   AutoAccelerateOnOff   "AutoAccelerate" (preferences store, a race value) 0 <-> 1
// each showing its state on its button ("Normal", "Large", "Largest", "On", "Off"). The same page
// holds the window (platform/core/DisplayMode: applied at once in the window, kept in the
// desktop settings file):
//   WindowSizeHandler     the next of the offered sizes (1280 x 720, 1600 x 900, 1920 x 1080)
//   FullScreenOnOff       full screen on or off
// Each time the screen shows, the selection goes to `firstSelected`, so the arrows, Enter and a
// pad work at once. G, while the screen shows, logs every language of the locale list as "<index>  <name>".
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {
class AudioMixer;
}

namespace game {

class SettingHandler : public platform::Component {
 public:
  int activeLanguage = 3;
  // One badge per language, in locale-list order; the one of the selected language shows.
  std::vector<platform::Ref<platform::GameObject>> flags;
  // Where the badges sit (the language button).
  platform::Ref<platform::GameObject> flagRenderer;
  std::string gameUrl;
  std::string privacyPolicyUrl;
  std::string supportUrl;
  // The switches' looks: 0 on, 1 off.
  std::array<platform::Vector4, 2> toggleBackgrounds{};
  std::array<platform::Vector4, 2> toggleHandle{};
  platform::Ref<platform::Image> notificationToggleBackground;
  platform::Ref<platform::Image> notificationToggleHandle;
  // The game's mixer (the engine's AudioMixer service; none in a headless run).
  platform::AudioMixer* audioMixer = nullptr;
  // The speakers' looks: 0 audible, 1 muted.
  std::array<platform::Vector4, 2> musicSpr{};
  std::array<platform::Vector4, 2> sfxSpr{};
  platform::Ref<platform::Image> musicImage;
  platform::Ref<platform::Image> sfxImage;
  platform::Ref<platform::Slider> musicSlider;
  platform::Ref<platform::Slider> sfxSlider;
  // The quality choices' selection marks: best, medium, lowest.
  std::array<platform::Ref<platform::GameObject>, 3> qualityHandle;
  int screenwidth = 0;
  int screenheight = 0;
  // The small credits panel Credits shows and hides.
  platform::Ref<platform::GameObject> creditsPanel;
  // The second page, which stands in for the main page (`settingsPanel`) while it shows
  // with the selection on `moreFirstSelected`, and the captions of its four controls.
  platform::Ref<platform::GameObject> morePanel;
  platform::Ref<platform::GameObject> settingsPanel;
  platform::Ref<platform::GameObject> moreFirstSelected;
  // The controls page (KeyRebinding on it), shown and hidden by ShowControls like the second page.
  platform::Ref<platform::GameObject> controlsPanel;
  platform::Ref<platform::GameObject> controlsFirstSelected;
  platform::Ref<platform::Text> textSizeText;
  platform::Ref<platform::Text> colourSafeText;
  platform::Ref<platform::Text> reducedMotionText;
  platform::Ref<platform::Text> autoAccelerateText;
  platform::Ref<platform::Text> windowSizeText;
  platform::Ref<platform::Text> fullScreenText;
  // Where the keyboard's and the pad's selection starts each time the screen shows.
  platform::Ref<platform::GameObject> firstSelected;

  // The sliders' range, in dB.
  static constexpr float kMinDb = -80.0f;
  static constexpr float kMaxDb = 0.0f;
  // How far the switch's handle sits from the switch's centre (canvas units).
  static constexpr float kHandleShift = 43.0f;

  void ChangeLanguagae();
  void MusicHandler(float value);
  void SFXHandler(float value);
  void QualityHandler(int value);
  void NotificationOnOff();
  void RateUs();
  void PrivacyPolicy();
  void Support();
  void ShareGame();
  void Credits();
  void ShowMore();
  void ShowControls();
  void TextSizeHandler();
  void ColourSafeOnOff();
  void ReducedMotionOnOff();
  void AutoAccelerateOnOff();
  void WindowSizeHandler();
  void FullScreenOnOff();

  bool notificationOn() const { return isNotificationOn; }
  // The English name of each language of the locale list.
  static const std::array<const char*, 15>& LocaleNames();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void ShowFlag(int index);
  // Sets `group` to `value` dB, shows `image` muted or audible and saves `key`; the level set.
  float ApplyVolume(const char* group, float value, platform::Image* image, const std::array<platform::Vector4, 2>& looks,
                    std::string_view key);
  void Open(const std::string& address);
  void LogLocales();
  void ShowAccessibility();
  void Select(platform::GameObject* o);
  void TogglePage(platform::GameObject* page, platform::GameObject* first);

  bool isNotificationOn = true;
};

}  // namespace game
