// Writes a drawing for the benchmark: a fixed number of filled shapes in one of the layouts
// below, the same bytes for the same arguments on every platform.
//
//   generate_drawing <layout> <shape count> <seed> <output.svg>
//
// Mixed rects, circles, polygons and paths:
//   scattered: shapes spread over a square sized so that each overlaps a few others.
//   deep:      the same square with larger shapes, about 30 of them over every point.
//   pile:      every shape on one spot, so each overlaps all the others.
//   apart:     one shape per cell of a grid, none touching another.
//   translucent: the scattered square twice over, the second half of the shapes at a fill
//              opacity of one half, each over the opaque ones it meets.
// One kind of shape each:
//   squares:       squares in a grid, none touching another: the cost of an ordinary drawing.
//   circles:       circles of radius 100, centres within 10 of one point.
//   huge-circles:  the same with radius 1e13.
//   stars:         five-point stars on one spot, each turned 0.001 rad from the one before.
//   spokes:        thin triangles through one centre, each turned so every pair crosses.
//   needle:        a row of squares, a needle 9e13 long across all of them, as many squares
//                  again over it (the count is the number of squares below the needle).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Scattered shapes: one per kScatterCell² of area on average. With radii of 3 to 7 two shapes
// overlap when their centres are within about 10, so each overlaps about π·10²/kScatterCell²,
// three others.
constexpr double kScatterCell = 10.0;
constexpr double kScatterMinRadius = 3.0;
constexpr double kScatterMaxRadius = 7.0;
// Deep: the scattered square with radii chosen so the shapes' mean area is about 30 cells.
constexpr double kDeepMinRadius = 25.0;
constexpr double kDeepMaxRadius = 48.0;

// Piled shapes: centres within kPileSpread of one point, radii well above it.
constexpr double kPileCentre = 500.0;
constexpr double kPileSpread = 5.0;
constexpr double kPileMinRadius = 20.0;
constexpr double kPileMaxRadius = 60.0;

// Apart: a grid of cells, each shape inside its cell with a gap to the cell's border.
constexpr double kApartCell = 10.0;
constexpr double kApartMaxRadius = 4.0;

// The costly small inputs.
constexpr double kPiledCircleRadius = 100.0;
constexpr double kHugeCircleRadius = 1e13;
constexpr double kPiledCircleSpread = 10.0;
constexpr double kStarRadius = 100.0;
constexpr double kStarTurn = 0.001;
constexpr double kSpokeLength = 1000.0;
constexpr double kSpokeWidth = 1.0;
constexpr double kNeedleHalfLength = 4.5e13;
constexpr double kNeedleSquareSide = 8.0;
constexpr double kNeedleSquareStep = 10.0;

enum class Layout {
  kScattered,
  kDeep,
  kPile,
  kApart,
  kTranslucent,
  kCircles,
  kHugeCircles,
  kStars,
  kSpokes,
  kNeedle,
  kSquares
};

// mt19937's output is fixed by the standard; the library's distributions are not, so the
// mapping to ranges is done here.
class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}
  double Uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
  }
  unsigned Below(unsigned count) { return engine_() % count; }

 private:
  std::mt19937 engine_;
};

struct Frame {
  double x, y, radius;
};

Frame PlaceShape(Layout layout, long index, long count, Random& random) {
  switch (layout) {
    case Layout::kScattered:
    case Layout::kTranslucent:
    case Layout::kDeep: {
      const double side = kScatterCell * std::sqrt(static_cast<double>(count));
      const bool deep = layout == Layout::kDeep;
      return Frame{random.Uniform(0, side), random.Uniform(0, side),
                   deep ? random.Uniform(kDeepMinRadius, kDeepMaxRadius)
                        : random.Uniform(kScatterMinRadius, kScatterMaxRadius)};
    }
    case Layout::kPile: {
      const double angle = random.Uniform(0, 2 * kPi);
      const double distance = kPileSpread * std::sqrt(random.Uniform(0, 1));
      return Frame{kPileCentre + distance * std::cos(angle),
                   kPileCentre + distance * std::sin(angle),
                   random.Uniform(kPileMinRadius, kPileMaxRadius)};
    }
    default:
      break;
  }
  const long columns = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(count))));
  const double radius = random.Uniform(kApartMaxRadius / 2, kApartMaxRadius);
  return Frame{(static_cast<double>(index % columns) + 0.5) * kApartCell,
               (static_cast<double>(index / columns) + 0.5) * kApartCell, radius};
}

// Appends "x,y" with three decimals, the precision typical of exported drawings.
void AppendPoint(std::string& out, double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f,%.3f", x, y);
  out += text;
}

