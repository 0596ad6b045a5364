// The procedural shapes: counts, normals, winding, closed surfaces, and the road ribbon's
// geometry (constant width through corners, ends that meet, stripes, sides). CPU only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

using namespace platform;

namespace {

// Builds meshes on the CPU and checks them by geometry rather than against stored data. The
// helpers measure a mesh as a whole: enclosed volume, sound indices and normals, and agreement
// between winding and normals. The tests apply them to the basic solids, to ribbons along open and
// closed paths, and to meshes merged under a transform. Ribbon tests also rely on the vertex
// order, left then right for each section along the path.
const Vector4 kRed{1, 0, 0, 1};
const Vector4 kWhite{1, 1, 1, 1};

Vector3 P(const Mesh& m, std::uint32_t i) { return m.vertices[i].position; }

// Six times the enclosed volume, positive when every triangle faces outward.
double SignedVolume(const Mesh& m) {
  // Sums the signed tetrahedra between the origin and each triangle; each triple product is six
  // times one of them, so the division at the end leaves the plain volume. For a closed mesh the
  // result does not depend on where it sits, and a mesh turned inside out comes out negative.
  double v = 0.0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vector3 a = P(m, m.indices[t]), b = P(m, m.indices[t + 1]), c = P(m, m.indices[t + 2]);
    v += glm::dot(a, glm::cross(b, c));
  }
  return v / 6.0;
}

// Checks every mesh must pass: indices in range, unit normals, and each triangle facing the way
// its vertices' normals say (a wrong winding would be culled away on screen).
void ExpectWellFormed(const Mesh& m, const std::string& what) {
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  // Has to pass before anything below looks vertices up by index. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
  for (std::size_t i = 0; i < m.vertices.size(); ++i)
    EXPECT_NEAR(glm::length(m.vertices[i].normal), 1.0f, 1e-4f) << what << " vertex " << i;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // The cross product points to the side from which the corners run anticlockwise, and its
    // length is twice the triangle's area.
    const Vector3 face = glm::cross(P(m, b) - P(m, a), P(m, c) - P(m, a));
    // Checked ahead of the normalize below, which has no direction to give for a zero vector.
    ASSERT_GT(glm::length(face), 1e-7f) << what << " triangle " << t / 3 << " is degenerate";
    const Vector3 normals = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    // The bound is loose, about 78 degrees, because smooth shapes with few segments have vertex
    // normals that lean well away from the flat face.
    EXPECT_GT(glm::dot(glm::normalize(face), glm::normalize(normals)), 0.2f) << what << " triangle " << t / 3 << " faces inward";
  }
}

