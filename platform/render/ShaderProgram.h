#pragma once
// ShaderProgram: a linked vertex and fragment shader pair.
//
// Shaders are GLSL 330 core, compiled when the renderer starts. A shader that does not compile
// or link gives one message naming the program and the stage, followed by the driver's log and
// the offending source lines with their numbers, so a typo reads like a compiler error rather
// than a black screen. Uniform locations are looked up once and cached by name.
// Needs a current GL context to build, use and destroy; move-only.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Created.h"

namespace platform {

class ShaderProgram {
 public:
  static Created<ShaderProgram> Build(std::string_view name, std::string_view vertexSource,
                                      std::string_view fragmentSource);
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  unsigned id() const { return id_; }
  const std::string& name() const { return name_; }
  // The location of a uniform, -1 when the program has none by that name (or the compiler
  // removed it as unused). Setting location -1 is a harmless no-op in GL.
  int Uniform(const char* uniformName) const;

 private:
  ShaderProgram() = default;
  unsigned id_ = 0;
  std::string name_;
  mutable std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
