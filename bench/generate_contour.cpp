// Writes a drawing of one long contour for the benchmark, the same bytes for the same
// arguments on every platform:
//
//   generate_contour <kind> <point count> <seed> <output.svg>
//
// Kinds that do not cross themselves:
//   wavy      a circle whose radius alternates between 400 and 380 at every point
//   zigzag-x  a strip whose top edge is a zigzag of teeth along x; zigzag-y the same along y
//   spiral    a band winding 500 times around a centre and back
//   comb      a bar with long thin rectangular teeth
//   walk      the outer boundary of the pixels a random walk visits (like a traced bitmap)
// and two that do, measured but not held to the same bounds:
//   zigzag-crossing  teeth that each lean over the next one
//   walk-crossing    a random walk with steps in any direction, closed by its last edge
// Each with the suffix "-hole" is the same contour as a hole in a rectangle (one path), and
// with "-between" the contour between two rectangles, one below it and one over a part of it.
// And small drawings that once cost minutes, the count being that of teeth or triangles:
//   teeth-on-edge      a polygon with teeth along its left edge
//   teeth-under-bar    a polygon with teeth along its top edge, under a bar across them all
//   shifted-triangles  one path of triangles on one base line, each shifted by 1e-4, over a rect
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr double kWavyCentre = 500.0, kWavyOuter = 400.0, kWavyInner = 380.0;
// Zigzags and combs grow in length, not in density, with their point count.
constexpr double kZigzagStep = 0.01, kZigzagBase = 100.0, kZigzagTooth = 10.0;
constexpr int kSpiralTurns = 500;
constexpr double kSpiralPitch = 2.0, kSpiralWidth = 1.0;
constexpr double kCombPitch = 1.0, kCombToothWidth = 0.5, kCombBar = 10.0, kCombLength = 500.0;
// The walk's pixels are this large in drawing units.
constexpr double kWalkPixel = 0.5;

struct Point {
  double x, y;
};
using Contour = std::vector<Point>;

// mt19937's output is fixed by the standard; the library's distributions are not.
class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}
  double Uniform() { return static_cast<double>(engine_()) / 4294967296.0; }
  unsigned Below(unsigned count) { return engine_() % count; }

 private:
  std::mt19937 engine_;
};

Contour Wavy(long count) {
  Contour contour;
  for (long k = 0; k < count; ++k) {
    const double angle = 2 * kPi * static_cast<double>(k) / static_cast<double>(count);
    const double radius = k % 2 == 0 ? kWavyOuter : kWavyInner;
    contour.push_back(
        {kWavyCentre + radius * std::cos(angle), kWavyCentre + radius * std::sin(angle)});
  }
  return contour;
}

Contour ZigzagAlongX(long count, bool crossing) {
  const long teeth = std::max(2L, count - 2);
  Contour contour = {{0, 0}};
  for (long k = 0; k < teeth; ++k) {
    // A crossing tooth's tip leans a step and a half forward, over the next tooth's rise.
    const double lean = crossing && k % 2 == 1 ? 1.5 * kZigzagStep : 0.0;
    contour.push_back({static_cast<double>(k) * kZigzagStep + lean,
                       kZigzagBase + (k % 2 == 1 ? kZigzagTooth : 0.0)});
  }
  contour.push_back({static_cast<double>(teeth - 1) * kZigzagStep, 0});
  return contour;
}

Contour Transposed(Contour contour) {
  for (Point& point : contour) std::swap(point.x, point.y);
  return contour;
}

