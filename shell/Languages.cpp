/*
 * Loads the selected language's file into a lookup and keeps the UI and the open scene in step
 * with the selection. Install registers the loader with LocalizationManager, which calls Load with
 * a language index. The constructor's listener answers each locale change by updating the UI's tag
 * and direction, then rewriting the shown texts. The destructor undoes these registrations.
 */
#include "shell/Languages.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLanguage.h"

namespace game {

namespace {
// A language file is a few tens of kilobytes; anything far larger is not one.
constexpr std::streamsize kMaxFileBytes = 4 << 20;

// The languages behind the loader now; another engine's Install takes their place.
const Languages*& Installed() {
  static const Languages* installed = nullptr;
  return installed;
}
}  // namespace

Languages& Languages::Install(platform::Engine& engine, std::string folder) {
  auto made = std::make_shared<Languages>(engine, std::move(folder));
  Languages* languages = made.get();
  engine.services().Set<Languages>(std::move(made));
  // The loader holds a plain pointer, so it must be cleared before the object goes; the destructor
  // does that.
  LocalizationManager::SetLoader([languages](int index) { return languages->Load(index); });
  Installed() = languages;
  return *languages;
}

Languages* Languages::Of(platform::Engine& engine) { return engine.services().Get<Languages>(); }

Languages::Languages(platform::Engine& engine, std::string folder)
    : engine_(engine), log_(engine.log()), folder_(std::move(folder)) {
  // The listener hears only later changes, so the language already selected is passed on here.
  TellTheUi(LocalizationManager::SelectedLocale());
  listener_ = LocalizationManager::LocaleChanged().AddListener([this](int index) {
    TellTheUi(index);
    RetranslateShownTexts();
  });
}

std::string Languages::TagOf(int index) {
  const std::string_view code = LocalizationManager::LocaleCode(index);
  return code == "zh" ? "zh-Hans" : std::string(code);
}

void Languages::TellTheUi(int index) {
  platform::UiLanguage& ui = platform::UiLanguage::Of(engine_);
  ui.tag = TagOf(index);
  ui.rightToLeft = LocalizationManager::RightToLeft(index);
}

void Languages::RetranslateShownTexts() {
  const platform::Scene* scene = engine_.activeScene();
  if (!scene) return;
  // A text for which Retranslated returns nothing is left as it is.
  for (const auto& object : scene->objects())
    for (platform::Text* text : object->GetComponents<platform::Text>())
      if (std::optional<std::string> now = LocalizationManager::Retranslated(text->text)) text->text = std::move(*now);
}

Languages::~Languages() {
  LocalizationManager::LocaleChanged().RemoveListener(listener_);
  // If a newer Install has taken over, the loader and lookup belong to it and must stay.
  if (Installed() != this) return;
  Installed() = nullptr;
  LocalizationManager::SetLoader({});
  LocalizationManager::SetLookup({});
}

std::string Languages::FileOf(int index) const {
  return folder_ + "/" + std::string(LocalizationManager::LocaleCode(index)) + ".txt";
}

LocalizationManager::Lookup Languages::Load(int index) const {
  // An empty lookup is returned without a warning for English and for an index that has no code.
  if (index == LocalizationManager::kEnglish || LocalizationManager::LocaleCode(index).empty()) return {};
  const std::string path = FileOf(index);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log_.Warn("The language file " + path + " cannot be read; its texts show in English");
    return {};
  }
  // One byte beyond the limit is requested, so a file of exactly 4,194,304 bytes is accepted while
  // a longer one fills the extra byte and is refused.
  std::string text(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
  in.read(text.data(), kMaxFileBytes + 1);
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (static_cast<std::streamsize>(text.size()) > kMaxFileBytes) {
    log_.Warn("The language file " + path + " is larger than 4 MB and is not read; its texts show in English");
    return {};
  }
  std::vector<std::string> warnings;
  auto tables = std::make_shared<const StringTables>(StringTables::Parse(text, path, warnings));
  for (const std::string& w : warnings) log_.Warn("Language file " + w);
  // The lookup shares ownership of the tables, so they live as long as any copy of it.
  return [tables](std::string_view table, std::string_view key) -> std::optional<std::string> {
    if (const std::string* found = tables->Find(table, key)) return *found;
    return std::nullopt;
  };
}

}  // namespace game
