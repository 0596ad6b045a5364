/*
 * Builds the whole settings canvas in code: the main panel with its rows, and the More, Controls
 * and Credits pages beside it under one safe area. Each builder creates its widgets, stores in the
 * SettingHandler those it has to work on, and adds listeners that pass clicks and slider moves
 * back to it. Key bindings go to a KeyRebinding component on the Controls page instead. Listeners
 * reach either component through a Ref that they test first, so an event that finds none does
 * nothing more. The pages and the canvas itself are left inactive, for others to show.
 */
#include "content/SettingsScreen.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "content/LookParts.h"
#include "content/MenuKit.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/SafeAreaScaler.h"
#include "platform/ui/Slider.h"
#include "progression/SoundManager.h"
#include "shell/KeyRebinding.h"
#include "shell/SettingHandler.h"

using namespace platform;

namespace content {

using look::Rgb;
using namespace menu;

namespace {

// Canvas units (1280 x 720 reference).
const Vector2 kPanelSize{1000.0f, 640.0f};   // six rows and two rows of buttons with air between
// Rows hang from the panel's top edge with y growing upward, so they have negative positions. The
// main page uses five rows, centred at -110, -180, -250, -320 and -390, and the More page a sixth
// at -460. The link buttons at -490 belong to the main page alone, so a sixth row there would run
// into them.
constexpr float kRowTop = -110.0f;           // the first row's centre, under the title
constexpr float kRowStep = 70.0f;            // 56-high controls with 14 between
constexpr float kLabelX = 60.0f;             // the row captions' left edge, from the panel's
const Vector2 kLabelSize{300.0f, 50.0f};
constexpr float kControlX = 380.0f;          // the controls' left edge
const Vector2 kLanguageSize{360.0f, 56.0f};
const Vector2 kSliderSize{440.0f, 28.0f};
const Vector2 kSpeakerSize{40.0f, 40.0f};
const Vector2 kQualitySize{170.0f, 56.0f};
const Vector2 kSwitchSize{140.0f, 56.0f};
// Half the handle is 25, so its outer edge reaches 43 + 25 = 68 of the switch's 70. A wider handle
// or a narrower switch needs a smaller shift.
const Vector2 kHandleSize{50.0f, 46.0f};      // 43 each side of the centre keeps it inside the switch
const Vector2 kLinkSize{176.0f, 56.0f};
constexpr float kLinkStep = 188.0f;          // five links across, 12 between
const Vector2 kBackSize{220.0f, 56.0f};

const Vector4 kSwitchOn = Rgb(0.18f, 0.66f, 0.30f);
const Vector4 kSwitchOff = Rgb(0.35f, 0.36f, 0.42f);
const Vector4 kSpeaker = Rgb(0.98f, 0.84f, 0.35f);
const Vector4 kSpeakerMuted = Rgb(0.40f, 0.40f, 0.45f);

// Each language's badge: three stripes of its flag's colours (listed top to bottom) beside its own
// name for itself.
struct Badge {
  // Becomes part of the badge's element names, so it must be unique in the table.
  const char* code;
  const char* name;
  std::array<Vector4, 3> stripes;
};
// LanguageRow adds the badges to the handler's flags in this order, so an index there is an index
// here. Keep the size equal to the number of entries: spare ones would hold null pointers, which
// the name building cannot take.
const std::array<Badge, 15> kBadges = {{
    {"ar", "العربية", {Rgb(0.0f, 0.45f, 0.25f), Rgb(0.95f, 0.95f, 0.95f), Rgb(0.1f, 0.1f, 0.1f)}},
    {"zh", "中文", {Rgb(0.85f, 0.12f, 0.10f), Rgb(0.85f, 0.12f, 0.10f), Rgb(0.98f, 0.80f, 0.10f)}},
    {"nl", "Nederlands", {Rgb(0.68f, 0.11f, 0.16f), Rgb(0.95f, 0.95f, 0.95f), Rgb(0.13f, 0.28f, 0.55f)}},
    {"en", "English", {Rgb(0.0f, 0.14f, 0.41f), Rgb(0.95f, 0.95f, 0.95f), Rgb(0.78f, 0.06f, 0.18f)}},
    {"fr", "Français", {Rgb(0.0f, 0.14f, 0.58f), Rgb(0.95f, 0.95f, 0.95f), Rgb(0.93f, 0.16f, 0.22f)}},
    {"de", "Deutsch", {Rgb(0.1f, 0.1f, 0.1f), Rgb(0.87f, 0.0f, 0.0f), Rgb(1.0f, 0.81f, 0.0f)}},
    {"hi", "हिन्दी", {Rgb(1.0f, 0.6f, 0.2f), Rgb(0.95f, 0.95f, 0.95f), Rgb(0.07f, 0.53f, 0.03f)}},
    {"id", "Bahasa Indonesia", {Rgb(0.8f, 0.0f, 0.0f), Rgb(0.95f, 0.95f, 0.95f), Rgb(0.95f, 0.95f, 0.95f)}},
    {"it", "Italiano", {Rgb(0.0f, 0.57f, 0.27f), Rgb(0.95f, 0.95f, 0.95f), Rgb(0.81f, 0.17f, 0.22f)}},
    {"ja", "日本語", {Rgb(0.95f, 0.95f, 0.95f), Rgb(0.74f, 0.0f, 0.18f), Rgb(0.95f, 0.95f, 0.95f)}},
    {"ko", "한국어", {Rgb(0.95f, 0.95f, 0.95f), Rgb(0.80f, 0.18f, 0.20f), Rgb(0.0f, 0.28f, 0.63f)}},
    {"pt", "Português", {Rgb(0.0f, 0.4f, 0.0f), Rgb(1.0f, 0.0f, 0.0f), Rgb(1.0f, 0.0f, 0.0f)}},
    {"ru", "Русский", {Rgb(0.95f, 0.95f, 0.95f), Rgb(0.0f, 0.22f, 0.65f), Rgb(0.84f, 0.17f, 0.12f)}},
    {"es", "Español", {Rgb(0.67f, 0.08f, 0.11f), Rgb(0.95f, 0.75f, 0.0f), Rgb(0.67f, 0.08f, 0.11f)}},
    {"tr", "Türkçe", {Rgb(0.89f, 0.04f, 0.09f), Rgb(0.89f, 0.04f, 0.09f), Rgb(0.89f, 0.04f, 0.09f)}},
}};

// A button of the screen that clicks and calls `action` on the handler.
Button* HandlerButton(Scene& s, game::SettingHandler* h, const std::string& name, Transform* parent, Vector2 position,
                      Vector2 size, const std::string& caption, const Vector4& colour, void (game::SettingHandler::*action)(),
                      float fontSize = 24.0f) {
  // The anchor is the parent's top-left corner, so callers give x to the right and a negative y
  // downward, both for the button's centre.
  Button* b = MakeButton(s, name, parent, Vector2(0.0f, 1.0f), position, size, caption, colour, fontSize);
  Ref<game::SettingHandler> ref(h);
  // The method is bound as a pointer to member, which lets one listener serve every button made
  // here. The click sounds even when the Ref gives no handler.
  b->onClick.AddListener([ref, action] {
    game::SoundManager::Click();
    if (game::SettingHandler* t = ref.get()) (t->*action)();
  });
  return b;
}

// A row's caption, at the panel's left, `y` below its top.
void RowLabel(Scene& s, const std::string& name, Transform* panel, float y, const std::string& text) {
  // Anchored at the panel's top left with the pivot at the middle of the label's left side:
  // kLabelX is where the text starts, and y is the row's centre, the same y the row's controls
  // take.
  Label(Element(s, name, panel, Vector2(0.0f, 1.0f), Vector2(0.0f, 0.5f), Vector2(kLabelX, y), kLabelSize), text, 28.0f,
        TextAnchor::MiddleLeft, kTitle);
}

// The language button with every language's badge in it.
void LanguageRow(Scene& s, game::SettingHandler* h, Transform* panel, float y) {
  RowLabel(s, "Settings_Language_Label", panel, y, Word("Language"));
  // Buttons are placed by their centre, so half the width is added to put the left edge on
  // kControlX: 380 + 180 = 560.
  Button* b = HandlerButton(s, h, "Settings_Language", panel, Vector2(kControlX + 0.5f * kLanguageSize.x, y), kLanguageSize, "",
                            kBlue, &game::SettingHandler::ChangeLanguagae);
  // MakeButton's caption stays empty: the badge says it.
  Transform* bt = &b->transform();
  // BuildSettingsScreen also takes this object as the screen's first selection, so this row must
  // be built before that is read.
  h->flagRenderer = &b->gameObject();
  for (const Badge& badge : kBadges) {
    // All the badges fill the same button, one on top of another, so no more than one should be
    // active at a time.
    GameObject* flag = Fill(s, std::string("Settings_Flag_") + badge.code, bt, 4.0f);
    Transform* ft = &flag->transform();
    for (int k = 0; k < 3; ++k) {
      // Stripe 0 runs from 2/3 to 1 of the height, stripe 1 from 1/3 to 2/3 and stripe 2 from 0 to
      // 1/3.
      const float from = 1.0f - static_cast<float>(k + 1) / 3.0f;  // the first stripe on top (y grows upward)
      Box(Inset(s, std::string("Settings_Flag_Stripe") + std::to_string(k) + "_" + badge.code, ft, Vector2(0.0f, from),
                Vector2(0.18f, from + 1.0f / 3.0f)),
          badge.stripes[static_cast<std::size_t>(k)], false);
    }
    Label(Inset(s, std::string("Settings_Flag_Name_") + badge.code, ft, Vector2(0.2f, 0.0f), Vector2(1.0f, 1.0f)), badge.name, 26.0f,
          TextAnchor::MiddleCenter);
    // Every badge starts hidden, so the button is blank until one of the handler's flags is made
    // active.
    flag->SetActive(false);
    h->flags.emplace_back(flag);
  }
}

// A volume row: the speaker and the slider; returns the slider.
Slider* VolumeRow(Scene& s, const std::string& name, Transform* panel, float y, const std::string& caption, Ref<Image>& speaker) {
  // `name` is the stem of the row's element names: the slider has it as it is, the caption and the
  // speaker with a suffix. The slider is returned without a listener; the caller adds one.
  RowLabel(s, name + "_Label", panel, y, caption);
  GameObject* icon = Element(s, name + "_Speaker", panel, Vector2(0.0f, 1.0f), Vector2(0.0f, 0.5f), Vector2(kControlX, y), kSpeakerSize);
  // Written straight into the handler's own field, musicImage or sfxImage, which the caller passes
  // by reference.
  speaker = Box(icon, kSpeaker, false);
  // The speaker covers 380 to 420, so the slider starts 20 further on at 440 and ends at 880,
  // inside the 1000-wide panel.
  GameObject* o = Element(s, name, panel, Vector2(0.0f, 1.0f), Vector2(0.0f, 0.5f), Vector2(kControlX + 60.0f, y), kSliderSize);
  auto* slider = o->AddComponent<Slider>();
  // The slider works in the handler's decibel range, so the value its listener gets is a level in
  // dB, not a fraction from 0 to 1.
  slider->SetMinValue(game::SettingHandler::kMinDb);
  slider->SetMaxValue(game::SettingHandler::kMaxDb);
  // A starting position only, set without telling listeners, so that building the row does not
  // count as the player changing the volume.
  slider->SetValueWithoutNotify(0.0f);
  return slider;
}

// Three buttons side by side, High, Medium and Low, centred at 465, 647 and 829: each is 170 wide
// with 12 between. The last one ends at 914.
void QualityRow(Scene& s, game::SettingHandler* h, Transform* panel, float y) {
  RowLabel(s, "Settings_Quality_Label", panel, y, Word("Graphics"));
  const char* captions[] = {"High", "Medium", "Low"};
  for (int i = 0; i < 3; ++i) {
    const std::string id = std::to_string(i + 1);
    const float x = kControlX + 0.5f * kQualitySize.x + (kQualitySize.x + 12.0f) * static_cast<float>(i);
    Button* b = MakeButton(s, "Settings_Quality_" + id, panel, Vector2(0.0f, 1.0f), Vector2(x, y), kQualitySize, Word(captions[i]),
                           kBlue, 24.0f);
    // The chosen level's mark: a gold bar along the button's foot.
    GameObject* mark = Element(s, "Settings_Quality_Mark_" + id, &b->transform(), Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                               Vector2(0.0f, 3.0f), Vector2(kQualitySize.x - 20.0f, 6.0f));
    Box(mark, kTitle, false);
    mark->SetActive(false);
    // Marks are stored from 0 while levels count from 1: the "Medium" button has its mark at index
    // 1 and sends level 2. The element names use the level's number.
    h->qualityHandle[static_cast<std::size_t>(i)] = mark;
    Ref<game::SettingHandler> ref(h);
    b->onClick.AddListener([ref, level = i + 1] {
      game::SoundManager::Click();
      if (game::SettingHandler* t = ref.get()) t->QualityHandler(level);
    });
  }
}

// The switch is drawn in its on state, with the on colour and the handle moved by +kHandleShift.
// An off setting therefore has to be applied to it afterwards.
void NotificationRow(Scene& s, game::SettingHandler* h, Transform* panel, float y) {
  RowLabel(s, "Settings_Notification_Label", panel, y, Word("Notifications"));
  Button* b = HandlerButton(s, h, "Settings_Notification", panel, Vector2(kControlX + 0.5f * kSwitchSize.x, y), kSwitchSize, "",
                            kSwitchOn, &game::SettingHandler::NotificationOnOff);
  GameObject* handle = Element(s, "Settings_Notification_Handle", &b->transform(), Vector2(0.5f), Vector2(0.5f),
                               Vector2(game::SettingHandler::kHandleShift, 0.0f), kHandleSize);
  h->notificationToggleBackground = b->gameObject().GetComponent<Image>();
  h->notificationToggleHandle = Box(handle, Vector4(1.0f), false);
  // Both pairs list the on colour first and the off colour second; they must keep the same order.
  h->toggleBackgrounds = {kSwitchOn, kSwitchOff};
  h->toggleHandle = {Vector4(1.0f), Rgb(0.75f, 0.76f, 0.80f)};
}

void LinkRow(Scene& s, game::SettingHandler* h, Transform* panel) {
  struct Link {
    const char* name;
    const char* caption;
    // Pointers to members let the loop below give each link its own method without five separate
    // listeners.
    void (game::SettingHandler::*action)();
  };
  const Link links[] = {
      {"Settings_RateUs", "Rate Us", &game::SettingHandler::RateUs},
      {"Settings_Privacy", "Privacy Policy", &game::SettingHandler::PrivacyPolicy},
      {"Settings_Support", "Support", &game::SettingHandler::Support},
      {"Settings_Share", "Share", &game::SettingHandler::ShareGame},
      {"Settings_Credits", "Credits", &game::SettingHandler::Credits},
  };
  // Centres the row: 0.5 * (1000 - 4 * 188) = 124 for the first button's centre and 876 for the
  // last, so the buttons span 36 to 964. The 4 is the number of steps between five links, and
  // changes with the table.
  const float left = 0.5f * (kPanelSize.x - 4.0f * kLinkStep);
  float x = left;
  for (const Link& l : links) {
    // The anchor is the panel's top, so a height of 150 above its foot is written as -640 + 150 =
    // -490.
    HandlerButton(s, h, l.name, panel, Vector2(x, -kPanelSize.y + 150.0f), kLinkSize, Word(l.caption), kBlue, l.action, 22.0f);
    x += kLinkStep;
  }
}

// The second page, over the panel: the four accessibility rows and the window's two of a caption and a button that shows the
// choice and moves it on.
GameObject* MorePanel(Scene& s, game::SettingHandler* h, Transform* root) {
  GameObject* panel = Panel(s, "Settings_MorePanel", root, Vector2(0.5f), Vector2(0.0f), kPanelSize, 4.0f);
  Transform* pt = &panel->transform();
  Label(Element(s, "Settings_More_Title", pt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(kPanelSize.x - 40.0f, 60.0f)),
        Word("More Settings"), 48.0f, TextAnchor::MiddleCenter, kTitle);
  struct Row {
    const char* name;
    const char* caption;
    void (game::SettingHandler::*action)();
    // The handler's field that receives the Text of this row's button, so one loop can fill a
    // different field for each row.
    Ref<Text> game::SettingHandler::*state;
  };
  const Row rows[] = {
      {"Settings_TextSize", "Text Size", &game::SettingHandler::TextSizeHandler, &game::SettingHandler::textSizeText},
      {"Settings_ColourSafe", "Colour-Safe Colours", &game::SettingHandler::ColourSafeOnOff, &game::SettingHandler::colourSafeText},
      {"Settings_ReducedMotion", "Reduced Motion", &game::SettingHandler::ReducedMotionOnOff, &game::SettingHandler::reducedMotionText},
      {"Settings_AutoAccelerate", "Auto-Accelerate", &game::SettingHandler::AutoAccelerateOnOff,
       &game::SettingHandler::autoAccelerateText},
      {"Settings_WindowSize", "Window Size", &game::SettingHandler::WindowSizeHandler, &game::SettingHandler::windowSizeText},
      {"Settings_FullScreen", "Full Screen", &game::SettingHandler::FullScreenOnOff, &game::SettingHandler::fullScreenText},
  };
  float y = kRowTop;
  for (const Row& r : rows) {
    RowLabel(s, std::string(r.name) + "_Label", pt, y, Word(r.caption));
    Button* b = HandlerButton(s, h, r.name, pt, Vector2(kControlX + 0.5f * kLanguageSize.x, y), kLanguageSize, "", kBlue, r.action);
    // The button is made with an empty caption; the handler gets the Text itself, through which
    // the current choice can be written.
    h->*r.state = Caption(b);
    // Only the first row finds the field empty, so the top button becomes the page's first
    // selection. This counts on a handler that has not been filled before.
    if (!h->moreFirstSelected) h->moreFirstSelected = &b->gameObject();
    y -= kRowStep;
  }
  Button* close = MakeButton(s, "Settings_More_Back", pt, Vector2(0.5f, 0.0f), Vector2(0.0f, 50.0f), kBackSize, Word("Back"), kRed, 26.0f);
  Ref<game::SettingHandler> ref(h);
  // Back calls the same ShowMore as the button that opens this page, so that method has to both
  // show and hide it.
  close->onClick.AddListener([ref] {
    game::SoundManager::Click();
    if (game::SettingHandler* t = ref.get()) t->ShowMore();
  });
  panel->SetActive(false);
  return panel;
}

// The controls page: player 1's keyboard keys on the left, the pad's buttons on the right, each
// row a caption and a button showing its binding (a press waits for the new one), the prompt
// while one is awaited, Reset, Back, and the question a key bound elsewhere asks.
GameObject* ControlsPanel(Scene& s, game::SettingHandler* h, Transform* root) {
  GameObject* panel = Panel(s, "Settings_ControlsPanel", root, Vector2(0.5f), Vector2(0.0f), kPanelSize, 4.0f);
  Transform* pt = &panel->transform();
  // The component sits on the page's own object, so it is active only while the page is.
  auto* rebinding = panel->AddComponent<game::KeyRebinding>();
  Label(Element(s, "Settings_Controls_Title", pt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(kPanelSize.x - 40.0f, 60.0f)),
        Word("Controls"), 48.0f, TextAnchor::MiddleCenter, kTitle);
  constexpr float kColumn[] = {60.0f, 540.0f};  // each column's left edge
  for (int c = 0; c < 2; ++c)
    Label(Element(s, std::string("Settings_Controls_Column") + std::to_string(c), pt, Vector2(0.0f, 1.0f), Vector2(0.0f, 0.5f),
                  Vector2(kColumn[c], -100.0f), Vector2(400.0f, 40.0f)),
          Word(c == 0 ? "Keyboard" : "Pad"), 28.0f, TextAnchor::MiddleLeft, kTitle);
  // The buttons below capture this Ref and not the settings handler: rebinding goes to
  // KeyRebinding, and only Back goes through the handler.
  Ref<game::KeyRebinding> ref(rebinding);
  // Each column counts its own rows, so the choices may come in any order of device and neither
  // column gets gaps.
  int row[2] = {0, 0};
  for (int i = 0; i < game::KeyRebinding::kChoiceCount; ++i) {
    const game::KeyRebinding::Choice& choice = game::KeyRebinding::Choices()[static_cast<std::size_t>(i)];
    // Compared as text; comparing the two char pointers would not be reliable. Any device other
    // than "Pad" goes to the left column.
    const int c = std::string_view(choice.device) == "Pad" ? 1 : 0;
    // Rows start at -160 and go down by 64. The fifth is centred at -416 and ends at -442, above
    // the prompt, whose top is at -488.
    const float y = -160.0f - 64.0f * static_cast<float>(row[c]++);
    const std::string name = std::string("Settings_Bind_") + choice.device + "_" + choice.action;
    Label(Element(s, name + "_Label", pt, Vector2(0.0f, 1.0f), Vector2(0.0f, 0.5f), Vector2(kColumn[c], y), Vector2(200.0f, 50.0f)),
          Word(game::KeyRebinding::ActionLabel(choice.action)), 24.0f, TextAnchor::MiddleLeft);
    // The caption takes 200 from the column's edge and the button runs from 210 to 410, so the
    // right column ends at 540 + 410 = 950.
    Button* b = MakeButton(s, name, pt, Vector2(0.0f, 1.0f), Vector2(kColumn[c] + 310.0f, y), Vector2(200.0f, 52.0f), "", kBlue, 22.0f);
    // The same index i names the choice, its text and the argument of Capture, so bindingTexts
    // must stay in the order of Choices().
    rebinding->bindingTexts[static_cast<std::size_t>(i)] = Caption(b);
    if (!h->controlsFirstSelected) h->controlsFirstSelected = &b->gameObject();
    b->onClick.AddListener([ref, i] {
      game::SoundManager::Click();
      if (game::KeyRebinding* r = ref.get()) r->Capture(i);
    });
  }
  // Empty until the rebinding component writes to it, so the page opens without a prompt.
  rebinding->promptText = Label(Element(s, "Settings_Controls_Prompt", pt, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.5f),
                                        Vector2(0.0f, 130.0f), Vector2(kPanelSize.x - 80.0f, 44.0f)),
                                "", 26.0f, TextAnchor::MiddleCenter, kTitle);
  Button* reset = MakeButton(s, "Settings_Controls_Reset", pt, Vector2(0.5f, 0.0f), Vector2(-130.0f, 50.0f), kBackSize, Word("Reset"), kBlue, 26.0f);
  reset->onClick.AddListener([ref] {
    game::SoundManager::Click();
    if (game::KeyRebinding* r = ref.get()) r->Reset();
  });
  // HandlerButton measures from the top left, while Reset is measured from the middle of the foot.
  // Back at (630, -590) is thus level with Reset, which is centred at 370: each lies 130 from the
  // panel's middle.
  HandlerButton(s, h, "Settings_Controls_Back", pt, Vector2(0.5f * kPanelSize.x + 130.0f, -kPanelSize.y + 50.0f), kBackSize, Word("Back"),
                kRed, &game::SettingHandler::ShowControls, 26.0f);