void AppendAround(std::string& out, const Frame& f, int count, int step, double start,
                  Random& random, bool varyRadius) {
  for (int k = 0; k < count; ++k) {
    const double angle = start + 2 * kPi * ((k * step) % count) / count;
    const double r = varyRadius ? f.radius * random.Uniform(0.5, 1.0) : f.radius;
    if (k > 0) out += ' ';
    AppendPoint(out, f.x + r * std::cos(angle), f.y + r * std::sin(angle));
  }
}

// A square-ish outer boundary with a hole, written as path data with a curve segment, so the
// path reader's curve handling and its multi-contour shapes both take part.
void AppendRing(std::string& out, const Frame& f, Random& random) {
  const double outer = f.radius, inner = f.radius * random.Uniform(0.3, 0.6);
  out += "M";
  AppendPoint(out, f.x - outer, f.y - outer);
  out += " L";
  AppendPoint(out, f.x + outer, f.y - outer);
  out += " C";
  AppendPoint(out, f.x + outer * 1.2, f.y - outer * 0.5);
  out += ' ';
  AppendPoint(out, f.x + outer * 1.2, f.y + outer * 0.5);
  out += ' ';
  AppendPoint(out, f.x + outer, f.y + outer);
  out += " L";
  AppendPoint(out, f.x - outer, f.y + outer);
  out += " Z M";
  AppendPoint(out, f.x - inner, f.y - inner);
  out += " L";
  AppendPoint(out, f.x - inner, f.y + inner);
  out += ' ';
  AppendPoint(out, f.x + inner, f.y + inner);
  out += ' ';
  AppendPoint(out, f.x + inner, f.y - inner);
  out += " Z";
}

void AppendShape(std::string& out, const Frame& f, Random& random) {
  char fill[16];
  std::snprintf(fill, sizeof fill, "#%06X", random.Below(0x1000000));
  char text[160];
  switch (random.Below(6)) {
    case 0: {
      const double w = f.radius * random.Uniform(0.8, 2.0), h = f.radius * random.Uniform(0.8, 2.0);
      std::snprintf(text, sizeof text,
                    "<rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" fill=\"%s\"/>\n",
                    f.x - w / 2, f.y - h / 2, w, h, fill);
      out += text;
      return;
    }
    case 1:
      std::snprintf(text, sizeof text, "<circle cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" fill=\"%s\"/>\n",
                    f.x, f.y, f.radius, fill);
      out += text;
      return;
    case 2:  // a convex polygon
      out += "<polygon points=\"";
      AppendAround(out, f, 3 + static_cast<int>(random.Below(6)), 1, random.Uniform(0, 2 * kPi),
                   random, false);
      break;
    case 3:  // a non-convex polygon
      out += "<polygon points=\"";
      AppendAround(out, f, 6 + static_cast<int>(random.Below(8)), 1, random.Uniform(0, 2 * kPi),
                   random, true);
      break;
    case 4:  // a self-crossing star
      out += "<polygon points=\"";
      AppendAround(out, f, 5, 2, random.Uniform(0, 2 * kPi), random, false);
      break;
    default:
      out += "<path d=\"";
      AppendRing(out, f, random);
      out += "\" fill=\"";
      out += fill;
      out += "\"/>\n";
      return;
  }
  out += "\" fill=\"";
  out += fill;
  out += "\"/>\n";
}

std::string Fill(Random& random) {
  char fill[16];
  std::snprintf(fill, sizeof fill, "#%06X", random.Below(0x1000000));
  return fill;
}

void AppendPolygon(std::string& out, const std::string& points, Random& random) {
  out += "<polygon points=\"" + points + "\" fill=\"" + Fill(random) + "\"/>\n";
}

void AppendCircles(std::string& out, long count, double radius, Random& random) {
  char text[160];
  for (long i = 0; i < count; ++i) {
    const double angle = random.Uniform(0, 2 * kPi);
    const double distance = kPiledCircleSpread * std::sqrt(random.Uniform(0, 1));
    std::snprintf(text, sizeof text, "<circle cx=\"%.3f\" cy=\"%.3f\" r=\"%.6g\" fill=\"%s\"/>\n",
                  kPileCentre + distance * std::cos(angle),
                  kPileCentre + distance * std::sin(angle), radius, Fill(random).c_str());
    out += text;
  }
}

void AppendStars(std::string& out, long count, Random& random) {
  for (long i = 0; i < count; ++i) {
    std::string points;
    const Frame frame{kPileCentre, kPileCentre, kStarRadius};
    AppendAround(points, frame, 5, 2, kStarTurn * static_cast<double>(i), random, false);
    AppendPolygon(out, points, random);
  }
}

