#pragma once
// MeshCollider: a static triangle mesh (roads, ramps, furniture).
//
// Triangles are index triples into `vertices`, in the object's space. A triangle (a, b, c) faces
// the side that cross(b - a, c - a) points to: seen from there its corners run clockwise, in the
// engine's left-handed frame. Rays hit front faces only, so a ray from under a road or from inside
// a closed mesh passes through. Contacts work from both sides. A mesh collider under a RigidBody is not supported (it takes no part and
// the world logs it once): bodies are built from boxes, spheres and capsules.
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> indices;

  // Replaces the mesh (and rebuilds it when the collider is already in the world).
  void SetMesh(std::vector<Vector3> v, std::vector<int> i) {
    vertices = std::move(v);
    indices = std::move(i);
    Refresh();
  }

  Shape Describe() const override {
    Shape s;
    s.kind = Shape::Kind::Mesh;
    s.vertices = &vertices;
    s.indices = &indices;
    return s;
  }
};

}  // namespace platform
