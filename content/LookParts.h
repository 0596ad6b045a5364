#pragma once
// LookParts: the small pieces the builders of the world's looks share when they put meshes
// together: an opaque colour and a placement by offset.
#include "platform/math/Math.h"

namespace content::look {

inline platform::Vector4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
inline platform::Matrix4 At(const platform::Vector3& p) { return glm::translate(platform::Matrix4(1.0f), p); }
inline platform::Matrix4 At(float x, float y, float z) { return At(platform::Vector3(x, y, z)); }

}  // namespace content::look
