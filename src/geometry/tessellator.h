// Drives the GLU polygon tessellator over one shape at a time and turns what it reports into
// single, non-degenerate triangles by the odd winding rule.
#pragma once

#include <GL/glu.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// One vertex as GLU sees it: its address is the vertex data GLU hands back, and its first
// coordinate is the start of the three doubles GLU reads as the location.
struct Vertex3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Triangles of a polygon that GLU has reported, split into single triangles in a fixed
// vertex order. Lives for one triangulation run and is reset for every shape.
class Tessellator {
 public:
  Tessellator();
  ~Tessellator();
  Tessellator(const Tessellator&) = delete;
  Tessellator& operator=(const Tessellator&) = delete;

  // Appends the triangles of the outline, three points each. False, with failureReason set,
  // when the run cannot go on; the triangle list is then left as it was.
  bool TessellateShape(const Outline& outline, std::vector<PointD>& triangles);

  // Feeds one contour, every point as it is, each from its own place in vertexStore.
  void AddContour(GLUtesselator* tessellator, const Contour& contour);

  // Splits the reported primitive into triangles by its type.
  void EmitPrimitive();
  // Keeps the triangle unless two vertices are equal or it has no area.
  void EmitTriangle(const Vertex3& a, const Vertex3& b, const Vertex3& c);

  // GLU holds the addresses of these vertices until gluTessEndPolygon returns, so they must
  // never move while the store grows: a deque keeps its elements in place on push_back and
  // allocates in blocks rather than once per vertex.
  std::deque<Vertex3> vertexStore;
  // The vertices of the primitive being reported, in the order reported.
  std::vector<Vertex3> primitive;
  // Kept triangles of the current shape, three vertices each.
  std::vector<Vertex3> collected;
  // GL_INVALID_ENUM until the first begin callback of a shape.
  std::int32_t primitiveType = kNoPrimitiveType;
  // Set when a callback met something it cannot handle; no exception may cross GLU.
  std::string failureReason;
  // Records the first failure of the shape; later ones follow from it.
  void Fail(const std::string& reason);

  static constexpr std::int32_t kNoPrimitiveType = 0x0500;  // GL_INVALID_ENUM

 private:
  struct GluDeleter {
    void operator()(GLUtesselator* tessellator) const;
  };

  void Reset();
  // GLU's tessellator, made with the first shape and used for every later one: it starts each
  // polygon afresh, and making one is a large allocation per shape. A failed shape may leave
  // it in any state, so the next shape gets a new one.
  GLUtesselator* PreparedGlu();
  std::unique_ptr<GLUtesselator, GluDeleter> glu_;
};

}  // namespace korvane
