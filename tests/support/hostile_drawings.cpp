/*
 * Writes SVG drawings, and one colour palette, as text whose size and nesting the caller chooses.
 * Most repeat, nest or cross-reference one construct, so that a short text can ask for far more
 * work than its length suggests. The functions keep no state, so equal arguments give equal text.
 * They join strings from a few small helpers, which neither escape nor check what they are given.
 */
#include "hostile_drawings.h"

#include <cmath>
#include <cstdio>

namespace korvane::test {

namespace {

// The tag is left open so that each drawing can add its own attributes and the closing bracket.
// The xlink prefix must be declared here for the references Use writes.
constexpr char kHeader[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

// Keeps six significant digits: 10.0001 survives, but 1234567 becomes 1.23457e+06. Steps between
// coordinates have to be chosen with that in mind.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The extra text is pasted straight after the last quote, so it must begin with a space.
std::string Rect(double x, double y, double width, double height, const std::string& extra = "") {
  return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) +
         "\" height=\"" + Number(height) + "\"" + extra + "/>";
}

std::string Use(const std::string& id, const std::string& extra = "") {
  return "<use xlink:href=\"#" + id + "\"" + extra + "/>";
}

// Keeps the low 24 bits. Callers pass i * 40503, which for 1 gives 009E37; the factor is odd, so
// colours do not repeat within the first 2^24 values of i.
std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", value & 0xFFFFFFu);
  return text;
}

}  // namespace

// Each group holds a rectangle and a reference to the next, so drawing g0 descends through as many
// levels as there are links. The small shifts add up: the rectangle of g3 lies 0.003 down.
std::string UseChain(int links) {
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 100 100\"><defs>";
  for (int i = 0; i < links; ++i) {
    drawing += "<g id=\"g" + std::to_string(i) + "\">" + Rect(i % 100, 0, 0.5, 1);
    // The last group refers to nothing, which ends the chain instead of naming an id that does not
    // exist.
    if (i + 1 < links) drawing += Use("g" + std::to_string(i + 1), " y=\"0.001\"");
    drawing += "</g>";
  }
  return drawing + "</defs>" + Use("g0") + "</svg>";
}

// Each group refers to all the others, so the references run in circles and following them without
// a check would never end. Even without revisiting a group the ways multiply: from m0 among four
// groups there are 3 * 2 * 1 = 6 full-length ones.
std::string MutualUses(int groups, int squares) {
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 1000 1000\">";
  for (int i = 0; i < squares; ++i)
    drawing += Rect(30 * (i % 30), 30 * (i / 30), 20, 20, " fill=\"#" + Hex(i * 40503u) + "\"");
  for (int i = 0; i < groups; ++i) {
    drawing += "<g id=\"m" + std::to_string(i) + "\">" + Rect(10 * i, 0, 5, 5);
    for (int j = 0; j < groups; ++j)
      if (j != i) drawing += Use("m" + std::to_string(j), " x=\"1\"");
    drawing += "</g>";
  }
  return drawing + "</svg>";
}

// Every level refers to the one below it several times, so the instances multiply while the text
// only adds up: a branching of 10 and a depth of 6 reach the empty t0 a million times per top from
// 60 references. Only the one rectangle has anything to paint.
std::string UseTree(int branching, int depth, int tops) {
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 100 100\"><defs><g id=\"t0\"/>";
  for (int level = 1; level <= depth; ++level) {
    drawing += "<g id=\"t" + std::to_string(level) + "\">";
    for (int i = 0; i < branching; ++i) drawing += Use("t" + std::to_string(level - 1));
    drawing += "</g>";
  }
  drawing += "</defs>" + Rect(0, 0, 10, 10);
  for (int i = 0; i < tops; ++i) drawing += Use("t" + std::to_string(depth));
  return drawing + "</svg>";
}

std::string UsedStrokedPolygon(int points, int uses) {
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 1000 1000\"><defs>";
  drawing += "<polygon id=\"p\" fill=\"none\" stroke=\"#000\" stroke-width=\"3\" points=\"";
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * M_PI * i / points;
    // Alternating radii make a zigzag, so the stroke has a real corner to join at nearly every
    // point.
    const double radius = i % 2 == 0 ? 40 : 35;
    drawing +=
        Number(50 + radius * std::cos(angle)) + "," + Number(50 + radius * std::sin(angle)) + " ";
  }
  drawing += "\"/></defs>";
  // Copies stand 9 apart in rows of 100: number 150 goes to (450, 9). After 10000 copies the
  // places repeat.
  for (int i = 0; i < uses; ++i)
    drawing +=
        Use("p", " x=\"" + Number(i % 100 * 9) + "\" y=\"" + Number(i / 100 % 100 * 9) + "\"");
  return drawing + "</svg>";
}

