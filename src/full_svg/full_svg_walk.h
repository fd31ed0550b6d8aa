// The element walk of the full reading: containers, viewports, use, switch, clips and masks,
// down to the shapes, each drawn as fill and stroke areas in the root's fixed-point space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drawing/point_types.h"
#include "full_svg/affine.h"
#include "full_svg/element_index.h"
#include "full_svg/gradient_bands.h"
#include "full_svg/gradient_field.h"
#include "full_svg/line_breaking.h"
#include "full_svg/marker_vertices.h"
#include "full_svg/pattern_tile.h"
#include "full_svg/referenced_content.h"
#include "full_svg/style.h"
#include "full_svg/subpath.h"
#include "full_svg/text_fonts.h"

class TiXmlElement;

namespace korvane {

struct CollectedText;
struct FlowRegion;

// A painted area in painter's order, not yet in the drawing: clips and masks on groups cut the
// areas their content made, so shapes stay here until the walk is done.
struct PaintedArea {
  FixedOutline area;
  Rgb colour;
  // The alpha the area is composited with over what lies below it: 1 is opaque. It carries
  // every opacity the area is under (its paint's, fill- or stroke-opacity, its groups').
  double alpha = 1;
  // A gradient or pattern drawn in one colour: the colour stands for a picture it is not.
  bool approximatedColour = false;
  // Areas in a row with one nonzero layer share no area (the bands of one gradient, the pieces
  // of a flattened group), so that compositing cuts what lies below them once for all.
  std::uint32_t layer = 0;
};

// Where an element draws: its map to the root's user space and the viewport its percentages
// refer to (with the font size its em lengths refer to). Opacity is no part of it: a group's
// content is flattened before it applies.
struct Placement {
  Affine toRoot;
  ViewportSize viewport;
  int depth = 0;
};

// How gradients are cut into bands.
struct GradientBanding {
  // The largest difference per channel, of 255, between neighbouring bands.
  int colourStep = kDefaultColourStep;
  // With numbered colours, the code a colour becomes: neighbouring bands of one code are
  // drawn as one area. Empty: every colour is its own.
  std::function<std::int32_t(const Rgb&)> colourCode;
};

// The walk goes down a level for every element drawn inside another, through uses, clip paths
// and masks too, so its depth is the file's to decide: never deeper than this, nor than its
// stack holds.
constexpr int kMaxWalkDepth = 24000;

// The stack below the caller's frame, less a reserve for the geometry at the walk's deepest
// level (kWalkStackReserve); none when it cannot be told.
std::size_t WalkStackBytes();

// The straight edges the whole drawing may flatten to (curves, and the outlines of strokes):
// beyond them a tolerance far below the drawing's detail, or a curve drawn by thousands of
// uses, would ask for minutes of work.
constexpr double kMaxDrawnEdges = 10000000;
// Expanding use elements may add this many element instances to the document's own, and
// kUsePointsPerElement times as many points: beyond them a small file would ask for minutes
// of work and gigabytes (500 uses of a stroked 2,000-point outline, overlapping each other,
// already take half a minute).
constexpr double kMaxUseElements = 1000000;
constexpr double kUsePointsPerElement = 2;

// What the walk refuses to go beyond; a user may set either (--max-edges, --max-use-elements).
struct WalkBounds {
  double drawnEdges = kMaxDrawnEdges;
  double useElements = kMaxUseElements;
};

class FullSvgWalk {
 public:
  // tolerance in root units; stackBytes the stack the walk may take below its first frame.
  FullSvgWalk(const TiXmlElement& root, double tolerance,
              std::size_t stackBytes = WalkStackBytes());

  // Draws the root's content; false with `refusal` set when the document cannot be read at all.
  bool DrawDocument(ViewportSize rootViewport);
  // Whether anything drawn depended on the tolerance (a curve, a stroke, text, a gradient's
  // bands): a walk that consulted none drew what it would have at any tolerance.
  bool ToleranceConsulted() const { return toleranceConsulted_; }

  std::vector<PaintedArea> areas;
  WalkBounds bounds;
  // Shape elements that drew nothing, by why; and what was drawn only approximately.
  std::map<std::string, int> rejections;
  std::map<std::string, int> approximations;
  // Elements that drew nothing for reasons a drawing may well have (a shape of no area, fill
  // and stroke none, display none): said only when the drawing draws nothing at all.
  std::map<std::string, int> drewNothing;
  std::size_t shapeElementsRead = 0;
  std::string refusal;
  GradientBanding banding;

