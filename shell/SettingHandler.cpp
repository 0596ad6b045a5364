/*
 * Backs a settings screen: a control's handler works out the new value, writes it to a store and
 * redraws its own widget. Start sends the saved sound, quality and notification values through the
 * same handlers the controls use, so loading them also writes them back. The accessibility and
 * window handlers keep no copy here; they read the current value, change it and let
 * ShowAccessibility redraw the captions. Widget references are resolved at each use and a missing
 * one is skipped, so a screen with only some of the widgets still works.
 */
#include "shell/SettingHandler.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioMixer.h"
#include "platform/core/DisplayMode.h"
#include "platform/core/Engine.h"
#include "platform/core/QualityLevel.h"
#include "platform/input/Input.h"
#include "platform/system/LinkOpener.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/ui/RectTransform.h"
#include "saves/Accessibility.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

const std::array<const char*, 15>& SettingHandler::LocaleNames() {
  static const std::array<const char*, 15> names = {"Arabic", "Chinese",    "Dutch",   "English", "French",
                                                    "German", "Hindi",      "Indonesian", "Italian", "Japanese",
                                                    "Korean", "Portuguese", "Russian", "Spanish", "Turkish"};
  // LogLocales indexes this array up to kLocaleCount, so a count that differs from the 15 names
  // stops the build here.
  static_assert(names.size() == LocalizationManager::kLocaleCount);
  return names;
}

void SettingHandler::Start() {
  SaveStore& save = SaveStore::Of(engine());
  // 1. The language.
  activeLanguage = save.Load(keys::Locale, keys::LocaleDefault);
  // With 15 locales the valid indices are 0 to 14; a saved 15 or -1 becomes the default before it
  // reaches the badges and the locale list.
  if (activeLanguage < 0 || activeLanguage >= LocalizationManager::kLocaleCount) activeLanguage = keys::LocaleDefault;
  ShowFlag(activeLanguage);
  LocalizationManager::SelectLocale(activeLanguage);
  // 2. The notification switch: set to the opposite, so that one flip saves and draws it.
  isNotificationOn = !save.Load(keys::NotificationOn, keys::NotificationOnDefault);
  NotificationOnOff();
  // 3. The music and sound levels.
  const float music = save.Load(keys::MusicValue, keys::MusicValueDefault);
  // The slider moves without telling its listeners, since the handler call that follows applies
  // and saves the level itself.
  if (Slider* s = musicSlider.get()) s->SetValueWithoutNotify(music);
  MusicHandler(music);
  const float sfx = save.Load(keys::SFXValue, keys::SFXValueDefault);
  if (Slider* s = sfxSlider.get()) s->SetValueWithoutNotify(sfx);
  SFXHandler(sfx);
  // 4. The graphics quality, with the screen's size.
  const int quality = save.Load(keys::QualitySettings, keys::QualitySettingsDefault);
  // Without a headless UI service the two fields stay as they were, 0 at first.
  if (const HeadlessUi* ui = engine().services().Get<HeadlessUi>()) {
    screenwidth = static_cast<int>(ui->screenSize().x);
    screenheight = static_cast<int>(ui->screenSize().y);
  }
  QualityHandler(quality);
  // 5. The pages the buttons open.
  const LinkOpener& links = LinkOpener::Of(engine());
  // The addresses are copied once, so a later change in the LinkOpener does not reach the buttons.
  gameUrl = links.rateUrl;
  privacyPolicyUrl = links.privacyUrl;
  supportUrl = links.supportUrl;
  ShowAccessibility();
}

void SettingHandler::OnEnable() { Select(firstSelected.get()); }

// The screen opens on its main page again next time.
void SettingHandler::OnDisable() {
  // Only a page that is still open is closed, so the main page is switched on only when a sub-page
  // had taken its place.
  for (GameObject* page : {morePanel.get(), controlsPanel.get()})
    if (page && page->activeSelf()) {
      page->SetActive(false);
      if (GameObject* main = settingsPanel.get()) main->SetActive(true);
    }
}

void SettingHandler::Select(GameObject* o) {
  if (EventSystem* es = EventSystem::Current(scene())) es->SetSelectedGameObject(o);
}

void SettingHandler::Update() {
  if (input().GetKeyDown(KeyCode::G)) LogLocales();
}

// Visits every badge, not just the old and new one, so it needs no record of which one was lit
// before. An index beyond the list hides them all.
void SettingHandler::ShowFlag(int index) {
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (GameObject* f = flags[i].get()) f->SetActive(static_cast<int>(i) == index);
}