// Each rectangle at one level is itself clipped or masked by the next level, so resolving every
// reference anew costs width to the power of levels. With a width of 3 and 4 levels, 12 rectangles
// are written but the deepest are reached 81 times.
std::string ClipFanOut(int levels, int width, bool masks) {
  const std::string kind = masks ? "mask" : "clipPath";
  const std::string property = masks ? "mask" : "clip-path";
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 100 100\"><defs>";
  for (int level = 0; level < levels; ++level) {
    drawing += "<" + kind + " id=\"c" + std::to_string(level) + "\"";
    // Masks get a fixed region in user space, as the default one follows the box of whatever is
    // masked. Their white fill lets the masked content through in full.
    if (masks)
      drawing += " maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"100\" height=\"100\"";
    drawing += ">";
    const std::string extra =
        (masks ? " fill=\"#FFFFFF\"" : std::string()) +
        (level + 1 < levels ? " " + property + "=\"url(#c" + std::to_string(level + 1) + ")\""
                            : std::string());
    for (int i = 0; i < width; ++i) drawing += Rect(i * 10 + level, level, 8, 90 - level, extra);
    drawing += "</" + kind + ">";
  }
  return drawing + "</defs>" + Rect(0, 0, 100, 100, " " + property + "=\"url(#c0)\"") + "</svg>";
}

// The clip is a ring of circles that overlap their neighbours from 24 circles on, and all users
// refer to it. User rectangles are a tenth wider than their step, so each overlaps the next: ten
// of them are 100 wide and 90 apart.
std::string SharedClip(int circles, int users) {
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 1000 1000\"><clipPath id=\"c\">";
  for (int i = 0; i < circles; ++i) {
    const double angle = 2 * M_PI * i / circles;
    drawing += "<circle cx=\"" + Number(500 + 300 * std::cos(angle)) + "\" cy=\"" +
               Number(500 + 300 * std::sin(angle)) + "\" r=\"40\"/>";
  }
  drawing += "</clipPath>";
  for (int i = 0; i < users; ++i)
    drawing += Rect(i * 900.0 / users, 0, 1000.0 / users, 1000,
                    " clip-path=\"url(#c)\" fill=\"#" + Hex(i * 40503u) + "\"");
  return drawing + "</svg>";
}

// Circles of radius 4 sit in cells of 10, which leaves gaps of 2, so the clip falls into as many
// pieces as there are circles. Ten circles need a side of 4, making the drawing 40 wide.
std::string ClipOfSeparateCircles(int circles) {
  const int side = static_cast<int>(std::ceil(std::sqrt(circles)));
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 " + std::to_string(side * 10) + " " +
                        std::to_string(side * 10) + "\"><clipPath id=\"c\">";
  for (int i = 0; i < circles; ++i)
    drawing += "<circle cx=\"" + std::to_string(i % side * 10 + 5) + "\" cy=\"" +
               std::to_string(i / side * 10 + 5) + "\" r=\"4\"/>";
  drawing += "</clipPath>";
  return drawing + Rect(0, 0, side * 10, side * 10, " clip-path=\"url(#c)\"") + "</svg>";
}

// The dash list stands on the root and is inherited through all the groups, so copying it at each
// level costs entries times depth. Only the innermost path has a stroke to use it.
std::string DashArrayOverNesting(int entries, int depth) {
  std::string dashes;
  for (int i = 0; i < entries; ++i) dashes += i == 0 ? "1" : ",1";
  std::string drawing =
      std::string(kHeader) + " viewBox=\"0 0 100 100\" stroke-dasharray=\"" + dashes + "\">";
  for (int i = 0; i < depth; ++i) drawing += "<g>";
  drawing += "<path d=\"M0,50H100\" stroke=\"#000\"/>";
  for (int i = 0; i < depth; ++i) drawing += "</g>";
  return drawing + "</svg>";
}

std::string TextPropertyOverNesting(const std::string& property, int entries, int depth) {
  std::string value;
  for (int i = 0; i < entries; ++i) {
    if (i > 0) value += ',';
    // Families get distinct names such as F0,F1; other properties get a quoted tag and a number,
    // such as 'f0' 1, with tags repeating after 1000. The quotes are single because the
    // attribute's own are double.
    value += property == "font-family" ? "F" + std::to_string(i)
                                       : "'f" + std::to_string(i % 1000) + "' 1";
  }
  std::string drawing =
      std::string(kHeader) + " viewBox=\"0 0 100 100\" " + property + "=\"" + value + "\">";
  for (int i = 0; i < depth; ++i) drawing += "<g>";
  drawing += "<text y=\"50\">abc</text>";
  for (int i = 0; i < depth; ++i) drawing += "</g>";
  return drawing + "</svg>";
}

