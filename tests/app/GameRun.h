#pragma once
// Runs the game's executable from a test: a fresh folder per use, both output streams captured,
// the exit status, and the JSON event lines parsed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_app {

struct GameResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A fresh, empty folder named after `name` under $TOYRACE_TEST_TMP (or /tmp).
inline std::string GameFolder(const std::string& name) {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  const std::filesystem::path p =
      std::filesystem::path(base && *base ? base : "/tmp") / ("game-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Runs a shell command line, capturing both streams in `dir`.
inline GameResult RunCommand(const std::string& command, const std::string& dir) {
  const std::string out = dir + "/out.txt", err = dir + "/err.txt";
  const std::string cmd = "{ " + command + "; } >" + out + " 2>" + err;
  GameResult r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}

// The game's executable in the build tree.
inline std::string GamePath() { return std::string(TOYRACE_BINARY_DIR) + "/app/toyrace"; }

// Runs the game with `args` (a shell-quoted string), capturing both streams in `dir`; `prefix`
// goes before the game's path on the command line (a wrapper such as "xvfb-run -a", or
// "env NAME=value").
inline GameResult RunGameUnder(const std::string& prefix, const std::string& args, const std::string& dir) {
  return RunCommand(prefix + (prefix.empty() ? "" : " ") + GamePath() + " " + args, dir);
}
inline GameResult RunGame(const std::string& args, const std::string& dir) { return RunGameUnder("", args, dir); }
inline GameResult RunGame(const std::string& args) { return RunGame(args, GameFolder("run")); }

// One JSON object per non-empty line.
inline std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

}  // namespace testing_app
