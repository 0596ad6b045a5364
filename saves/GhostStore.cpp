/*
 * Keeps ghost bytes per scene, with the folder string choosing where: an empty one means the map
 * in memory, any other means files. Load and Save both begin with the scene-name check, so PathOf
 * only sees names that passed it. The size limit is tested on both sides for files, while the map
 * relies on Save's test alone.
 */
#include "saves/GhostStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

using namespace platform;

namespace game {

GhostStore::GhostStore(std::string folder, Log& log) : folder_(std::move(folder)), log_(&log) {}

GhostStore& GhostStore::Of(Engine& engine) {
  if (GhostStore* g = engine.services().Get<GhostStore>()) return *g;
  auto store = std::make_shared<GhostStore>(std::string(), engine.log());
  // Taken before the move below, which leaves `store` empty.
  GhostStore& ref = *store;
  Register(engine, std::move(store));
  return ref;
}

void GhostStore::Register(Engine& engine, std::shared_ptr<GhostStore> store) {
  engine.services().Set<GhostStore>(std::move(store));
}

// Compares character ranges directly, so the answer does not depend on the C locale. Dots and
// slashes fail, so "../x" is refused; 64 characters pass, 65 do not.
bool GhostStore::IsSafeSceneName(const std::string& scene) {
  if (scene.empty() || scene.size() > 64) return false;
  for (char c : scene)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::string GhostStore::PathOf(const std::string& scene) const {
  return (std::filesystem::path(folder_) / (scene + ".ghost")).string();
}

std::optional<std::string> GhostStore::Load(const std::string& scene) const {
  if (!IsSafeSceneName(scene)) {
    log_->Warn("Ghost: scene name \"" + scene + "\" is not a file name; no ghost is read");
    return std::nullopt;
  }
  if (folder_.empty()) {
    auto it = memory_.find(scene);
    if (it == memory_.end()) return std::nullopt;
    return it->second;
  }
  const std::string path = PathOf(scene);
  std::error_code ec;
  // A ghost that was never saved is an ordinary case, so this return logs nothing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxGhostBytes) {
    log_->Warn("Ghost: \"" + path + "\" is " + (ec ? "unreadable" : "too large") + "; it is ignored");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A file shorter than its measured size fails here; an empty file reads successfully and gives
  // an empty string, not nullopt.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    log_->Warn("Ghost: \"" + path + "\" could not be read; it is ignored");
    return std::nullopt;
  }
  return bytes;
}

bool GhostStore::Save(const std::string& scene, const std::string& bytes) {
  if (!IsSafeSceneName(scene) || bytes.size() > kMaxGhostBytes) {
    log_->Warn("Ghost: the ghost of \"" + scene + "\" is not saved (bad scene name or too large)");
    return false;
  }
  if (folder_.empty()) {
    memory_[scene] = bytes;
    return true;
  }
  std::error_code ec;
  // The error is not tested here: without the folder the temporary file cannot be opened, and the
  // stream check below reports it.
  std::filesystem::create_directories(folder_, ec);
  const std::string path = PathOf(scene);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out so that a write error shows in the check below, before the old
    // ghost is replaced.
    out.flush();
    if (!out) {
      log_->Warn("Ghost: \"" + temp + "\" could not be written; the saved ghost is kept");
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    log_->Warn("Ghost: \"" + path + "\" could not be replaced (" + ec.message() + "); the saved ghost is kept");
    // Reuses `ec`, so the rename's message has to be logged first.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace game