TEST(MeshBuilderTest, ShapesHaveTheirCountsUnitNormalsAndOutwardWinding) {
  struct Case {
    std::string name;
    std::function<Mesh()> build;
    std::size_t vertices;
    std::size_t indices;
  };
  // Five points give five sections of two vertices. Left open they bound 4 segments, 24 indices;
  // closed, a fifth segment reuses the first section, so the indices rise to 30 and the vertices
  // stay at 10.
  const std::vector<Vector3> line = {{0, 0, 0}, {0, 0, 2}, {1, 0, 4}, {3, 0, 5}, {5, 0, 5}};
  RibbonOptions open;
  open.closed = false;
  RibbonOptions closed;
  // Flat faces do not share vertices: a box has 6 * 4 = 24. A cylinder takes 12 indices per
  // segment, 6 for the side and 3 for each cap. A sphere of 6 rings and 8 segments has 5 inner
  // rings plus two poles, 42 vertices. Counts below the minimum are raised, so 1 segment gives the
  // numbers for 3 and 0 rings those for 2.
  const Case cases[] = {
      {"box", [] { return MeshBuilder::Box({1, 2, 3}, kRed); }, 24, 36},
      {"wedge", [] { return MeshBuilder::Wedge({1, 0.5f, 2}, kRed); }, 18, 24},
      {"cylinder 12", [] { return MeshBuilder::Cylinder(0.5f, 0.2f, 12, kRed, kWhite); }, 4 * 12 + 2, 12 * 12},
      {"cylinder raised to 3 segments", [] { return MeshBuilder::Cylinder(0.5f, 0.2f, 1, kRed, kWhite); }, 14, 36},
      {"sphere 6x8", [] { return MeshBuilder::Sphere(1.0f, 6, 8, kRed); }, 5 * 8 + 2, 6 * 8 * 5},
      {"sphere raised to 2 rings", [] { return MeshBuilder::Sphere(1.0f, 0, 5, kRed); }, 7, 30},
      {"quad", [] { return MeshBuilder::Quad({2, 3}, kRed); }, 4, 6},
      {"disc 16", [] { return MeshBuilder::Disc(1.0f, 16, Vector4(0, 0, 0, 0.5f), Vector4(0)); }, 17, 48},
      {"open ribbon", [&] { return MeshBuilder::Ribbon(line, open); }, 10, 24},
      {"closed ribbon", [&] { return MeshBuilder::Ribbon(line, closed); }, 10, 30},
  };
  for (const Case& c : cases) {
    const Mesh m = c.build();
    EXPECT_EQ(m.vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(m.indices.size(), c.indices) << c.name;
    ExpectWellFormed(m, c.name);
  }
}

TEST(MeshBuilderTest, SolidsAreClosedWithTheVolumeOfTheirShape) {
  const float pi = 3.14159265f;
  struct Case {
    std::string name;
    Mesh mesh;
    double volume;
    double tolerance;  // relative
  };
  const int s = 24;
  // The cylinder is really a 24-sided prism, so it is compared with the polygon's area, about
  // 3.106 instead of pi; times 0.25 for the squared radius and 2 for the length that is 1.553. The
  // sphere is compared with the true ball and gets 3 percent, since its flat facets cut inside it.
  const double polygon = 0.5 * s * std::sin(2.0 * pi / s);  // area of the s-gon in the unit circle
  const Case cases[] = {
      {"box", MeshBuilder::Box({1, 2, 3}, kRed), 6.0, 1e-5},
      {"wedge", MeshBuilder::Wedge({2, 1, 4}, kRed), 4.0, 1e-5},
      {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, s, kRed, kWhite), polygon * 0.25 * 2.0, 1e-4},
      {"sphere", MeshBuilder::Sphere(1.0f, 16, 24, kRed), 4.0 / 3.0 * pi, 0.03},
  };
  for (const Case& c : cases) {
    // The expected volumes are positive, so reversed winding fails here too.
    EXPECT_NEAR(SignedVolume(c.mesh), c.volume, c.volume * c.tolerance) << c.name;
    // A closed surface: the area-weighted face normals cancel out.
    Vector3 sum(0.0f);
    for (std::size_t t = 0; t < c.mesh.indices.size(); t += 3) {
      const Vector3 a = P(c.mesh, c.mesh.indices[t]);
      // Each term is twice the triangle's area along its normal. Leaving out the 2 by 3 side of
      // the box would leave a sum of length 12.
      sum += glm::cross(P(c.mesh, c.mesh.indices[t + 1]) - a, P(c.mesh, c.mesh.indices[t + 2]) - a);
    }
    EXPECT_LT(glm::length(sum), 1e-4f) << c.name << " has a hole";
    Vector3 lo, hi;
    c.mesh.Bounds(lo, hi);
    // Opposite corners of the bounds cancel only when the shape reaches equally far both ways on
    // each axis.
    EXPECT_LT(glm::length(lo + hi), 1e-5f) << c.name << " is not centred on the origin";
  }
}

TEST(MeshBuilderTest, WedgeRisesTowardPlusZ) {
  const Mesh m = MeshBuilder::Wedge({1, 0.5f, 2}, kRed);
  for (const Vertex& v : m.vertices) {
    // Centred on the origin, the wedge spans y from -0.25 to 0.25 and z from -1 to 1, so a
    // positive y picks out the raised edge.
    if (v.position.y > 0.0f) {
      EXPECT_FLOAT_EQ(v.position.z, 1.0f) << "the high edge is at the front";
    }
  }
}