 private:
  void DrawElement(const TiXmlElement& element, const ComputedStyle& parentStyle,
                   const Placement& parent);
  // walk_transform_origin.cpp: the element's transform about its transform-origin, placement
  // being where the element draws before its transform.
  Affine TransformAboutOrigin(const TiXmlElement& element, const ComputedStyle& style,
                              const Placement& placement);
  bool ReferenceBox(const TiXmlElement& element, const ComputedStyle& style,
                    const Placement& placement, UserBox& box);
  void DrawContent(const TiXmlElement& element, const ComputedStyle& style,
                   const Placement& placement);
  void DrawChildren(const TiXmlElement& element, const ComputedStyle& style,
                    const Placement& placement);
  void DrawSwitch(const TiXmlElement& element, const ComputedStyle& style,
                  const Placement& placement);
  void DrawUse(const TiXmlElement& element, const ComputedStyle& style, const Placement& placement);
  void DrawViewport(const TiXmlElement& element, const ComputedStyle& style,
                    const Placement& placement, const TiXmlElement* sizeSource);
  void DrawShape(const TiXmlElement& element, const ComputedStyle& style,
                 const Placement& placement);
  void DrawShapeAreas(const TiXmlElement& element, const ComputedStyle& style,
                      const Placement& placement);
  int RejectedCount() const;
  // paintBox: the geometry whose box places a paint server in objectBoundingBox units, where
  // it is not the subpaths' own (a glyph takes its text's).
  void DrawFill(const TiXmlElement& element, const SubpathList& subpaths,
                const ComputedStyle& style, const Placement& placement,
                const SubpathList* paintBox = nullptr);
  void DrawStroke(const TiXmlElement& element, const SubpathList& subpaths,
                  const ComputedStyle& style, const Placement& placement,
                  const SubpathList* paintBox = nullptr);
  void DrawText(const TiXmlElement& element, const ComputedStyle& style,
                const Placement& placement);
  void DrawFlowedText(const TiXmlElement& element, const ComputedStyle& style,
                      const Placement& placement);
  bool BeginText(const TiXmlElement& element, const Placement& placement);
  void FlowText(const FlowRegion& region, CollectedText& text);
  void PaintText(const TiXmlElement& element, const CollectedText& text,
                 const Placement& placement);
  void CountFontRules();
  void AddArea(FixedOutline area, const Paint& paint, double opacity);
  // walk_gradients.cpp: the area in the bands of the paint's gradient, which the geometry's
  // box in user space places; opacity is all but the paint's own.
  void AddGradientArea(FixedOutline area, const Paint& paint, double opacity,
                       const SubpathList& geometry, const Placement& placement);
  void AddBands(FixedOutline area, const std::vector<GradientBand>& bands,
                const GradientField& field, double opacity);
  struct BandCut {
    const GradientField& field;
    const std::vector<GradientBand>& bands;
    double opacity;
    // The bands share no area: one layer for the compositing.
    std::uint32_t layer;
  };
  // Adds the bands from first up to end, the area being what of it lies in them.
  void CutIntoBands(const BandCut& cut, FixedOutline area, std::size_t first, std::size_t end);
  void FlattenGroup(std::size_t firstArea, double opacity);

  // walk_markers.cpp
  struct MarkerContent {
    ComputedStyle style;           // what the marker's children inherit
    std::size_t elementCount = 0;  // the marker and its descendants
    bool clipsToViewport = true;
  };
  const TiXmlElement* MarkerElement(const std::string& reference) const;
  const MarkerContent& ReadMarkerContent(const TiXmlElement& marker);
  void DrawMarkers(const std::vector<PathVertex>& vertices, const ComputedStyle& style,
                   const Placement& placement);
  void DrawMarker(const TiXmlElement& marker, const PathVertex& vertex, bool start,
                  const ComputedStyle& style, const Placement& placement);
  // What the children of a marker or pattern inherit: the style of its own ancestors.
  const ComputedStyle& ContentStyle(const TiXmlElement& container);

  // walk_context_paint.cpp: context-fill and context-stroke resolved against the nearest
  // marked element or use being drawn; outside both they paint nothing.
  struct PaintContext {
    Paint fill, stroke;
  };
  class ContextPaintScope {
   public:
    // Inside the scope the context is the element of this style.
    ContextPaintScope(FullSvgWalk& walk, const ComputedStyle& style);
    // Inside the scope there is no context: the content of a pattern has none.
    explicit ContextPaintScope(FullSvgWalk& walk);
    ~ContextPaintScope();
    ContextPaintScope(const ContextPaintScope&) = delete;
    ContextPaintScope& operator=(const ContextPaintScope&) = delete;

   private:
    FullSvgWalk& walk_;
    PaintContext outer_;
  };
  Paint InContext(const Paint& paint) const;
  // The style itself, or a copy in `resolved` with its context paints resolved.
  const ComputedStyle& WithContextPaints(const ComputedStyle& style, ComputedStyle& resolved) const;

