#pragma once
// GlContext: small checks shared by the render module's GPU objects (engine-internal; game code
// does not include it). All of the module's GL calls go through libepoxy, which resolves entry
// points against whatever context is current, GLX or EGL.
#include <string>

namespace platform::gl {

// True when a GL context is current on this thread (GPU objects need one to be made).
bool HasCurrentContext();
// Empty when the current context is OpenGL 3.3 or later; otherwise why it is not usable.
std::string CheckContext();
// The pending GL errors as text ("GL_INVALID_OPERATION"), cleared; empty when there are none.
std::string TakeErrors();

}  // namespace platform::gl
