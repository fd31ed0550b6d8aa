/*
 * Reads SVG attribute texts into numbers, boxes, alignments, points and path segments by running
 * SVG++'s parsers over them. Except for path data, a Parse function makes a fresh ValueContext,
 * the parser stores its result through the set overload that fits the attribute tag, and the
 * function copies the result out. On an error the caller's variable keeps its old value, but
 * ParsePoints still hands over the points read so far. Path data takes another way:
 * PathEventsAdapter passes each segment straight to the caller's PathEvents, so segments before an
 * error have already been delivered.
 */
#include "full_svg/svg_values.h"

#include <boost/range/as_literal.hpp>
#include <cstring>
#include <string>
#include <svgpp/factory/unitless_length.hpp>
#include <svgpp/parser/length.hpp>
#include <svgpp/parser/list_of_points.hpp>
#include <svgpp/parser/misc.hpp>
#include <svgpp/parser/number.hpp>
#include <svgpp/parser/path_data.hpp>

#include "full_svg/arc_radius_signs.h"

namespace korvane {

namespace {

namespace coordinate = svgpp::tag::coordinate;

// SVG++ throws on a value it cannot read; a failure here is a value like any other.
struct ReturnFalseOnError {
  template <class Context, class AttributeTag, class Value>
  static bool parse_failed(const Context&, AttributeTag, const Value&) {
    return false;
  }
};

using ErrorPolicy = svgpp::error_policy<ReturnFalseOnError>;

// Takes absolute coordinates only: there is no overload for relative ones and no method for a
// shorthand, so the parser's path policy must have resolved both before it calls in here.
struct PathEventsAdapter {
  PathEvents& events;

  void path_move_to(double x, double y, coordinate::absolute) { events.MoveTo({x, y}); }
  void path_line_to(double x, double y, coordinate::absolute) { events.LineTo({x, y}); }
  void path_quadratic_bezier_to(double x1, double y1, double x, double y, coordinate::absolute) {
    events.QuadraticTo({x1, y1}, {x, y});
  }
  void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                            coordinate::absolute) {
    events.CubicTo({x1, y1}, {x2, y2}, {x, y});
  }
  void path_elliptical_arc_to(double rx, double ry, double rotation, bool largeArc, bool sweep,
                              double x, double y, coordinate::absolute) {
    events.ArcTo(rx, ry, rotation, largeArc, sweep, {x, y});
  }
  void path_close_subpath() { events.Close(); }
  // SVG++ calls this at the end of the path. PathEvents has no such event, but without the method
  // the parser would not compile.
  void path_exit() {}
};

double AlignOf(svgpp::tag::min_tag) {
  return 0;
}
double AlignOf(svgpp::tag::mid_tag) {
  return 0.5;
}
double AlignOf(svgpp::tag::max_tag) {
  return 1;
}

using LengthFactory = svgpp::factory::length::unitless<>;

// Receives what the parsers read. SVG++ looks up length_factory_type, length_factory and set by
// these very names, so renaming one breaks the build.
struct ValueContext {
  using length_factory_type = const LengthFactory;
  LengthFactory factory;
  double number = 0;
  ViewBox box;
  AspectRatio ratio;
  std::vector<PointD> points;

  const LengthFactory& length_factory() const { return factory; }

  // Takes any attribute with a single number, here width, height, r and opacity. The overloads
  // below differ in their argument lists and take the compound values.
  template <class AttributeTag>
  void set(AttributeTag, double value) {
    number = value;
  }
  void set(svgpp::tag::attribute::viewBox, double x, double y, double width, double height) {
    box = ViewBox{x, y, width, height};
  }
  // With none the drawing is stretched, so the two alignments only repeat the defaults. The bool,
  // the grammar's defer keyword, is ignored in all three overloads.
  void set(svgpp::tag::attribute::preserveAspectRatio, bool, svgpp::tag::value::none) {
    ratio = AspectRatio{true, 0.5, 0.5, false};
  }
  // "xMinYMax meet" arrives here and gives alignX 0, alignY 1 and slice false.
  template <class Align>
  void set(svgpp::tag::attribute::preserveAspectRatio, bool, Align, svgpp::tag::value::meet) {
    ratio = AspectRatio{false, AlignOf(typename Align::x()), AlignOf(typename Align::y()), false};
  }
  template <class Align>
  void set(svgpp::tag::attribute::preserveAspectRatio, bool, Align, svgpp::tag::value::slice) {
    ratio = AspectRatio{false, AlignOf(typename Align::x()), AlignOf(typename Align::y()), true};
  }
  template <class Range>
  void set(svgpp::tag::attribute::points, const Range& range) {
    // The points are stored one by one while the range is walked, so those before an error are
    // kept.
    for (const auto& pair : range) points.push_back(PointD{pair.first, pair.second});
  }
};

using LengthPolicy = svgpp::length_policy<svgpp::policy::length::forward_to_method<ValueContext>>;

// The attribute tag decides what a percentage refers to: in a viewport of 200 by 100, 50% is 100
// for width but 50 for height.
template <class AttributeTag>
bool ParseLengthAs(const char* text, ValueContext& context) {
  return svgpp::value_parser<svgpp::tag::type::length, LengthPolicy, ErrorPolicy>::parse(
      AttributeTag(), context, boost::as_literal(text), svgpp::tag::source::attribute());
}

}  // namespace