Contour Spiral(long count) {
  const long perArm = std::max(4L, count / 2);
  const double turns = kSpiralTurns;
  Contour contour;
  for (long k = 0; k < perArm; ++k) {  // outward along the outer edge of the band
    const double t = static_cast<double>(k) / static_cast<double>(perArm - 1);
    const double angle = 2 * kPi * turns * t, radius = kSpiralWidth + kSpiralPitch * turns * t;
    contour.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  for (long k = perArm; k-- > 0;) {  // and back along its inner edge
    const double t = static_cast<double>(k) / static_cast<double>(perArm - 1);
    const double angle = 2 * kPi * turns * t, radius = kSpiralPitch * turns * t;
    contour.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  return contour;
}

Contour Comb(long count) {
  const long teeth = std::max(1L, (count - 2) / 4);
  Contour contour = {{0, 0}};
  for (long k = 0; k < teeth; ++k) {
    const double x = static_cast<double>(k) * kCombPitch;
    contour.push_back({x, kCombBar});
    contour.push_back({x, kCombBar + kCombLength});
    contour.push_back({x + kCombToothWidth, kCombBar + kCombLength});
    contour.push_back({x + kCombToothWidth, kCombBar});
  }
  contour.back() = {static_cast<double>(teeth - 1) * kCombPitch + kCombToothWidth, 0};
  return contour;
}

// The pixels a lattice walk of the given steps visits, on a square bitmap.
struct Bitmap {
  long side = 0;
  std::vector<char> filled;
  bool At(long x, long y) const {
    return x >= 0 && y >= 0 && x < side && y < side && filled[y * side + x];
  }
};

Bitmap WalkPixels(long steps, unsigned seed) {
  Random random(seed);
  Bitmap bitmap;
  bitmap.side = 6 * static_cast<long>(std::sqrt(static_cast<double>(steps))) + 16;
  bitmap.filled.assign(bitmap.side * bitmap.side, 0);
  long x = bitmap.side / 2, y = bitmap.side / 2;
  for (long k = 0; k < steps; ++k) {
    bitmap.filled[y * bitmap.side + x] = 1;
    const long dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    const unsigned d = random.Below(4);
    x = std::clamp(x + dx[d], 1L, bitmap.side - 2);
    y = std::clamp(y + dy[d], 1L, bitmap.side - 2);
  }
  return bitmap;
}

// Follows the outer boundary of the pixels with them on the right, from the top left pixel's
// top edge, keeping the corners. Pixels that touch only at a corner are kept apart, so the
// boundary may touch itself there, as a tracer's does.
Contour TraceOuterBoundary(const Bitmap& bitmap) {
  long startX = 0, startY = 0;
  for (long k = 0; k < bitmap.side * bitmap.side; ++k)
    if (bitmap.filled[k]) {
      startX = k % bitmap.side;
      startY = k / bitmap.side;
      break;
    }
  const long dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};  // east, south, west, north
  const auto pixelAt = [&](long vx, long vy, long sx, long sy) {
    return bitmap.At(vx + (sx - 1) / 2, vy + (sy - 1) / 2);
  };
  Contour contour;
  long x = startX, y = startY;
  int d = 0;
  do {
    x += dx[d];
    y += dy[d];
    const int right = (d + 1) % 4, left = (d + 3) % 4;
    const bool aheadRight = pixelAt(x, y, dx[d] + dx[right], dy[d] + dy[right]);
    const bool aheadLeft = pixelAt(x, y, dx[d] + dx[left], dy[d] + dy[left]);
    const int turn = aheadRight ? (aheadLeft ? left : d) : right;
    if (turn != d) contour.push_back({x * kWalkPixel, y * kWalkPixel});
    d = turn;
  } while (x != startX || y != startY || d != 0);
  return contour;
}

Contour TracedWalk(long count, unsigned seed) {
  // The boundary's corners grow a little slower than the steps: a few trial runs find the
  // walk whose boundary has about the given number of corners.
  long steps = 3 * count;
  Contour contour = TraceOuterBoundary(WalkPixels(steps, seed));
  for (int trial = 0; trial < 3; ++trial) {
    steps = static_cast<long>(static_cast<double>(steps) * count / contour.size()) + 1;
    contour = TraceOuterBoundary(WalkPixels(steps, seed));
  }
  return contour;
}

Contour CrossingWalk(long count, unsigned seed) {
  Random random(seed);
  Contour contour;
  double x = 0, y = 0;
  for (long k = 0; k < count; ++k) {
    contour.push_back({x, y});
    const double angle = 2 * kPi * random.Uniform();
    x += std::cos(angle);
    y += std::sin(angle);
  }
  return contour;
}

bool MakeContour(const std::string& kind, long count, unsigned seed, Contour& contour) {
  if (kind == "wavy")
    contour = Wavy(count);
  else if (kind == "zigzag-x")
    contour = ZigzagAlongX(count, false);
  else if (kind == "zigzag-y")
    contour = Transposed(ZigzagAlongX(count, false));
  else if (kind == "spiral")
    contour = Spiral(count);
  else if (kind == "comb")
    contour = Comb(count);
  else if (kind == "walk")
    contour = TracedWalk(count, seed);
  else if (kind == "zigzag-crossing")
    contour = ZigzagAlongX(count, true);
  else if (kind == "walk-crossing")
    contour = CrossingWalk(count, seed);
  else
    return false;
  return true;
}

void AppendPoint(std::string& out, const Point& point) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f,%.3f", point.x, point.y);
  out += text;
}

void AppendSubpath(std::string& out, const Contour& contour) {
  out += "M";
  AppendPoint(out, contour[0]);
  out += " L";
  for (std::size_t k = 1; k < contour.size(); ++k) {
    if (k > 1) out += ' ';
    AppendPoint(out, contour[k]);
  }
  out += " Z";
}