// Centres move by a fiftieth of the radius, so the circles overlap heavily: at radius 1000 they
// are 20 apart, and the first still meets the hundredth. There is no viewBox to give the drawing a
// size.
std::string HugeCircles(int count, double radius) {
  std::string drawing = std::string(kHeader) + ">";
  for (int i = 0; i < count; ++i)
    drawing += "<circle cx=\"" + Number(i * radius / 50) + "\" cy=\"0\" r=\"" + Number(radius) +
               "\" fill=\"#" + Hex(i * 40503u) + "\"/>";
  return drawing + "</svg>";
}

// The rectangle is five billion times as wide as the polygon beside it, so a tolerance or grid
// fitted to the whole extent is far too coarse for the polygon. Number leaves corners beyond 1000
// two decimals, so very many corners start to coincide.
std::string HugeRectBesideFineCircle(int corners) {
  std::string points;
  for (int k = 0; k < corners; ++k) {
    const double turn = 2 * M_PI * k / corners;
    points +=
        Number(1000 + 1000 * std::cos(turn)) + "," + Number(1000 + 1000 * std::sin(turn)) + " ";
  }
  return std::string(kHeader) +
         "><rect x=\"0\" y=\"0\" width=\"10000000000000\" height=\"10\" fill=\"#f00\"/>"
         "<polygon points=\"" +
         points + "\" fill=\"#0f0\"/></svg>";
}

std::string TiledTranslucentGlows(int uses, int dots) {
  std::string drawing =
      std::string(kHeader) +
      " viewBox=\"0 0 300 300\"><defs><radialGradient id=\"glow\"><stop offset=\"0\" "
      "stop-color=\"#fff\"/><stop offset=\"1\" stop-color=\"#000\" stop-opacity=\"0\"/>"
      "</radialGradient><g id=\"t\"><ellipse cx=\"30\" cy=\"30\" rx=\"28\" ry=\"25\" "
      "fill=\"url(#glow)\" opacity=\".25\"/>";
  for (int k = 0; k < dots; ++k)
    drawing += "<circle cx=\"" + Number(30 + 20 * std::cos(k * 2.4)) + "\" cy=\"" +
               Number(30 + 20 * std::sin(k * 1.7)) + "\" r=\"2\"/>";
  drawing += "</g></defs>";
  constexpr int kPerRow = 8;
  constexpr double kStep = 14;
  // Clones stand 14 apart while the ellipse is 56 wide, so each overlaps up to three on either
  // side in its row. The mirrored ones map y to 60 - y, which keeps the ellipse's centre at 30 and
  // the grid regular.
  for (int u = 0; u < uses; ++u) {
    const std::string x = Number(u % kPerRow * kStep), y = Number(u / kPerRow * kStep);
    // Every other clone mirrored, so that its rings of bands cross its neighbours'.
    const std::string transform =
        u % 2 ? "matrix(1,0,0,-1," + x + "," + Number(60 + u / kPerRow * kStep) + ")"
              : "translate(" + x + "," + y + ")";
    drawing += "<use xlink:href=\"#t\" transform=\"" + transform + "\"/>";
  }
  return drawing + "</svg>";
}

// Each segment is a wave from one multiple of 10 to the next, starting where the last one ended;
// segment 1 runs from 10 to 20 with controls at 13 and 17. Coordinates stay exact in Number's six
// digits up to 100000 segments.
std::string CubicPath(int segments) {
  std::string data = "M0,0";
  for (int i = 0; i < segments; ++i) {
    const double x = i * 10.0;
    data += "C" + Number(x + 3) + ",8 " + Number(x + 7) + ",-8 " + Number(x + 10) + ",0";
  }
  data += "V20H0Z";
  return std::string(kHeader) + " viewBox=\"0 0 " + Number(segments * 10.0) + " 20\"><path d=\"" +
         data + "\"/></svg>";
}

// The letters are set a thousand times larger than the viewBox. Each use is shifted by 0.001 so
// that no two copies need be identical.
std::string HugeTextUsed(int glyphs, int uses) {
  const std::string letters = "O@S8";
  std::string text;
  for (int i = 0; i < glyphs; ++i) text += letters[i % letters.size()];
  std::string drawing = std::string(kHeader) +
                        " viewBox=\"0 0 100 100\"><defs><text id=\"t\" font-family=\"DejaVu Sans\" "
                        "font-size=\"100000\">" +
                        text + "</text></defs>";
  for (int i = 0; i < uses; ++i) drawing += Use("t", " y=\"" + Number(i * 0.001) + "\"");
  return drawing + "</svg>";
}