// The distance from p to the infinite line through a and b, in the ground plane.
float DistanceToLine(const Vector3& p, const Vector3& a, const Vector3& b) {
  // The cross product of a unit direction with the offset to p is the perpendicular distance. The
  // points a and b must differ in x or z, or there is no direction to normalize.
  const Vector2 d = glm::normalize(Vector2(b.x - a.x, b.z - a.z));
  const Vector2 q(p.x - a.x, p.z - a.z);
  return std::fabs(d.x * q.y - d.y * q.x);
}

TEST(MeshBuilderTest, RibbonKeepsItsWidthThroughCornersAndItsEndsMeet) {
  // A square circuit with 90 degree corners and a gentler bend, driven anticlockwise seen from
  // above (+y), and the same one the other way round.
  std::vector<Vector3> loop = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 14}, {0, 0, 10}};
  // Reversing the points swaps left and right turns, so both the inner and the outer side of a
  // corner are tried on each edge.
  for (bool reversed : {false, true}) {
    std::vector<Vector3> pts = loop;
    if (reversed) std::reverse(pts.begin(), pts.end());
    RibbonOptions o;
    o.width = 2.0f;
    o.leftColor = kRed;
    o.rightColor = kWhite;
    const Mesh m = MeshBuilder::Ribbon(pts, o);
    const std::size_t n = pts.size();
    ASSERT_EQ(m.vertices.size(), 2 * n);
    // Each section's ends lie half the width from both segments that meet there.
    for (std::size_t i = 0; i < n; ++i) {
      // Adding n before subtracting keeps the unsigned index from wrapping below zero: for i = 0
      // and n = 5 the previous point is 4.
      const Vector3& prev = pts[(i + n - 1) % n];
      const Vector3& next = pts[(i + 1) % n];
      for (std::size_t side = 0; side < 2; ++side) {
        const Vertex& v = m.vertices[2 * i + side];
        // Being 1 from both lines means the section is widened at corners: at a right angle its
        // ends lie 1.414 from the centre point. Ends only 1 away from it would leave 0.707 to each
        // line and pinch the road.
        EXPECT_NEAR(DistanceToLine(v.position, prev, pts[i]), 1.0f, 1e-3f) << "section " << i << " side " << side;
        EXPECT_NEAR(DistanceToLine(v.position, pts[i], next), 1.0f, 1e-3f) << "section " << i << " side " << side;
        EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
      }
    }
    // The closing segment joins the last section to the first one's own vertices.
    const std::size_t last = m.indices.size() - 6;
    // The closing quad is written last, as two triangles; vertices 0 and 1 must appear in it
    // instead of copies of them.
    std::vector<std::uint32_t> closing(m.indices.begin() + static_cast<std::ptrdiff_t>(last), m.indices.end());
    EXPECT_NE(std::find(closing.begin(), closing.end(), 0u), closing.end());
    EXPECT_NE(std::find(closing.begin(), closing.end(), 1u), closing.end());
    // The first section is square to the bisector of the closing and the first segment, as
    // at every other corner: a loop has no seam where it starts.
    const Vector3 across = glm::normalize(m.vertices[1].position - m.vertices[0].position);
    // The sum of the two unit directions halves the angle between them, however long the segments
    // are.
    const Vector3 bisector = glm::normalize(glm::normalize(pts[0] - pts[n - 1]) + glm::normalize(pts[1] - pts[0]));
    EXPECT_NEAR(glm::dot(across, bisector), 0.0f, 1e-5f);
  }
}

TEST(MeshBuilderTest, RibbonSidesOffsetAndLiftFollowTheDirectionOfTravel) {
  const std::vector<Vector3> straight = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
  RibbonOptions o;
  o.closed = false;
  o.width = 2.0f;
  o.leftColor = kRed;
  o.rightColor = kWhite;
  // The offset shifts the centre line to x = 3, and half the width each way puts the edges at 2
  // and 4.
  o.offset = 3.0f;
  o.lift = 0.05f;
  const Mesh m = MeshBuilder::Ribbon(straight, o);
  ASSERT_EQ(m.vertices.size(), 6u);
  for (std::size_t i = 0; i < m.vertices.size(); i += 2) {
    const Vertex& left = m.vertices[i];
    const Vertex& right = m.vertices[i + 1];
    EXPECT_NEAR(left.position.x, 2.0f, 1e-5f) << "driving along +z, right is +x";
    EXPECT_NEAR(right.position.x, 4.0f, 1e-5f);
    EXPECT_NEAR(left.position.y, 0.05f, 1e-6f);
    EXPECT_EQ(left.color, kRed);
    EXPECT_EQ(right.color, kWhite);
  }
  // The open ends are square to the path.
  EXPECT_NEAR(m.vertices[0].position.z, 0.0f, 1e-5f);
  EXPECT_NEAR(m.vertices[1].position.z, 0.0f, 1e-5f);
}

