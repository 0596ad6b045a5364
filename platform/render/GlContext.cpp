/*
 * Checks that a usable desktop OpenGL context is current and collects pending GL errors as text.
 * The two functions returning strings give an empty one when there is nothing to report.
 */
#include "platform/render/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace platform::gl {

bool HasCurrentContext() { return SDL_GL_GetCurrentContext() != nullptr; }

std::string CheckContext() {
  // Comes first because the version queries below need a current context.
  if (!HasCurrentContext()) return "no OpenGL context is current (open a Window first)";
  const int version = epoxy_gl_version();
  // epoxy encodes the version as major * 10 + minor, so 3.3 is 33.
  if (epoxy_is_desktop_gl() == 0 || version < 33) {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string("OpenGL 3.3 or later is needed, the driver gives ") + (text ? text : "no version");
  }
  return {};
}

std::string TakeErrors() {
  std::string out;
  // Each glGetError call takes one flag; the cap ends the loop if errors keep coming.
  for (int guard = 0; guard < 16; ++guard) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    if (!out.empty()) out += ", ";
    switch (e) {
      case GL_INVALID_ENUM: out += "GL_INVALID_ENUM"; break;
      case GL_INVALID_VALUE: out += "GL_INVALID_VALUE"; break;
      case GL_INVALID_OPERATION: out += "GL_INVALID_OPERATION"; break;
      case GL_INVALID_FRAMEBUFFER_OPERATION: out += "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
      case GL_OUT_OF_MEMORY: out += "GL_OUT_OF_MEMORY"; break;
      default: out += "GL error " + std::to_string(e); break;
    }
  }
  return out;
}

}  // namespace platform::gl