// All rules match all rectangles, so 3000 of each make nine million matches. The rules weigh the
// same, so the last one colours everything.
std::string ManyRules(int count) {
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 1000 1000\"><style>";
  for (int i = 0; i < count; ++i) drawing += "rect{fill:#" + Hex(i * 40503u) + "}\n";
  drawing += "</style>";
  for (int i = 0; i < count; ++i) drawing += Rect(i % 200 * 5, i / 200 * 5, 4, 4);
  return drawing + "</svg>";
}

// Here rule i matches only rectangle i, yet trying each rule on each element still takes count
// times count tests.
std::string ManyAttributeRules(int count) {
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 1000 1000\"><style>";
  for (int i = 0; i < count; ++i)
    drawing += "[data-n=\"" + std::to_string(i) + "\"]{fill:#" + Hex(i * 40503u) + "}\n";
  drawing += "</style>";
  for (int i = 0; i < count; ++i)
    drawing += Rect(i % 200 * 5, i / 200 * 5, 4, 4, " data-n=\"" + std::to_string(i) + "\"");
  return drawing + "</svg>";
}

// The last rule wins again: of 10 rules it is the one with 1 + 9 % 7 = 3px. The 4 added to y is
// there because text stands on its baseline.
std::string ManyTextRules(int count) {
  std::string drawing = std::string(kHeader) + " viewBox=\"0 0 1000 1000\"><style>";
  for (int i = 0; i < count; ++i)
    drawing += "text{font-size:" + std::to_string(1 + i % 7) + "px}\n";
  drawing += "</style>";
  for (int i = 0; i < count; ++i)
    drawing += "<text x=\"" + std::to_string(i % 200 * 5) + "\" y=\"" +
               std::to_string(i / 200 * 5 + 4) + "\">a</text>";
  return drawing + "</svg>";
}

// Squares of 2 at steps of 3 never touch, so none hides or joins another. Five squares need a side
// of 3 and a viewBox of 9.
std::string SquaresApart(int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  std::string drawing =
      "<svg viewBox=\"0 0 " + std::to_string(side * 3) + " " + std::to_string(side * 3) + "\">";
  for (int i = 0; i < count; ++i)
    drawing += "<rect x=\"" + std::to_string(i % side * 3) + "\" y=\"" +
               std::to_string(i / side * 3) + "\" width=\"2\" height=\"2\" fill=\"#" +
               Hex(i * 40503u) + "\"/>";
  return drawing + "</svg>";
}

std::string LargePalette(int count) {
  std::string palette;
  // The product wraps at 32 bits before the shift, which then leaves its upper 24 bits as the
  // colour: entry 1 gets #9E3779.
  for (int i = 0; i < count; ++i)
    palette += "0 !COLOUR c CODE " + std::to_string(1000 + i) + " VALUE #" +
               Hex(static_cast<unsigned>(i) * 2654435761u >> 8) + " EDGE #333333\n";
  return palette;
}

namespace {

// Right triangles in a path's data, each point taken through the matrix [xx xy; yx yy].
std::string StackedRightTriangleData(int count, double xx, double xy, double yx, double yy) {
  std::string data;
  const auto point = [&](double x, double y) {
    return Number(xx * x + xy * y) + "," + Number(yx * x + yy * y);
  };
  for (int i = 0; i < count; ++i) {
    // The smallest step that Number's six digits still keep apart at 10, as in 10.0001; a finer
    // one would make the far corners of neighbouring triangles coincide.
    const double x = i * 1e-4;
    // The right angle at the left corner, then at the right one turning the other way.
    if (i % 2 == 0)
      data += "M" + point(x, 0) + "L" + point(x + 10, 0) + "L" + point(x, 10) + "Z";
    else
      data += "M" + point(x, 0) + "L" + point(x + 10, 10) + "L" + point(x + 10, 0) + "Z";
  }
  return data;
}

}  // namespace

std::string StackedRightTriangles(int count) {
  return "<svg viewBox=\"0 0 20 20\"><path d=\"" + StackedRightTriangleData(count, 1, 0, 0, 1) +
         "\"/></svg>";
}

// The four matrices lay the shared base line along x, along y and along both diagonals. All of it
// goes into one path, so the stacks also cross each other within a single shape.
std::string StackedRightTrianglesAlongEveryDirection(int count) {
  return "<svg viewBox=\"-20 -20 40 40\"><path d=\"" + StackedRightTriangleData(count, 1, 0, 0, 1) +
         StackedRightTriangleData(count, 0, 1, 1, 0) + StackedRightTriangleData(count, 1, 0, 1, 1) +
         StackedRightTriangleData(count, 1, 0, -1, 1) + "\"/></svg>";
}

}  // namespace korvane::test