TEST(MeshBuilderTest, RibbonUpARampTiltsItsNormalsBack) {
  const std::vector<Vector3> ramp = {{0, 0, 0}, {0, 1, 2}, {0, 2, 4}};
  RibbonOptions o;
  o.closed = false;
  const Mesh m = MeshBuilder::Ribbon(ramp, o);
  ExpectWellFormed(m, "ramp");
  // The path climbs 1 for every 2 along z, direction (0, 1, 2); (0, 2, -1) is perpendicular to it
  // and points up and back.
  const Vector3 expected = glm::normalize(Vector3(0, 2, -1));
  for (const Vertex& v : m.vertices) EXPECT_NEAR(glm::dot(v.normal, expected), 1.0f, 1e-4f);
}

TEST(MeshBuilderTest, StripedClosedRibbonAlternatesAnEvenNumberOfStripesThatCloseTheLoop) {
  // A circle of radius 10 sampled coarsely: 62.8 m around, 1.5 m stripes.
  std::vector<Vector3> circle;
  for (int i = 0; i < 40; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 40.0f;
    circle.push_back({10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)});
  }
  RibbonOptions o;
  o.width = 0.3f;
  o.leftColor = o.rightColor = kRed;
  o.stripeColor = kWhite;
  o.stripeLength = 1.5f;
  const Mesh m = MeshBuilder::Ribbon(circle, o);
  ExpectWellFormed(m, "kerb");
  // Striped pieces own their four vertices, 0 and 1 at the start and 2 and 3 at the end, because a
  // shared vertex could not hold both colours at a stripe boundary.
  ASSERT_EQ(m.vertices.size() % 4, 0u);
  const std::size_t pieces = m.vertices.size() / 4;
  // Colour changes along the strip: one per stripe boundary, the closing one included.
  int changes = 0;
  float length = 0.0f;
  for (std::size_t q = 0; q < pieces; ++q) {
    const std::size_t next = (q + 1) % pieces;
    const Vertex* here = &m.vertices[4 * q];
    const Vertex* there = &m.vertices[4 * next];
    EXPECT_LT(glm::distance(here[2].position, there[0].position), 1e-4f) << "piece " << q << " meets the next";
    EXPECT_LT(glm::distance(here[3].position, there[1].position), 1e-4f);
    // A stripe may run over several pieces, so only a change of colour counts, not each piece.
    if (here[0].color != there[0].color) ++changes;
    // Measured along the middle of the strip, between the midpoints of each piece's two ends.
    length += glm::distance(0.5f * (here[0].position + here[1].position), 0.5f * (here[2].position + here[3].position));
  }
  const int stripes = changes;
  EXPECT_EQ(stripes % 2, 0) << "an odd count would put two stripes of one colour side by side";
  // The 40-sided loop is about 62.77 m round, or 41.8 stripes; of the even counts only 42 lies
  // within the tolerance.
  EXPECT_NEAR(static_cast<float>(stripes), length / 1.5f, 1.5f);
}

TEST(MeshBuilderTest, RibbonDropsRepeatedPointsAndNeedsEnoughOfThem) {
  RibbonOptions open;
  open.closed = false;
  // The second point equals the first and the fourth is 0.0001 from the third; dropping both
  // leaves three sections, six vertices.
  const std::vector<Vector3> repeated = {{0, 0, 0}, {0, 0, 0}, {0, 0, 4}, {0, 0, 4.0001f}, {3, 0, 4}};
  const Mesh m = MeshBuilder::Ribbon(repeated, open);
  EXPECT_EQ(m.vertices.size(), 6u);
  ExpectWellFormed(m, "repeated points");
  const std::vector<Vector3> one = {{1, 0, 1}, {1, 0, 1}};
  EXPECT_TRUE(MeshBuilder::Ribbon(one, open).empty());
  RibbonOptions closed;
  // The last point repeats the first, which the loop already joins, so only two distinct points
  // remain.
  const std::vector<Vector3> two = {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}};
  EXPECT_TRUE(MeshBuilder::Ribbon(two, closed).empty()) << "a loop needs three distinct points";
}

