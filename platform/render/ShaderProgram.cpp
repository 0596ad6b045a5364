/*
 * Compiles two GLSL stages, links them and hands back an object that owns the GL program. Build
 * stops at the first failure, deletes the GL objects made so far and returns a message; for a
 * compile error, that message quotes the source lines found by parsing the driver's log. Uniform
 * fills a name-to-location cache that moves along with the program id, since locations belong to
 * one linked program.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/render/GlContext.h"

namespace platform {
namespace {

// The length GL reports includes the terminating NUL, which is trimmed afterwards together with
// trailing newlines. A length of 0 gives an empty string.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Same steps as ShaderLog, but link errors are kept on the program object and need the program
// calls.
std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// The source lines the log points at ("0:12(3): error" in Mesa's format, "0(12) : error" in
// others), with their numbers.
std::string QuotedLines(std::string_view source, const std::string& log) {
  // A set, so a line blamed by several errors is quoted once and the quotes come out in source
  // order.
  std::set<int> wanted;
  std::istringstream logLines(log);
  std::string line;
  while (std::getline(logLines, line)) {
    // The number after the first ':' or '(' is taken as the line. In "0:12(3): error" the first
    // separator is the colon, and atoi reads 12 and stops at '('; in "0(12) : error" it is the
    // parenthesis, again giving 12. Text without a number there yields 0 and is skipped.
    const std::size_t sep = line.find_first_of(":(");
    if (sep == std::string::npos || sep == 0) continue;
    const int n = std::atoi(line.c_str() + sep + 1);
    if (n > 0) wanted.insert(n);
  }
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The views in `lines` point into `source`, so nothing is copied until a line is quoted. For
  // "a\nb", start goes from 0 to 2, and the missing second newline ends the loop after "b".
  while (start <= source.size()) {
    const std::size_t end = source.find('\n', start);
    lines.push_back(source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::string out;
  for (int n : wanted) {
    // The log's numbers count from 1 and may exceed the source, so they are checked before
    // indexing.
    if (n > static_cast<int>(lines.size())) continue;
    out += "\n  " + std::to_string(n) + " | " + std::string(lines[static_cast<std::size_t>(n - 1)]);
  }
  return out;
}

// Returns a shader the caller must delete, or 0 with `error` filled in and the failed shader
// already deleted. The length is passed explicitly because a string_view need not end in NUL.
GLuint Compile(GLenum stage, std::string_view source, std::string_view programName, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  const std::string log = ShaderLog(shader);
  error = "shader '" + std::string(programName) + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " stage) does not compile:\n" + log + QuotedLines(source, log);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Created<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                                            std::string_view fragmentSource) {
  if (std::string why = gl::CheckContext(); !why.empty())
    return Created<ShaderProgram>::Fail("shader '" + std::string(name) + "': " + why);
  std::string error;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (vs == 0) return Created<ShaderProgram>::Fail(error);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return Created<ShaderProgram>::Fail(error);
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL defers deleting a shader while it is attached, so detaching first lets the deletes below
  // take effect at once. The linked program no longer needs the shaders, and this runs before the
  // link check so both outcomes free them.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = ProgramLog(program);
    glDeleteProgram(program);
    return Created<ShaderProgram>::Fail("shader '" + std::string(name) + "' does not link:\n" + log);
  }
  Created<ShaderProgram> result;
  // The constructor is private, so make_unique could not call it. From here the object's
  // destructor is what deletes the program.
  result.object.reset(new ShaderProgram());
  result.object->id_ = program;
  result.object->name_ = std::string(name);
  return result;
}

ShaderProgram::~ShaderProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

// The source's id becomes 0, so its destructor skips the delete and the program has a single
// owner.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0u)), name_(std::move(other.name_)), uniforms_(std::move(other.uniforms_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  // Without this check, self-assignment would delete the very program being kept.
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0u);
    name_ = std::move(other.name_);
    uniforms_ = std::move(other.uniforms_);
  }
  return *this;
}

int ShaderProgram::Uniform(const char* uniformName) const {
  auto it = uniforms_.find(uniformName);
  if (it != uniforms_.end()) return it->second;
  const int location = glGetUniformLocation(id_, uniformName);
  // A result of -1 is cached too, so a missing uniform asks the driver only once.
  uniforms_.emplace(uniformName, location);
  return location;
}

}  // namespace platform
