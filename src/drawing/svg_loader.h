// The converter's one drawing: the shapes read from an SVG document, in painter's order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "drawing/mesh_placement.h"
#include "drawing/point_types.h"
#include "drawing/reading_options.h"
#include "drawing/shape.h"
#include "drawing/vector_drawing.h"

class TiXmlElement;

namespace korvane {

// The reason for memory that ran out, wherever it did.
constexpr char kOutOfMemory[] = "out of memory";

class SvgLoader : public VectorDrawing {
 public:
  // Reads, walks, removes hidden areas and triangulates. On failure, failureReason says why
  // in one phrase fit for "Korvane: <path>: <reason>". Afterwards the shapes hold their
  // triangles and no outline: those are freed before the mesh is cleaned.
  bool Load(const std::string& path) override;
  // The same run on a document already in memory (the bytes of a file).
  bool LoadFromText(const std::string& documentText);
  // The benchmark's floor: the same reading and triangulation with no hidden area removed,
  // on the given number of threads. Never a way the program converts a drawing.
  bool LoadWithoutHiddenAreaRemoval(const std::string& documentText, unsigned threadCount);

  // Adds one shape in the colour of the element's own fill, as the subset's walk does.
  void AddShape(const FixedOutline& outline, const TiXmlElement& element);
  void AddShape(const FixedContour& contour, const TiXmlElement& element);
  // The full reading decides the colour itself, from styles and inheritance.
  void AddShape(const FixedOutline& outline, std::int32_t colour);

  // The subset's walk: adds the shapes of the element's children (of the element itself for
  // ProcessElement) in document order, drawing only the first child of a switch that
  // produces a shape, and counts every rejected element it reaches. True when a shape was
  // added. The shape elements are read on threadCount threads (0: every core); the result is
  // the same for any count.
  bool WalkGroup(const TiXmlElement& element, unsigned threadCount = 0);
  bool ProcessSwitch(const TiXmlElement& element, unsigned threadCount = 0);
  bool ProcessElement(const TiXmlElement& element, unsigned threadCount = 0);

  // Fills every shape's triangles. False (with failureReason set) only on a tessellator
  // failure that leaves the mesh unusable. threadCount 0 uses every core the machine has;
  // the triangles are the same for any count.
  bool TessellateAll(unsigned threadCount = 0);

  // Index order is painter's order: a later shape lies on top.
  std::vector<Shape> shapes;

  // Which reader turns the document into shapes; set before Load.
  ReadingOptions readingOptions;

  // Where the mesh goes in the model; set before Load. As drawn by default.
  MeshPlacement placement;

  // The text of the drawing's own title element; empty without one.
  std::string title;

  // The frame the root element declares (viewBox, else width and height), when it does.
  bool frameDeclared = false;
  DrawingFrame declaredFrame;

  // Why the last Load failed.
  std::string failureReason;

  // Elements that produced no shape, counted by why ("rect elements without x or y"); they
  // travel beside the handlers' results and never change which shapes are made.
  std::map<std::string, int> rejections;
  // What the full reading drew only approximately, counted by how ("translucent paints drawn
  // opaque"); the shapes are in the drawing.
  std::map<std::string, int> approximations;
  // Shape elements the full reading drew (the subset counts its shapes instead).
  std::size_t shapeElementsRead = 0;
  // Set by a reader that cut its shapes apart in painter's order itself: hidden-area removal
  // would find nothing to cut, at the cost of comparing every shape with those above it.
  bool shapesShareNoArea = false;

  // Lines for standard error once the mesh is written, each a reason fit for
  // "Korvane: <path>: <reason>": what the drawing lost on the way, in a run that succeeded.
  std::vector<std::string> warnings;

 private:
  struct Stages {
    bool removeHiddenAreas = true;
    unsigned threadCount = 0;  // 0: every core
  };
  bool CheckAndConvert(const std::string& documentText, const Stages& stages);
  // Everything after the depth check, run on the conversion's own large stack.
  bool ConvertDocument(const std::string& documentText, const Stages& stages);
};

}  // namespace korvane