TEST(MeshBuilderTest, AppendMovesPartsAndKeepsNormalsAndWindingRight) {
  const Mesh box = MeshBuilder::Box({1, 1, 1}, kRed);
  struct Case {
    std::string name;
    Matrix4 transform;
    double volume;
  };
  // The calls multiply from the right, so a vertex is turned about its own origin first and then
  // moved. The scales added in the cases below act before both.
  const Matrix4 moved = glm::rotate(glm::translate(Matrix4(1.0f), Vector3(3, 1, -2)), 0.5f, Vector3(0, 1, 0));
  const Case cases[] = {
      {"moved and turned", moved, 1.0},
      {"stretched", glm::scale(moved, Vector3(4, 1, 0.5f)), 2.0},
      {"mirrored", glm::scale(moved, Vector3(-1, 1, 1)), 1.0},
      {"sheared", Matrix4(Vector4(1, 0, 0, 0), Vector4(0.8f, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1)), 1.0},
  };
  for (const Case& c : cases) {
    Mesh merged = MeshBuilder::Box({1, 1, 1}, kWhite);
    // Mirroring reverses the winding, so the triangles must be flipped to face outward again.
    // Shearing x by 0.8 y tilts the side faces: the normal (1, 0, 0) has to become (1, -0.8, 0)
    // scaled to length one, which the matrix applied directly would not give.
    merged.Append(box, c.transform);
    ASSERT_EQ(merged.vertices.size(), 48u) << c.name;
    ASSERT_EQ(merged.indices.size(), 72u) << c.name;
    // The first box has 24 vertices and 36 indices, so the added indices must be shifted by 24 to
    // reach their own vertices.
    for (std::size_t i = 36; i < 72; ++i) EXPECT_GE(merged.indices[i], 24u) << c.name;
    ExpectWellFormed(merged, c.name);
    // Face normals agree exactly with the vertex normals (perpendicular to the moved faces).
    for (std::size_t t = 36; t < 72; t += 3) {
      const Vector3 a = P(merged, merged.indices[t]);
      const Vector3 face = glm::normalize(glm::cross(P(merged, merged.indices[t + 1]) - a, P(merged, merged.indices[t + 2]) - a));
      // Box faces are flat, so one corner's normal speaks for the whole triangle.
      EXPECT_NEAR(glm::dot(face, merged.vertices[merged.indices[t]].normal), 1.0f, 1e-4f) << c.name;
    }
    // Volumes add up even where the boxes overlap, as the sheared one does: 1 + 1. The stretched
    // one gives 1 + 4 * 1 * 0.5 = 3.
    EXPECT_NEAR(SignedVolume(merged), 1.0 + c.volume, 1e-4) << c.name;
  }
}

TEST(MeshBuilderTest, TintAndTransparency) {
  // Opaque at no vertex: alpha fades from 0.6 in the middle to 0 at the rim.
  Mesh disc = MeshBuilder::Disc(0.3f, 12, Vector4(0, 0, 0, 0.6f), Vector4(0, 0, 0, 0));
  EXPECT_TRUE(disc.HasTransparency());
  Mesh box = MeshBuilder::Box({1, 1, 1}, Vector4(0.5f, 1.0f, 1.0f, 1.0f));
  EXPECT_FALSE(box.HasTransparency());
  box.Tint(Vector4(1.0f, 0.5f, 0.0f, 1.0f));
  // Tint multiplies channel by channel: green is 1.0 * 0.5 and blue 1.0 * 0.
  EXPECT_EQ(box.vertices[0].color, Vector4(0.5f, 0.5f, 0.0f, 1.0f));
}

}  // namespace
