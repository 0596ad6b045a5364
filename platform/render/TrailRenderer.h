#pragma once
// TrailRenderer: a ribbon left behind by a moving object (skid marks, a projectile's streak).
//
// While `emitting`, the trail follows its object: the newest point rides on the object's world
// position, and once it is `minVertexDistance` from the point before it, it stays put and a new
// one starts. Every point lives `lifetime` seconds of game time and fades from `color`'s alpha to
// nothing over its life (so a paused game freezes the marks, and a trail fades from its tail).
// The ribbon lies across `up` (flat on the floor for skid marks), `width` wide, raised `lift`
// along `up` so it never fights the road for depth.
//
// The points move in LateUpdate (after the frame's movement). The mesh is built in world space
// from them when it is asked for (mesh(), meshRevision()) after they changed or faded, so a trail
// nobody draws costs its points alone, and one in a run nobody watches (the headless game, the
// simulator: EngineConfig::presentation off) keeps no points at all, only when its newest one
// fades, which is when an autodestructing trail goes; SceneDrawer draws it as
// it is, blended, casting no shadow. With `autodestruct`, the object is destroyed once it no
// longer emits and its last point is gone.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

class TrailRenderer : public Component {
 public:
  float lifetime = 5.0f;           // seconds a point lives
  float width = 0.04f;             // metres across
  float minVertexDistance = 0.03f; // metres between kept points
  float lift = 0.004f;             // metres along `up`
  Vector3 up{0.0f, 1.0f, 0.0f};
  Vector4 color{0.08f, 0.08f, 0.08f, 0.6f};
  bool emitting = true;
  bool autodestruct = false;

  struct Point {
    Vector3 position{0.0f};
    double born = 0.0;  // on the trail's own clock (game seconds it has run)
  };
  const std::vector<Point>& points() const { return points_; }
  // The ribbon in world space, and a count that changes whenever it is rebuilt.
  const std::shared_ptr<Mesh>& mesh() const {
    if (stale_) Rebuild();
    return mesh_;
  }
  std::uint32_t meshRevision() const {
    if (stale_) Rebuild();
    return revision_;
  }
  // Drops every point at once.
  void Clear();

 protected:
  void LateUpdate() override;

 private:
  // Builds the mesh from the points now (a cache of them: hence const).
  void Rebuild() const;

  std::vector<Point> points_;
  bool hasLivePoint_ = false;  // the last point follows the object
  double clock_ = 0.0;         // game seconds this trail has run: a point's age is clock_ - born
  mutable bool stale_ = true;  // the points changed since the mesh was built
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  mutable std::uint32_t revision_ = 0;
  mutable std::vector<const Point*> distinct_;  // scratch for Rebuild: the points without repeats
  // A trail nobody watches keeps no points, only whether its newest one lives and its birth.
  bool unseenPoint_ = false;
  double unseenBorn_ = 0.0;
};

}  // namespace platform