  // The question, over the page.
  GameObject* ask = Panel(s, "Settings_Controls_Ask", pt, Vector2(0.5f), Vector2(0.0f), Vector2(700.0f, 240.0f), 4.0f);
  Transform* at = &ask->transform();
  rebinding->askText = Label(Element(s, "Settings_Controls_AskText", at, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -30.0f),
                                     Vector2(660.0f, 80.0f)),
                             "", 28.0f, TextAnchor::MiddleCenter);
  // The first pass makes No on the left, the second Yes on the right.
  for (int yes = 0; yes < 2; ++yes) {
    Button* b = MakeButton(s, yes ? "Settings_Controls_Yes" : "Settings_Controls_No", at, Vector2(0.5f, 0.0f),
                           Vector2(yes ? 130.0f : -130.0f, 60.0f), Vector2(200.0f, 64.0f), Word(yes ? "Yes" : "No"), yes ? kGo : kBlue, 28.0f);
    b->onClick.AddListener([ref, yes] {
      game::SoundManager::Click();
      if (game::KeyRebinding* r = ref.get()) r->AnswerSwap(yes == 1);
    });
  }
  // The question stays hidden inside the page; the component gets the panel as well as its text,
  // so it can show the one after filling the other.
  rebinding->askPanel = ask;
  ask->SetActive(false);
  panel->SetActive(false);
  return panel;
}

