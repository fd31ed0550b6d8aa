#include "full_svg/full_svg_reader.h"

#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "app/loss_report.h"
#include "drawing/shape.h"
#include "drawing/svg_loader.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/painter_compositing.h"
#include "full_svg/svg_values.h"

namespace korvane {

namespace {

// The default tolerance is this fraction of the drawing's larger side: a thousandth is below
// what the eye sees at any size the drawing is shown whole, for a 16-unit icon and a
// 5000-unit map alike.
constexpr double kToleranceFraction = 0.001;
// Without a viewBox or a size renderers take a viewport of 300 by 150; the tolerance then
// comes from what the drawing covers, found by drawing it once with every curve as coarse as
// it goes, so that a drawing in huge units flattens as finely as the same one in small units.
constexpr double kDefaultViewportWidth = 300;
constexpr double kDefaultViewportHeight = 150;
constexpr double kSurveyTolerance = 1e300;

bool DeclaresItsSize(const TiXmlElement& root) {
  ViewBox box;
  const char* viewBox = root.Attribute("viewBox");
  if (viewBox != nullptr && ParseViewBox(viewBox, box) && box.width > 0 && box.height > 0)
    return true;
  return root.Attribute("width") != nullptr || root.Attribute("height") != nullptr;
}

// The root's user space: its viewBox, or its width and height in user units.
ViewportSize RootViewport(const TiXmlElement& root) {
  ViewBox box;
  const char* viewBox = root.Attribute("viewBox");
  if (viewBox != nullptr && ParseViewBox(viewBox, box) && box.width > 0 && box.height > 0)
    return ViewportSize{box.width, box.height};
  ViewportSize size{kDefaultViewportWidth, kDefaultViewportHeight};
  double length;
  const char* width = root.Attribute("width");
  if (width != nullptr && ParseLength(width, LengthAxis::kWidth, size, length) && length > 0)
    size.width = length;
  const char* height = root.Attribute("height");
  if (height != nullptr && ParseLength(height, LengthAxis::kHeight, size, length) && length > 0)
    size.height = length;
  return size;
}

std::int32_t DirectColour(const Rgb& colour) {
  return kDirectColourBase + (colour.red << 16 | colour.green << 8 | colour.blue);
}

StraightColour Background(const ReadingOptions& options) {
  const std::uint32_t colour = options.backgroundColour;
  const Rgb rgb{static_cast<std::uint8_t>(colour >> 16 & 0xFF),
                static_cast<std::uint8_t>(colour >> 8 & 0xFF),
                static_cast<std::uint8_t>(colour & 0xFF)};
  return WithAlpha(rgb, options.backgroundAlpha);
}

}  // namespace

double DefaultTolerance(const TiXmlElement& root) {
  const ViewportSize size = RootViewport(root);
  return std::max(size.width, size.height) * kToleranceFraction;
}

// A thousandth of the larger side of what the survey covers; 0 when it covers nothing.
double ToleranceFromExtent(const FullSvgWalk& survey) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (const PaintedArea& painted : survey.areas) {
    for (const FixedContour& contour : painted.area) {
      for (const FixedPoint& point : contour) {
        const PointD at = ToPointD(point);
        minX = any ? std::min(minX, at.x) : at.x;
        maxX = any ? std::max(maxX, at.x) : at.x;
        minY = any ? std::min(minY, at.y) : at.y;
        maxY = any ? std::max(maxY, at.y) : at.y;
        any = true;
      }
    }
  }
  return std::max(maxX - minX, maxY - minY) * kToleranceFraction;
}

namespace {

// The survey walks as a default-configured reading does; only then can it stand for one.
bool ReadsAsTheSurvey(const ReadingOptions& options) {
  return options.colourStep == kDefaultColourStep && !(options.maxDrawnEdges > 0) &&
         !(options.maxUseElements > 0) && !options.numberedColour;
}

void Configure(FullSvgWalk& walk, SvgLoader& drawing) {
  walk.banding.colourStep = drawing.readingOptions.colourStep;
  if (drawing.readingOptions.maxDrawnEdges > 0)
    walk.bounds.drawnEdges = drawing.readingOptions.maxDrawnEdges;
  if (drawing.readingOptions.maxUseElements > 0)
    walk.bounds.useElements = drawing.readingOptions.maxUseElements;
  if (drawing.readingOptions.numberedColour)
    walk.banding.colourCode = [&drawing](const Rgb& colour) {
      return drawing.readingOptions.numberedColour(DirectColour(colour));
    };
}

}  // namespace

bool ReadFullSvgDocument(SvgLoader& drawing, const TiXmlElement& root) {
  const std::size_t stackBytes = WalkStackBytes();
  double tolerance = drawing.readingOptions.tolerance;
  // A drawing of straight edges alone (squares, polygons, a map of line paths) consults no
  // tolerance, so its survey is already the reading: drawing it twice doubled the cost.
  std::optional<FullSvgWalk> survey;
  bool surveyReadable = false;
  if (!(tolerance > 0) && !DeclaresItsSize(root)) {
    survey.emplace(root, kSurveyTolerance, stackBytes);
    surveyReadable = survey->DrawDocument(RootViewport(root));
    if (surveyReadable) tolerance = ToleranceFromExtent(*survey);
  }
  if (!(tolerance > 0)) tolerance = DefaultTolerance(root);
  // The walk holds references into itself: it is chosen, never moved.
  std::optional<FullSvgWalk> reading;
  bool readable = surveyReadable;
  if (!(surveyReadable && !survey->ToleranceConsulted() &&
        ReadsAsTheSurvey(drawing.readingOptions))) {
    survey.reset();
    reading.emplace(root, tolerance, stackBytes);
    Configure(*reading, drawing);
    readable = reading->DrawDocument(RootViewport(root));
  }
  FullSvgWalk& walk = reading ? *reading : *survey;
  for (const auto& [why, count] : walk.rejections) drawing.rejections[why] += count;
  for (const auto& [why, count] : walk.approximations) drawing.approximations[why] += count;
  drawing.shapeElementsRead += walk.shapeElementsRead;
  if (!readable) {
    drawing.failureReason = walk.refusal;
    return false;
  }
  if (walk.areas.empty()) {
    // What drew nothing is said too, as the subset says it, though it is no fault of a
    // drawing that draws something.
    std::map<std::string, int> reasons = drawing.rejections;
    for (const auto& [why, count] : walk.drewNothing) reasons[why] += count;
    drawing.failureReason = DescribeNoShape(reasons, false);
    return false;
  }
  CompositedPicture picture = CompositeInPaintersOrder(
      std::move(walk.areas), Background(drawing.readingOptions), drawing.approximations);
  DecideOverNothing(picture.areas, drawing.approximations);
  for (const PaintedArea& painted : picture.areas) {
    drawing.AddShape(painted.area, DirectColour(painted.colour));
    drawing.shapes.back().disjointRun = painted.layer;
  }
  drawing.shapesShareNoArea = picture.shareNoArea;
  // An area left out as too faint over nothing is still a shape the drawing had.
  return true;
}

}  // namespace korvane
