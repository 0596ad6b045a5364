#pragma once
// The stand-in track the render benchmarks draw: a road oval with striped kerbs (16 m x 10 m)
// and low-poly tree clusters with a crate and a ramp, placed around and inside it.
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace bench_scenery {

using namespace platform;

inline Vector3 OvalPoint(float a) { return {8.0f * std::cos(a), 0.0f, 5.0f * std::sin(a)}; }

// The road ribbon and both kerbs, `lift` above the ground.
inline Mesh Track(float lift) {
  std::vector<Vector3> oval;
  for (int i = 0; i < 160; ++i) oval.push_back(OvalPoint(2.0f * math::Pi * static_cast<float>(i) / 160.0f));
  Mesh track;
  RibbonOptions road;
  road.width = 1.6f;
  road.lift = lift;
  road.leftColor = road.rightColor = Vector4(0.3f, 0.3f, 0.32f, 1);
  track.Append(MeshBuilder::Ribbon(oval, road));
  for (float side : {-1.0f, 1.0f}) {
    RibbonOptions kerb = road;
    kerb.width = 0.15f;
    kerb.offset = side * 0.875f;
    kerb.lift = lift + 0.005f;
    kerb.leftColor = kerb.rightColor = Vector4(0.85f, 0.1f, 0.1f, 1);
    kerb.stripeColor = Vector4(0.95f, 0.95f, 0.95f, 1);
    kerb.stripeLength = 0.4f;
    track.Append(MeshBuilder::Ribbon(oval, kerb));
  }
  return track;
}

// Three trees (spheres of `rings` rings on trunks), a crate and a ramp in one mesh.
inline Mesh Prop(int rings) {
  Mesh m;
  const int segments = rings + 2;
  for (int t = 0; t < 3; ++t) {
    const Vector3 at(0.8f * static_cast<float>(t - 1), 0.0f, 0.3f * static_cast<float>(t % 2));
    m.Append(MeshBuilder::Cylinder(0.08f, 0.6f, 8, Vector4(0.45f, 0.3f, 0.2f, 1), Vector4(0.45f, 0.3f, 0.2f, 1)),
             glm::translate(Matrix4(1.0f), at + Vector3(0, 0.3f, 0)));
    m.Append(MeshBuilder::Sphere(0.45f, rings, segments, Vector4(0.2f, 0.5f + 0.1f * static_cast<float>(t), 0.2f, 1)),
             glm::translate(Matrix4(1.0f), at + Vector3(0, 0.95f, 0)));
  }
  m.Append(MeshBuilder::Box({0.4f, 0.3f, 0.4f}, Vector4(0.7f, 0.6f, 0.4f, 1)), glm::translate(Matrix4(1.0f), Vector3(0, 0.15f, -0.6f)));
  m.Append(MeshBuilder::Wedge({0.6f, 0.2f, 0.8f}, Vector4(0.9f, 0.8f, 0.2f, 1)), glm::translate(Matrix4(1.0f), Vector3(0.8f, 0.1f, -0.6f)));
  return m;
}

// Where prop i of `count` stands: every third one inside the oval, the rest around it.
inline Matrix4 PropPlace(int i, int count) {
  const float a = 2.0f * math::Pi * static_cast<float>(i) / static_cast<float>(count);
  const float radius = i % 3 == 0 ? 3.5f : 12.0f + static_cast<float>(i % 4);
  return glm::rotate(glm::translate(Matrix4(1.0f), Vector3(radius * 1.3f * std::cos(a), 0, radius * std::sin(a))), a,
                     Vector3(0, 1, 0));
}

}  // namespace bench_scenery