void SettingHandler::ChangeLanguagae() {
  // Wraps by comparison: with 15 locales, 13 goes to 14 and 14 goes back to 0.
  const int next = activeLanguage < LocalizationManager::kLocaleCount - 1 ? activeLanguage + 1 : 0;
  activeLanguage = next;
  ShowFlag(next);
  LocalizationManager::SelectLocale(next);
  SaveStore::Of(engine()).Save(keys::Locale, next);
}

// One path for both levels: the mixer, the speaker look and the save all get the same clamped
// value, so they cannot disagree. A value of 5 becomes 0 dB; -100 becomes -80 dB and shows as
// muted.
float SettingHandler::ApplyVolume(const char* group, float value, Image* image, const std::array<Vector4, 2>& looks,
                                  std::string_view key) {
  // A saved level from outside the slider's range (an edited save) is brought back into it.
  const float db = std::clamp(value, kMinDb, kMaxDb);
  // Looked up at each call. When there is no mixer the level is still drawn and saved.
  audioMixer = engine().services().Get<AudioMixer>();
  if (audioMixer) audioMixer->SetGroupVolumeDb(group, db);
  // After the clamp only the very bottom of the range counts as muted: -80 picks look 1, -79.5
  // picks look 0.
  if (image) image->color = looks[db <= kMinDb ? 1 : 0];
  SaveStore::Of(engine()).Save(key, db);
  return db;
}

void SettingHandler::MusicHandler(float value) { ApplyVolume("Music", value, musicImage.get(), musicSpr, keys::MusicValue); }

void SettingHandler::SFXHandler(float value) { ApplyVolume("SFX", value, sfxImage.get(), sfxSpr, keys::SFXValue); }

void SettingHandler::QualityHandler(int value) {
  // The saved setting counts from 1, the marks and levels from 0. A value of 2 gives index 1 and
  // is saved as 2 again; a stray 7 gives index 2 and is saved as 3, so the stored value ends up in
  // range.
  const int index = value == 1 ? 0 : (value == 2 ? 1 : 2);
  for (int i = 0; i < 3; ++i)
    if (GameObject* mark = qualityHandle[static_cast<std::size_t>(i)].get()) mark->SetActive(i == index);
  SaveStore::Of(engine()).Save(keys::QualitySettings, index + 1);
  QualityLevel::Of(engine()).SetQualityLevel(index, true);
}

void SettingHandler::NotificationOnOff() {
  isNotificationOn = !isNotificationOn;
  SaveStore::Of(engine()).Save(keys::NotificationOn, isNotificationOn);
  const std::size_t look = isNotificationOn ? 0 : 1;
  if (Image* bg = notificationToggleBackground.get()) bg->color = toggleBackgrounds[look];
  if (Image* handle = notificationToggleHandle.get()) {
    handle->color = toggleHandle[look];
    // The position is set outright rather than shifted, so repeated flips cannot make the handle
    // drift; only x changes and the height stays.
    if (RectTransform* rt = handle->gameObject().GetComponent<RectTransform>())
      rt->anchoredPosition.x = isNotificationOn ? kHandleShift : -kHandleShift;
  }
}

void SettingHandler::Open(const std::string& address) { LinkOpener::Of(engine()).Open(address, log()); }

void SettingHandler::RateUs() { Open(gameUrl); }
void SettingHandler::PrivacyPolicy() { Open(privacyPolicyUrl); }
void SettingHandler::Support() { Open(supportUrl); }

// The desktop has no share sheet, and copying an address the player did not ask for would be a
// surprise: the button does nothing.
void SettingHandler::ShareGame() {}

// Unlike TogglePage, this leaves the main page and the selection as they are.
void SettingHandler::Credits() {
  if (GameObject* panel = creditsPanel.get()) panel->SetActive(!panel->activeSelf());
}

// Swaps a sub-page with the main page. The page's own active flag is the only state, so the same
// call opens it and closes it again. A missing page returns early; otherwise the main page could
// be hidden with nothing in its place.
void SettingHandler::TogglePage(GameObject* page, GameObject* first) {
  if (!page) return;
  const bool open = !page->activeSelf();
  page->SetActive(open);
  if (GameObject* main = settingsPanel.get()) main->SetActive(!open);
  // Selected after both pages have switched, so the target sits on the page that now shows.
  Select(open ? first : firstSelected.get());
}

void SettingHandler::ShowMore() { TogglePage(morePanel.get(), moreFirstSelected.get()); }
void SettingHandler::ShowControls() { TogglePage(controlsPanel.get(), controlsFirstSelected.get()); }