bool ParsePathData(const char* text, PathEvents& events) {
  PathEventsAdapter adapter{events};
  std::string unsignedRadii;
  // text then points into unsignedRadii, which must therefore live until the parser has returned.
  if (WithoutArcRadiusSigns(text, unsignedRadii)) text = unsignedRadii.c_str();
  return svgpp::value_parser<svgpp::tag::type::path_data, ErrorPolicy>::parse(
      svgpp::tag::attribute::d(), adapter, boost::as_literal(text),
      svgpp::tag::source::attribute());
}

bool ParseLength(const char* text, LengthAxis axis, const ViewportSize& viewport, double& length) {
  ValueContext context;
  // Units are converted during parsing, so the factory needs the viewport and font size first.
  // With a font size of 16, 2em gives 32 and 2ex gives 16.
  context.factory.set_viewport_size(viewport.width, viewport.height);
  context.factory.set_em_coefficient(viewport.fontSize);
  context.factory.set_ex_coefficient(viewport.fontSize / 2);
  bool parsed = false;
  switch (axis) {
    case LengthAxis::kWidth:
      parsed = ParseLengthAs<svgpp::tag::attribute::width>(text, context);
      break;
    case LengthAxis::kHeight:
      parsed = ParseLengthAs<svgpp::tag::attribute::height>(text, context);
      break;
    case LengthAxis::kOther:
      parsed = ParseLengthAs<svgpp::tag::attribute::r>(text, context);
      break;
  }
  if (!parsed) return false;
  length = context.number;
  return true;
}

// The opacity tag only selects the single-number overload of set. No range is applied here, so a
// caller that needs 0 to 1 must clamp the number itself.
bool ParseNumber(const char* text, double& number) {
  ValueContext context;
  if (!svgpp::value_parser<svgpp::tag::type::number, ErrorPolicy>::parse(
          svgpp::tag::attribute::opacity(), context, boost::as_literal(text),
          svgpp::tag::source::attribute()))
    return false;
  number = context.number;
  return true;
}

bool ParseViewBox(const char* text, ViewBox& box) {
  ValueContext context;
  if (!svgpp::value_parser<svgpp::tag::attribute::viewBox, ErrorPolicy>::parse(
          svgpp::tag::attribute::viewBox(), context, boost::as_literal(text),
          svgpp::tag::source::attribute()))
    return false;
  box = context.box;
  return true;
}

bool ParseAspectRatio(const char* text, AspectRatio& ratio) {
  ValueContext context;
  if (!svgpp::value_parser<svgpp::tag::attribute::preserveAspectRatio, ErrorPolicy>::parse(
          svgpp::tag::attribute::preserveAspectRatio(), context, boost::as_literal(text),
          svgpp::tag::source::attribute()))
    return false;
  ratio = context.ratio;
  return true;
}

bool ParsePoints(const char* text, std::vector<PointD>& points) {
  ValueContext context;
  const bool parsed = svgpp::value_parser<svgpp::tag::attribute::points, ErrorPolicy>::parse(
      svgpp::tag::attribute::points(), context, boost::as_literal(text),
      svgpp::tag::source::attribute());
  // Appends without clearing what the caller's list already holds, and does so before the result
  // is returned: "1,2 3,4 5" adds two points and still gives false.
  points.insert(points.end(), context.points.begin(), context.points.end());
  return parsed;
}

}  // namespace korvane