// A smaller panel of 620 x 300 with fixed text. The Credits link and the Close button call the
// same method, so Credits has to both open and close it.
GameObject* CreditsPanel(Scene& s, game::SettingHandler* h, Transform* root) {
  GameObject* panel = Panel(s, "Settings_CreditsPanel", root, Vector2(0.5f), Vector2(0.0f), Vector2(620.0f, 300.0f), 4.0f);
  Transform* pt = &panel->transform();
  Label(Element(s, "Settings_Credits_Title", pt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -24.0f), Vector2(560.0f, 56.0f)),
        Word("Credits"), 40.0f, TextAnchor::MiddleCenter, kTitle);
  Label(Element(s, "Settings_Credits_Text", pt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -96.0f), Vector2(560.0f, 90.0f)),
        Sentence("Made by the Toy Race team.\nThank you for playing!"), 26.0f, TextAnchor::MiddleCenter);
  Button* close = MakeButton(s, "Settings_Credits_Close", pt, Vector2(0.5f, 0.0f), Vector2(0.0f, 50.0f), Vector2(200.0f, 56.0f),
                             Word("Close"), kBlue, 24.0f);
  Ref<game::SettingHandler> ref(h);
  close->onClick.AddListener([ref] {
    game::SoundManager::Click();
    if (game::SettingHandler* t = ref.get()) t->Credits();
  });
  panel->SetActive(false);
  return panel;
}

}  // namespace