  // walk_patterns.cpp
  void DrawPatternArea(FixedOutline area, const Paint& paint, double opacity,
                       const SubpathList& subpaths, const Placement& placement);
  void DrawPatternInOneColour(FixedOutline area, const Paint& paint, double opacity,
                              const char* why);
  const PatternAttributes& ReadPattern(const TiXmlElement& pattern);

  void ApplyClipPath(const ComputedStyle& style, const Placement& placement, std::size_t firstArea);
  void ApplyMask(const ComputedStyle& style, const Placement& placement, std::size_t firstArea);
  void ClipAreasFrom(std::size_t firstArea, const FixedOutline& clip);
  using AreaOperation = bool (*)(const FixedOutline&, const FixedOutline&, FixedOutline&);
  FixedOutline Combined(AreaOperation operation, const FixedOutline& first,
                        const FixedOutline& second);
  // walk_bounding_box.cpp: the object bounding box of the element whose mark is innermost, in
  // its user space, mapped from the unit square of objectBoundingBox units. False for a box
  // without width or height.
  bool BoundingBox(const Affine& toRoot, Affine& unitToUser) const;
  // Open while an element with a clip-path or mask is drawn: the geometry of every shape drawn
  // meanwhile is kept for its bounding box.
  class BoxMark {
   public:
    BoxMark(FullSvgWalk& walk, const ComputedStyle& style);
    ~BoxMark();
    BoxMark(const BoxMark&) = delete;
    BoxMark& operator=(const BoxMark&) = delete;

   private:
    FullSvgWalk& walk_;
    bool open_;
  };
  void KeepBoxGeometry(const SubpathList& subpaths, const Affine& toRoot);
  ComputedStyle StyleFromAncestors(const TiXmlElement& element, const ViewportSize& viewport) const;
  FixedOutline LightArea(const std::vector<PaintedArea>& shapes, bool& approximated);
  std::vector<MaskStep> MaskSteps(std::vector<PaintedArea> shapes, bool alphaOnly);
  void MaskAreasFrom(std::size_t firstArea, const std::vector<MaskStep>& steps,
                     const FixedOutline* region);
  std::vector<PaintedArea> DrawReferencedContent(const TiXmlElement& container,
                                                 const Placement& placement, bool asClip);

  bool EnterReference(const TiXmlElement& element);
  void LeaveReference();
  // The tolerance for drawing, in root units and in an element's: each call counts as
  // consulting it.
  double Tolerance();
  double ElementTolerance(const Affine& toRoot);
  // Adds the outline's points to the edges drawn; false, the walk stopped, once past the bound.
  bool CountDrawnEdges(const SubpathList& outline);
  bool CountDrawnEdges(const FixedOutline& outline);
  std::uintptr_t StackUsed() const;

  const TiXmlElement& root_;
  ElementIndex index_;
  StyleResolver styles_;
  double tolerance_;
  bool toleranceConsulted_ = false;
  std::size_t stackBytes_;
  std::uintptr_t stackTop_ = 0;
  // The edges drawn so far; past bounds.drawnEdges the walk stops and the document is refused.
  double edgesDrawn_ = 0;
  bool tooManyEdges_ = false;
  // Uses whose drawing would come back to them: they draw nothing.
  std::unordered_set<const TiXmlElement*> circularUses_;
  // Inside a clipPath only geometry counts: every shape is filled by its clip-rule.
  bool clipMode_ = false;
  // The clip paths and masks being drawn: one met again is a cycle.
  std::vector<const TiXmlElement*> activeReferences_;
  // The last layer given to areas that share no area.
  std::uint32_t lastLayer_ = 0;
  // Shape geometry in root coordinates while a BoxMark is open, and where each open mark's
  // begins. A bounding box is of the fill geometry: strokes, clips and paint do not change it.
  std::vector<PointD> boxPoints_;
  std::vector<std::size_t> boxStarts_;
  // Drawing the content of an element of opacity 0 for its place in a bounding box only.
  bool geometryOnly_ = false;
  ViewportSize rootViewport_;
  std::unordered_map<const TiXmlElement*, MarkerContent> markerContents_;
  std::unordered_map<const TiXmlElement*, ComputedStyle> contentStyles_;
  PaintContext paintContext_;
  std::unordered_map<const TiXmlElement*, PatternAttributes> patterns_;
  double markerElementsDrawn_ = 0;
  FontLibrary fonts_;
  LineBreaking lineBreaking_;
  bool fontRulesCounted_ = false;
  ReferencedContentCache contentCache_;
};

}  // namespace korvane