// Each spoke runs from a point on one side of the centre to a short base on the other, so any
// two of different directions cross at the centre.
void AppendSpokes(std::string& out, long count, Random& random) {
  for (long i = 0; i < count; ++i) {
    const double angle = kPi * static_cast<double>(i) / static_cast<double>(count);
    const double dx = std::cos(angle), dy = std::sin(angle);
    std::string points;
    AppendPoint(points, kPileCentre + kSpokeLength * dx, kPileCentre + kSpokeLength * dy);
    points += ' ';
    AppendPoint(points, kPileCentre - kSpokeLength * dx - kSpokeWidth * dy,
                kPileCentre - kSpokeLength * dy + kSpokeWidth * dx);
    points += ' ';
    AppendPoint(points, kPileCentre - kSpokeLength * dx + kSpokeWidth * dy,
                kPileCentre - kSpokeLength * dy - kSpokeWidth * dx);
    AppendPolygon(out, points, random);
  }
}

void AppendSquareRow(std::string& out, long count, double offset, Random& random) {
  char text[160];
  for (long i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text,
                  "<rect x=\"%.3f\" y=\"%.3f\" width=\"%g\" height=\"%g\" fill=\"%s\"/>\n",
                  static_cast<double>(i) * kNeedleSquareStep + offset, offset, kNeedleSquareSide,
                  kNeedleSquareSide, Fill(random).c_str());
    out += text;
  }
}

void AppendSquareGrid(std::string& out, long count, Random& random) {
  const long columns = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(count))));
  char text[160];
  for (long i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text,
                  "<rect x=\"%.3f\" y=\"%.3f\" width=\"%g\" height=\"%g\" fill=\"%s\"/>\n",
                  static_cast<double>(i % columns) * kNeedleSquareStep,
                  static_cast<double>(i / columns) * kNeedleSquareStep, kNeedleSquareSide,
                  kNeedleSquareSide, Fill(random).c_str());
    out += text;
  }
}

void AppendNeedle(std::string& out, long count, Random& random) {
  AppendSquareRow(out, count, 0, random);
  const double middle = kNeedleSquareSide / 2;
  char points[160];
  std::snprintf(points, sizeof points, "%.0f,%.3f %.0f,%.3f %.0f,%.3f", -kNeedleHalfLength, middle,
                kNeedleHalfLength, middle - 1, kNeedleHalfLength, middle + 1);
  AppendPolygon(out, points, random);
  AppendSquareRow(out, count, kNeedleSquareStep / 2, random);
}

struct LayoutName {
  const char* name;
  Layout layout;
};

constexpr LayoutName kLayoutNames[] = {{"scattered", Layout::kScattered},
                                       {"deep", Layout::kDeep},
                                       {"pile", Layout::kPile},
                                       {"apart", Layout::kApart},
                                       {"circles", Layout::kCircles},
                                       {"huge-circles", Layout::kHugeCircles},
                                       {"stars", Layout::kStars},
                                       {"spokes", Layout::kSpokes},
                                       {"needle", Layout::kNeedle},
                                       {"squares", Layout::kSquares},
                                       {"translucent", Layout::kTranslucent}};

bool ParseLayout(const char* name, Layout& layout) {
  for (const LayoutName& known : kLayoutNames)
    if (std::strcmp(name, known.name) == 0) {
      layout = known.layout;
      return true;
    }
  return false;
}

void AppendShapes(std::string& out, Layout layout, long count, Random& random) {
  switch (layout) {
    case Layout::kCircles:
      return AppendCircles(out, count, kPiledCircleRadius, random);
    case Layout::kHugeCircles:
      return AppendCircles(out, count, kHugeCircleRadius, random);
    case Layout::kStars:
      return AppendStars(out, count, random);
    case Layout::kSpokes:
      return AppendSpokes(out, count, random);
    case Layout::kNeedle:
      return AppendNeedle(out, count, random);
    case Layout::kSquares:
      return AppendSquareGrid(out, count, random);
    case Layout::kTranslucent:
      for (long i = 0; i < count; ++i) {
        if (i == count / 2) out += "<g fill-opacity=\"0.5\">\n";
        AppendShape(out, PlaceShape(layout, i, count, random), random);
      }
      out += "</g>\n";
      return;
    default:
      for (long i = 0; i < count; ++i)
        AppendShape(out, PlaceShape(layout, i, count, random), random);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Layout layout;
  char* end = nullptr;
  const long count = argc == 5 ? std::strtol(argv[2], &end, 10) : 0;
  if (argc != 5 || !ParseLayout(argv[1], layout) || count <= 0 || *end != '\0') {
    std::fprintf(stderr,
                 "usage: generate_drawing "
                 "scattered|deep|pile|apart|circles|huge-circles|stars|spokes|needle|squares"
                 " <shape count> <seed> <output.svg>\n");
    return 1;
  }
  Random random(static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  AppendShapes(out, layout, count, random);
  out += "</svg>\n";
  std::FILE* file = std::fopen(argv[4], "wb");
  if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
      std::fclose(file) != 0) {
    std::fprintf(stderr, "generate_drawing: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