// Builds the screen once and returns its handler, with the canvas inactive: the caller has to
// activate it. `back` runs when the main panel's Back is pressed and may be empty; nothing here
// hides the screen at that point, so that is left to the callback.
game::SettingHandler* BuildSettingsScreen(Scene& s, int sortingOrder, std::function<void()> back) {
  GameObject* root = Screen(s, "Canvas_Settings", sortingOrder);
  root->AddComponent<SafeAreaScaler>();
  auto* h = root->AddComponent<game::SettingHandler>();
  GameObject* safe = Fill(s, "Settings_SafeArea", &root->transform());
  safe->AddComponent<SafeArea>();
  Transform* st = &safe->transform();
  // Made before the panel, so that it lies behind it. As a child of the safe area it covers that
  // area, not the whole canvas.
  Box(Fill(s, "Settings_Scrim", st), kScrim);
  GameObject* panel = Panel(s, "Settings_Panel", st, Vector2(0.5f), Vector2(0.0f), kPanelSize, 4.0f);
  Transform* pt = &panel->transform();
  Label(Element(s, "Settings_Title", pt, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(kPanelSize.x - 40.0f, 60.0f)),
        Word("Settings"), 48.0f, TextAnchor::MiddleCenter, kTitle);

  // One y runs down the page, lowered by a step between rows, so a row added in the middle moves
  // those after it.
  float y = kRowTop;
  LanguageRow(s, h, pt, y);
  Ref<game::SettingHandler> ref(h);
  y -= kRowStep;
  Slider* music = VolumeRow(s, "Settings_Music", pt, y, Word("Music"), h->musicImage);
  // Added after VolumeRow has set the starting value, so MusicHandler hears only later changes.
  // Sliders make no click sound, unlike the buttons.
  music->onValueChanged.AddListener([ref](float v) {
    if (game::SettingHandler* t = ref.get()) t->MusicHandler(v);
  });
  h->musicSlider = music;
  y -= kRowStep;
  Slider* sfx = VolumeRow(s, "Settings_SFX", pt, y, Word("Sound"), h->sfxImage);
  sfx->onValueChanged.AddListener([ref](float v) {
    if (game::SettingHandler* t = ref.get()) t->SFXHandler(v);
  });
  h->sfxSlider = sfx;
  // Both speakers get the same pair of colours, the normal one first and the muted one second.
  h->musicSpr = h->sfxSpr = {kSpeaker, kSpeakerMuted};
  y -= kRowStep;
  QualityRow(s, h, pt, y);
  y -= kRowStep;
  NotificationRow(s, h, pt, y);
  LinkRow(s, h, pt);

  // The foot's three buttons are centred at 250, 500 and 750, each 220 wide with 30 between.
  // Controls and More are measured from the top left and Back from the middle of the foot, but all
  // three are at the same height.
  HandlerButton(s, h, "Settings_Controls", pt, Vector2(0.5f * kPanelSize.x - 250.0f, -kPanelSize.y + 50.0f), kBackSize,
                Word("Controls"), kBlue, &game::SettingHandler::ShowControls);
  HandlerButton(s, h, "Settings_More", pt, Vector2(0.5f * kPanelSize.x, -kPanelSize.y + 50.0f), kBackSize,
                Word("More Settings"), kBlue, &game::SettingHandler::ShowMore);
  Button* close = MakeButton(s, "Settings_Back", pt, Vector2(0.5f, 0.0f), Vector2(250.0f, 50.0f), kBackSize, Word("Back"), kRed, 26.0f);
  // The listener keeps its own copy of the callback. The test matters because calling an empty
  // std::function throws.
  close->onClick.AddListener([back] {
    game::SoundManager::Click();
    if (back) back();
  });
  // The language button, stored by LanguageRow above; taken any earlier it would still be empty.
  h->firstSelected = h->flagRenderer;
  h->settingsPanel = panel;
  // The three pages are siblings of the main panel, not children, so hiding settingsPanel does not
  // hide them.
  h->morePanel = MorePanel(s, h, st);
  h->controlsPanel = ControlsPanel(s, h, st);
  h->creditsPanel = CreditsPanel(s, h, st);
  // Comes last, when every row and page is in place and the handler's fields are filled.
  root->SetActive(false);
  return h;
}

}  // namespace content
