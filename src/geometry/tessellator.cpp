#include "geometry/tessellator.h"

#include <atomic>
#include <memory>
#include <new>
#include <type_traits>

#include "drawing/svg_loader.h"
#include "geometry/outline_pieces.h"
#include "geometry/parallel_chunks.h"
#include "geometry/tessellation_pieces.h"

namespace korvane {

namespace {

// GLU reads a vertex's location as three consecutive doubles starting at its x.
static_assert(std::is_standard_layout_v<Vertex3> && sizeof(Vertex3) == 3 * sizeof(double),
              "Vertex3 must be laid out as the three doubles GLU reads");

constexpr char kUnsupportedMode[] = "Unsupported mode for tesselation";
constexpr char kNoTessellator[] = "out of memory: cannot create a tessellator";

Tessellator& Owner(void* polygonData) {
  return *static_cast<Tessellator*>(polygonData);
}

// No exception may cross GLU, which is C: memory running out inside a callback becomes the
// shape's failure, and GLU's remaining callbacks are then ignored.
template <typename Action>
void Guarded(Tessellator& owner, Action action) {
  try {
    action();
  } catch (const std::bad_alloc&) {
    owner.Fail(kOutOfMemory);
  }
}

void OnVertex(void* vertexData, void* polygonData) {
  Tessellator& owner = Owner(polygonData);
  Guarded(owner, [&] { owner.primitive.push_back(*static_cast<const Vertex3*>(vertexData)); });
}

void OnBegin(GLenum type, void* polygonData) {
  Owner(polygonData).primitiveType = static_cast<std::int32_t>(type);
}

void OnEnd(void* polygonData) {
  Tessellator& owner = Owner(polygonData);
  Guarded(owner, [&] { owner.EmitPrimitive(); });
}

// A vertex carries nothing but its position, so the neighbours and weights are not needed.
// Should the new vertex find no memory, GLU still gets a vertex it knows (its first neighbour
// is always one) and goes on; the shape has failed by then.
void OnCombine(GLdouble coordinates[3], void* neighbours[4], GLfloat /*weights*/[4], void** result,
               void* polygonData) {
  Tessellator& owner = Owner(polygonData);
  *result = neighbours[0];
  Guarded(owner, [&] {
    owner.vertexStore.push_back(Vertex3{coordinates[0], coordinates[1], coordinates[2]});
    *result = &owner.vertexStore.back();
  });
}

// GLU reports its own memory running out only here; without this callback the shape would
// keep whatever triangles had come out before, as if complete.
void OnError(GLenum error, void* polygonData) {
  Tessellator& owner = Owner(polygonData);
  // Only the first failure is told, and a polygon abandoned after one draws a second from GLU
  // (its end is missing), perhaps with no memory left to describe it.
  if (!owner.failureReason.empty()) return;
  if (error == GLU_OUT_OF_MEMORY) {
    owner.Fail(kOutOfMemory);
    return;
  }
  Guarded(owner, [&] {
    const GLubyte* text = gluErrorString(error);
    owner.Fail(std::string("the tessellator failed: ") +
               (text != nullptr ? reinterpret_cast<const char*>(text) : std::to_string(error)));
  });
}

template <typename Callback>
void Register(GLUtesselator* tessellator, GLenum which, Callback callback) {
  gluTessCallback(tessellator, which, reinterpret_cast<_GLUfuncptr>(callback));
}

bool Equal(const Vertex3& a, const Vertex3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

void Tessellator::Fail(const std::string& reason) {
  if (failureReason.empty()) failureReason = reason;
}

void Tessellator::Reset() {
  primitiveType = kNoPrimitiveType;
  // Emptied, not released, so the arrays keep their capacity from earlier shapes.
  primitive.clear();
  vertexStore.clear();
  collected.clear();
}

Tessellator::Tessellator() = default;

// GLU's tessellator goes first, while the callbacks it may still call have all they touch.
Tessellator::~Tessellator() {
  glu_.reset();
}

void Tessellator::GluDeleter::operator()(GLUtesselator* tessellator) const {
  gluDeleteTess(tessellator);
}

GLUtesselator* Tessellator::PreparedGlu() {
  if (glu_) return glu_.get();
  glu_.reset(gluNewTess());
  GLUtesselator* tessellator = glu_.get();
  if (tessellator == nullptr) return nullptr;
  Register(tessellator, GLU_TESS_VERTEX_DATA, OnVertex);
  Register(tessellator, GLU_TESS_BEGIN_DATA, OnBegin);
  Register(tessellator, GLU_TESS_END_DATA, OnEnd);
  Register(tessellator, GLU_TESS_COMBINE_DATA, OnCombine);
  Register(tessellator, GLU_TESS_ERROR_DATA, OnError);
  gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  return tessellator;
}

bool Tessellator::TessellateShape(const Outline& outline, std::vector<PointD>& triangles) {
  GLUtesselator* tessellator = PreparedGlu();
  if (tessellator == nullptr) {
    failureReason = kNoTessellator;
    return false;
  }
  Reset();
  try {
    gluTessBeginPolygon(tessellator, this);
    for (const Contour& contour : outline) AddContour(tessellator, contour);
    // Memory that ran out inside gluTessVertex can leave GLU's mesh with an edge whose end
    // was never made, and ending the polygon walks every edge: the polygon is abandoned
    // instead, and GLU's tessellator with it.
    if (failureReason.empty()) gluTessEndPolygon(tessellator);
  } catch (...) {
    // The vertex store ran out of memory between GLU's calls: this polygon is never ended.
    glu_.reset();
    throw;
  }
  if (!failureReason.empty()) {
    glu_.reset();
    return false;
  }

  triangles.reserve(triangles.size() + collected.size());
  for (const Vertex3& vertex : collected) triangles.push_back(PointD{vertex.x, vertex.y});
  return true;
}

void Tessellator::AddContour(GLUtesselator* tessellator, const Contour& contour) {
  gluTessBeginContour(tessellator);
  for (const PointD& point : contour) {
    // After a failure GLU's mesh may be broken: the next vertex would be joined to it.
    if (!failureReason.empty()) break;
    Vertex3& stored = vertexStore.emplace_back(Vertex3{point.x, point.y, 0.0});
    gluTessVertex(tessellator, &stored.x, &stored);
  }
  gluTessEndContour(tessellator);
}

void Tessellator::EmitPrimitive() {
  // After a failure the polygon's mesh is unusable; nothing more of it is kept.
  if (!failureReason.empty()) return;
  const std::vector<Vertex3>& v = primitive;
  const std::size_t n = v.size();
  switch (primitiveType) {
    case GL_TRIANGLES:
      for (std::size_t i = 2; i < n; i += 3) EmitTriangle(v[i - 2], v[i - 1], v[i]);
      break;
    case GL_TRIANGLE_STRIP:
      // Every odd triangle of a strip turns the other way; swapping its last two vertices
      // gives all triangles the orientation of the strip.
      for (std::size_t i = 2; i < n; ++i) {
        if (i % 2 == 0) {
          EmitTriangle(v[i - 2], v[i - 1], v[i]);
        } else {
          EmitTriangle(v[i - 2], v[i], v[i - 1]);
        }
      }
      break;
    case GL_TRIANGLE_FAN:
      for (std::size_t i = 2; i < n; ++i) EmitTriangle(v[0], v[i - 1], v[i]);
      break;
    default:
      failureReason = kUnsupportedMode;
      return;
  }
  primitive.clear();
}

void Tessellator::EmitTriangle(const Vertex3& a, const Vertex3& b, const Vertex3& c) {
  // Exact comparisons: a NaN coordinate is never equal to anything.
  if (Equal(a, b) || Equal(c, a) || Equal(c, b)) return;
  const Vertex3 u{a.x - c.x, a.y - c.y, a.z - c.z};
  const Vertex3 v{a.x - b.x, a.y - b.y, a.z - b.z};
  const Vertex3 w{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  // Strictly positive: collinear vertices give zero, and a NaN sum fails the test too.
  if (!(w.x * w.x + w.y * w.y + w.z * w.z > 0.0)) return;
  collected.push_back(a);
  collected.push_back(b);
  collected.push_back(c);
}

bool SvgLoader::TessellateAll(unsigned threadCount) {
  // Shapes are independent: each range of them gets a Tessellator, and GLU a tessellator
  // object per shape, of its own. Long outlines are cut into pieces that then share all the
  // threads, one outline after another. The first failing shape in document order decides
  // the reason, whichever thread met it first.
  const unsigned threads = threadCount == 0 ? MachineThreadCount() : threadCount;
  const std::size_t noFailure = shapes.size();
  std::vector<std::string> reasons(shapes.size());
  std::atomic<std::size_t> firstFailure{noFailure};
  const auto fail = [&](std::size_t i, const std::string& reason) {
    reasons[i] = reason;
    for (std::size_t seen = firstFailure; i < seen;) firstFailure.compare_exchange_weak(seen, i);
  };
  std::vector<char> inPieces(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i)
    inPieces[i] = !shapes[i].pieceStarts.empty() || NeedsPieces(shapes[i].outline);
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    Tessellator tessellator;
    for (std::size_t i = begin; i < end && i < firstFailure; ++i) {
      if (inPieces[i] || tessellator.TessellateShape(shapes[i].outline, shapes[i].triangles))
        continue;
      fail(i, tessellator.failureReason);
      return;
    }
  });
  for (std::size_t i = 0; i < shapes.size() && i < firstFailure; ++i) {
    std::string reason;
    if (inPieces[i] && !TessellateInPieces(shapes[i].outline, shapes[i].pieceStarts,
                                           shapes[i].triangles, threads, reason))
      fail(i, reason);
  }
  if (firstFailure == noFailure) return true;
  failureReason = reasons[firstFailure];
  return false;
}

}  // namespace korvane