void SettingHandler::TextSizeHandler() {
  SaveStore& save = SaveStore::Of(engine());
  // Clamped before the step, so a damaged save still cycles: a stored 9 counts as 2 and goes to 0,
  // a stored -4 counts as 0 and goes to 1.
  const int step = std::clamp(save.Load(keys::TextSize, keys::TextSizeDefault), 0, kTextSizeSteps - 1);
  save.Save(keys::TextSize, (step + 1) % kTextSizeSteps);
  // ApplyAccessibility is given the engine and not the value, so the save has to come first.
  ApplyAccessibility(engine());
  ShowAccessibility();
}

void SettingHandler::ColourSafeOnOff() {
  SaveStore& save = SaveStore::Of(engine());
  // An unsaved key is read with the same default as in ShowAccessibility, so the first press
  // changes what the caption shows.
  save.Save(keys::ColourSafe, !save.Load(keys::ColourSafe, keys::ColourSafeDefault));
  ApplyAccessibility(engine());
  ShowAccessibility();
}

void SettingHandler::ReducedMotionOnOff() {
  SaveStore& save = SaveStore::Of(engine());
  save.Save(keys::ReducedMotion, !save.Load(keys::ReducedMotion, keys::ReducedMotionDefault));
  ApplyAccessibility(engine());
  ShowAccessibility();
}

void SettingHandler::AutoAccelerateOnOff() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  // Stored as an integer in the preferences: any non-zero value counts as on, so both 1 and 5 turn
  // to 0, and 0 turns to 1.
  prefs.SetInt(keys::AutoAccelerate, prefs.GetInt(keys::AutoAccelerate, keys::AutoAccelerateDefault) != 0 ? 0 : 1);
  ShowAccessibility();
}

void SettingHandler::WindowSizeHandler() {
  DisplayMode& mode = DisplayMode::Of(engine());
  const auto& sizes = DisplayMode::kSizes;
  std::size_t next = 0;  // a size not on the list goes to the first
  // The place in the list is found from the window's present size, with no index kept. At 1600 x
  // 900 the match is entry 1 and next is 2; at 1920 x 1080 it is entry 2, and (2 + 1) % 3 gives 0.
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (sizes[i].first == mode.width() && sizes[i].second == mode.height()) next = (i + 1) % sizes.size();
  mode.Set(sizes[next].first, sizes[next].second, mode.fullscreen());
  ShowAccessibility();
}

void SettingHandler::FullScreenOnOff() {
  DisplayMode& mode = DisplayMode::Of(engine());
  mode.Set(mode.width(), mode.height(), !mode.fullscreen());
  ShowAccessibility();
}

// Reads each state afresh from where it is kept, so a handler only has to write its change before
// calling this. Its defaults must stay the same as the handlers'.
void SettingHandler::ShowAccessibility() {
  const SaveStore& save = SaveStore::Of(engine());
  const auto onOff = [](bool on) { return LocalizationManager::LocalizeWord("Power Menu", on ? "On" : "Off"); };
  // The size is clamped as in TextSizeHandler, because it indexes kTextSizeNames and the save may
  // hold any integer.
  if (Text* t = textSizeText.get())
    t->text = LocalizationManager::LocalizeWord(
        "Power Menu", kTextSizeNames[static_cast<std::size_t>(std::clamp(save.Load(keys::TextSize, keys::TextSizeDefault), 0, kTextSizeSteps - 1))]);
  if (Text* t = colourSafeText.get()) t->text = onOff(save.Load(keys::ColourSafe, keys::ColourSafeDefault));
  if (Text* t = reducedMotionText.get()) t->text = onOff(save.Load(keys::ReducedMotion, keys::ReducedMotionDefault));
  if (Text* t = autoAccelerateText.get())
    t->text = onOff(PrefsStore::Of(engine()).GetInt(keys::AutoAccelerate, keys::AutoAccelerateDefault) != 0);
  const DisplayMode& mode = DisplayMode::Of(engine());
  if (Text* t = windowSizeText.get()) t->text = std::to_string(mode.width()) + " x " + std::to_string(mode.height());
  if (Text* t = fullScreenText.get()) t->text = onOff(mode.fullscreen());
}

void SettingHandler::LogLocales() {
  const auto& names = LocaleNames();
  for (int i = 0; i < LocalizationManager::kLocaleCount; ++i)
    log().Info(std::to_string(i) + "  " + names[static_cast<std::size_t>(i)]);
}

}  // namespace game