double SignedArea(const Contour& contour) {
  double twice = 0;
  for (std::size_t k = 0; k < contour.size(); ++k) {
    const Point& a = contour[k];
    const Point& b = contour[(k + 1) % contour.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// The frame running the other way round from the contour, so that the contour is a hole in it
// by the nonzero rule as well as by the odd one.
Contour TurnedAgainst(Contour frame, const Contour& contour) {
  if ((SignedArea(frame) > 0) == (SignedArea(contour) > 0))
    std::reverse(frame.begin(), frame.end());
  return frame;
}

// A rectangle a tenth larger than the contour's bounds on every side.
Contour Frame(const Contour& contour) {
  double minX = contour[0].x, maxX = minX, minY = contour[0].y, maxY = minY;
  for (const Point& p : contour) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const double marginX = (maxX - minX) / 10 + 1, marginY = (maxY - minY) / 10 + 1;
  minX -= marginX, maxX += marginX, minY -= marginY, maxY += marginY;
  return {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
}

// A rect over the frame's whole height and the given share of its width.
std::string RectElement(const Contour& frame, double from, double to, const char* fill) {
  const double width = frame[1].x - frame[0].x, height = frame[2].y - frame[0].y;
  char text[256];
  std::snprintf(text, sizeof text,
                "<rect x=\"%.4f\" y=\"%.4f\" width=\"%.4f\" height=\"%.4f\" fill=\"%s\"/>\n",
                frame[0].x + from * width, frame[0].y, (to - from) * width, height, fill);
  return text;
}

bool CutSuffix(std::string& kind, const std::string& suffix) {
  if (kind.size() <= suffix.size() ||
      kind.compare(kind.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  kind.resize(kind.size() - suffix.size());
  return true;
}

std::string PolygonElement(const Contour& contour, const char* fill) {
  std::string out = "<polygon points=\"";
  for (std::size_t k = 0; k < contour.size(); ++k) {
    if (k > 0) out += ' ';
    AppendPoint(out, contour[k]);
  }
  return out + "\" fill=\"" + fill + "\"/>\n";
}

// Teeth one unit apart and fifty long on the left edge (rising along y) or the top edge.
Contour TeethOnEdge(long teeth, bool alongY) {
  Contour contour = {{0, 0}, {static_cast<double>(teeth), 0}};
  for (long k = teeth; k-- > 0;) {
    contour.push_back({static_cast<double>(k) + 1.0, 100});
    contour.push_back({static_cast<double>(k) + 0.5, 150.5});
  }
  return alongY ? Transposed(contour) : contour;
}

// The body of a drawing of several elements; false for the kinds of one contour.
bool MakeSmallCostlyDrawing(const std::string& kind, long count, std::string& out) {
  if (kind == "teeth-on-edge") {
    out += PolygonElement(TeethOnEdge(count, true), "#804020");
  } else if (kind == "teeth-under-bar") {
    out += PolygonElement(TeethOnEdge(count, false), "#804020");
    out += "<rect x=\"-10\" y=\"120\" width=\"" + std::to_string(count + 20) +
           "\" height=\"10\" fill=\"#0000FF\"/>\n";
  } else if (kind == "shifted-triangles") {
    out += "<rect x=\"-5\" y=\"-5\" width=\"30\" height=\"30\" fill=\"#0000FF\"/>\n<path d=\"";
    for (long k = 0; k < count; ++k) {
      char text[128];
      const double shift = 1e-4 * static_cast<double>(k);
      std::snprintf(text, sizeof text, "%sM%.4f,0 L%.4f,0 L%.4f,10 Z", k > 0 ? " " : "", shift,
                    10 + shift, 5 + shift);
      out += text;
    }
    out += "\" fill=\"#FF0000\"/>\n";
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long count = argc == 5 ? std::strtol(argv[2], &end, 10) : 0;
  std::string kind = argc == 5 ? argv[1] : "";
  const bool hole = CutSuffix(kind, "-hole");
  const bool between = !hole && CutSuffix(kind, "-between");
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  Contour contour;
  const bool readable = argc == 5 && count >= 4 && *end == '\0';
  if (readable && !hole && !between && MakeSmallCostlyDrawing(kind, count, out)) {
  } else if (readable &&
             MakeContour(kind, count, static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                         contour)) {
    const Contour frame = Frame(contour);
    if (between) out += RectElement(frame, 0.0, 0.6, "#C03020");
    out += "<path d=\"";
    if (hole) {
      AppendSubpath(out, TurnedAgainst(frame, contour));
      out += ' ';
    }
    AppendSubpath(out, contour);
    out += "\" fill=\"#3060C0\"/>\n";
    if (between) out += RectElement(frame, 0.4, 1.0, "#20A040");
  } else {
    std::fprintf(stderr,
                 "usage: generate_contour <kind>[-hole|-between] <count> <seed> <output.svg>\n");
    return 1;
  }
  out += "</svg>\n";
  std::FILE* file = std::fopen(argv[4], "wb");
  if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
      std::fclose(file) != 0) {
    std::fprintf(stderr, "generate_contour: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
