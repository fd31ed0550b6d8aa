/*
 * Checks the writer from single numbers up to files on disk. Numbers are held against the C
 * library's %g with a widened exponent, over a table and over the values of HardValues, which also
 * serve the check that WrittenValue equals what a reader gets back. Above that come the triangle
 * line, then whole drawings written through WrittenBytes and compared with expected text or read
 * back as triangles. The last tests give the writer a full device, existing and new files, a
 * directory as target and a path that does not exist.
 */
#include "output/triangle_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "output/ldraw_palette.h"
#include "output/number_format.h"
#include "preview/ldraw_reading.h"
#include "support/files.h"
#include "support/random_drawing.h"
#include "support/written_bytes.h"

namespace korvane {
namespace {

std::string Formatted(double value) {
  char text[kMaxNumberText];
  // The call fills the buffer before the constructor copies from it, because arguments are
  // evaluated first. The returned length marks the end, so no terminating zero is needed.
  return std::string(text, FormatNumber(value, text));
}

TEST(FormatNumber, IsPercentGWithThreeDigitExponents) {
  // Six significant digits decide the form after rounding: 999999.5 rounds up to 1000000, which
  // needs seven digits and so takes an exponent, while 999999 stays plain. At the small end 0.0001
  // is still plain and 0.00001 is not.
  const std::pair<double, const char*> cases[] = {
      {0.00003, "3e-005"},
      {999999.5, "1e+006"},
      {12345.67, "12345.7"},
      {-0.28999, "-0.28999"},
      {1234567, "1.23457e+006"},
      {0.5, "0.5"},
      {100, "100"},
      {0, "0"},
      {0.00001, "1e-005"},
      {123.456789, "123.457"},
      {0.0001, "0.0001"},
      {999999, "999999"},
      {1e100, "1e+100"},
      {-2.5e-300, "-2.5e-300"},
      {10.0, "10"},
      {5.5, "5.5"},
      {1e22, "1e+022"},
      {0.29, "0.29"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(Formatted(value), expected) << value;
}

// The C library's %g, with the exponent widened to three digits.
std::string PrintedLikeStoredFiles(double value) {
  char printed[64];
  std::snprintf(printed, sizeof printed, "%g", value);
  std::string expected = printed;
  const std::size_t e = expected.find('e');
  // Past the e and its sign, size - e - 2 digits remain. The C library prints at least two, so one
  // zero is enough: 1e+06 has 5 - 1 - 2 = 2 and becomes 1e+006. Texts such as inf have no e and
  // stay as they are.
  if (e != std::string::npos && expected.size() - e - 2 < 3) expected.insert(e + 2, "0");
  return expected;
}

TEST(FormatNumber, AgreesWithTheCLibraryApartFromTheExponentWidth) {
  double value = 1.0 / 3.0;
  // The factor flips the sign at each step and overflows after about 1340 steps, so the remaining
  // rounds compare inf and -inf.
  for (int i = 0; i < 2000; ++i, value *= -1.7)
    EXPECT_EQ(Formatted(value), PrintedLikeStoredFiles(value));
}

// Coordinates as drawings hold them (a few decimals at every scale), values next to rounding
// ties and powers of ten, and arbitrary bit patterns.
std::vector<double> HardValues() {
  // The fixed seed gives the same values on each run, so a reported failure can be repeated.
  std::mt19937_64 engine(3);
  std::vector<double> values;
  for (int k = 0; k < 100000; ++k) {
    // Up to eight digits with zero to six decimals, then scaled by 10^-12 to 10^11.
    const double decimals = std::pow(10.0, static_cast<int>(engine() % 7));
    const double scale = std::pow(10.0, static_cast<int>(engine() % 24) - 12);
    values.push_back(static_cast<double>(engine() % 100000000) / decimals * scale);
  }
  for (int power = -30; power <= 30; ++power)
    for (double digits : {1.0, 9.999995, 1.234565, 9.999994999, 5.000005, 1.000005}) {
      const double value = digits * std::pow(10.0, power);
      // The neighbouring doubles on both sides go in as well, since a tie such as 1.234565 must
      // round by which side of the halfway point the double really lies.
      values.insert(values.end(),
                    {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)});
    }
  // Whole numbers of fixed-point units, as every cut outline holds: all digit counts, and
  // units exactly halfway between two six-digit numbers.
  for (int k = 0; k < 100000; ++k) {
    const auto units = static_cast<std::int64_t>(engine() % 1000000000000000u);
    const std::int64_t shift = static_cast<std::int64_t>(std::pow(10.0, engine() % 16));
    // Dividing by the shift varies the digit count; the other two forms end in 5. With units /
    // shift = 123456 the last one is 1234565, which is 12.34565, halfway between 12.3456 and
    // 12.3457.
    for (std::int64_t n : {units / shift, units / shift / 10 * 10 + 5, units / shift * 10 + 5})
      values.push_back(static_cast<double>(n) / 100000.0);
  }
  // Units next to a change of their digit count or of their bit length.
  for (int k = 0; k < 50; ++k)
    for (std::int64_t step :
         {std::int64_t{1} << k, static_cast<std::int64_t>(std::pow(10.0, k % 16))})
      for (std::int64_t n : {step - 1, step, step + 1})
        if (n > 0) values.push_back(static_cast<double>(n) / 100000.0);
  // Any 64 bits form some double, so infinities, NaNs and subnormal numbers can come up too. The
  // bytes are copied because reading an integer through a double pointer is undefined.
  for (int k = 0; k < 100000; ++k) {
    const std::uint64_t bits = engine();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  return values;
}

TEST(FormatNumber, AgreesWithTheCLibraryOnCoordinatesTiesAndArbitraryValues) {
  const std::vector<double> values = HardValues();
  // The counter rises with each mismatch, but only the first five are printed, which keeps a
  // broken formatter from flooding the log.
  int wrong = 0;
  for (double value : values)
    for (double signedValue : {value, -value})
      if (Formatted(signedValue) != PrintedLikeStoredFiles(signedValue) && wrong++ < 5)
        ADD_FAILURE() << std::hexfloat << signedValue << ": " << Formatted(signedValue) << " vs "
                      << PrintedLikeStoredFiles(signedValue);
  EXPECT_EQ(wrong, 0);
}

// The same bits as a reader of the text gets, including where the value comes from the six
// digits without the text.
TEST(WrittenValue, IsWhatAReaderOfTheTextGetsBack) {
  int wrong = 0;
  for (double value : HardValues())
    for (double signedValue : {value, -value}) {
      char text[kMaxNumberText];
      const std::size_t length = FormatNumber(signedValue, text);
      double read = 0;
      std::from_chars(text, text + length, read);
      const double written = WrittenValue(signedValue);
      // Plain equality is wrong at two places: a NaN never equals itself, and 0 equals -0 although
      // their bits differ. Hence the separate NaN test and the comparison of signs.
      const bool same = std::isnan(read)
                            ? std::isnan(written)
                            : written == read && std::signbit(written) == std::signbit(read);
      if (!same && wrong++ < 5)
        ADD_FAILURE() << std::hexfloat << signedValue << ": " << written << " vs " << read;
    }
  EXPECT_EQ(wrong, 0);
}

std::string Line(std::int32_t colour) {
  char text[kMaxTriangleLine];
  const PointD a{0, 0}, b{10, 0}, c{10, 5.5};
  return std::string(text, FormatTriangleLine(colour, a, b, c, text));
}

TEST(FormatTriangleLine, WritesDirectColoursInHexAndOthersInDecimal) {
  EXPECT_EQ(Line(0x2FF0000), "3 0x2FF0000 0 0 0 10 0 0 10 5.5 0\r\n");
  // Hex starts at 0x2000000 and has no upper limit below 0x7FFFFFFF. The value just under the
  // start, 33554431, is decimal, and negative colours stay decimal too, which an unsigned
  // comparison would get wrong.
  const std::pair<std::int32_t, const char*> colours[] = {
      {0x2000000, "0x2000000"},
      {0x2FFFFFF, "0x2FFFFFF"},
      {0x1FFFFFF, "33554431"},
      {16, "16"},
      {0, "0"},
      {-16777216, "-16777216"},
      {-1, "-1"},
      {0x7FFFFFFF, "0x7FFFFFFF"},
  };
  for (const auto& [colour, expected] : colours)
    EXPECT_EQ(Line(colour), std::string("3 ") + expected + " 0 0 0 10 0 0 10 5.5 0\r\n");
}

// One shape with its points in a row along x, so that each written number tells which point it
// came from. The count need not be a multiple of three.
SvgLoader DrawingWithPoints(std::size_t pointCount) {
  SvgLoader drawing;
  drawing.shapes.emplace_back().colour = 0x2000001;
  for (std::size_t i = 0; i < pointCount; ++i)
    drawing.shapes[0].triangles.push_back(PointD{double(i), 0});
  return drawing;
}

using test::WrittenBytes;

TEST(WriteTriangles, WritesOnlyWholeTrianglesEndingEveryLineWithCrLf) {
  const std::string one = "3 0x2000001 0 0 0 1 0 0 2 0 0\r\n";
  EXPECT_EQ(WrittenBytes(DrawingWithPoints(3)), one);
  // Points 3 and 4 have no third corner to go with them and are dropped.
  EXPECT_EQ(WrittenBytes(DrawingWithPoints(5)), one);
  EXPECT_EQ(WrittenBytes(DrawingWithPoints(6)), one + "3 0x2000001 3 0 0 4 0 0 5 0 0\r\n");
  EXPECT_EQ(WrittenBytes(DrawingWithPoints(2)), "");
}

TEST(WriteTriangles, FollowsPainterOrderAcrossShapes) {
  SvgLoader drawing;
  for (std::int32_t colour : {0x2000002, 16, 0x2000003}) {
    Shape& shape = drawing.shapes.emplace_back();
    shape.colour = colour;
    shape.triangles = {{0, 0}, {1, 0}, {0, 1}};
  }
  // A shape without triangles between two others must write nothing and must not shift the colours
  // of its neighbours.
  drawing.shapes[1].triangles.clear();
  EXPECT_EQ(WrittenBytes(drawing),
            "3 0x2000002 0 0 0 1 0 0 0 1 0\r\n3 0x2000003 0 0 0 1 0 0 0 1 0\r\n");
}

// Twice the signed area in x and y: negative for a triangle that turns counter-clockwise as
// seen from the front, where y runs down.
double SignedArea(const PreviewTriangle& triangle) {
  const auto& [a, b, c] = triangle.corners;
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

TEST(WriteTriangleLines, CertifiedWindingTurnsEveryWrittenTriangleCounterClockwiseFromTheFront) {
  SvgLoader drawing;
  // Shapes of every kind turning either way, and a sliver that only the six written digits
  // turn the other way: its doubles turn clockwise, its written numbers counter-clockwise.
  test::AddRandomShapes(drawing, {200, 100.0}, 11);
  RemoveHiddenAreas(drawing);
  ASSERT_TRUE(drawing.TessellateAll());
  // Added after both steps above, so neither can alter its corners. Twice its area is 123456.4 *
  // 1.0000018 - 123456.6, about +0.02, but as written it is 123456 * 1 - 123457 * 1 = -1. The
  // writer must therefore judge the turning by the written numbers.
  drawing.shapes.emplace_back().triangles = {{0, 0}, {123456.4, 1}, {123456.6, 1.0000018}};
  LDrawWriting certified;
  certified.certifyWinding = true;
  const std::string plain = WrittenBytes(drawing);
  const std::string turned = WrittenBytes(drawing, certified);
  // Searching backwards from position 0 can only match at the very start, so this asks for the
  // certification as the first text of the output.
  ASSERT_EQ(turned.rfind(kCertificationLine, 0), 0u);

  const LDrawTriangles before = ReadLDrawTriangles(plain);
  const LDrawTriangles after = ReadLDrawTriangles(turned);
  ASSERT_TRUE(after.unreadableLines.empty());
  // The loop below indexes both lists with one index, so a difference in size has to end the test
  // here.
  ASSERT_EQ(after.triangles.size(), before.triangles.size());
  ASSERT_GT(after.triangles.size(), 1000u);
  std::size_t turnedCount = 0;
  for (std::size_t index = 0; index < after.triangles.size(); ++index) {
    const PreviewTriangle& was = before.triangles[index];
    const PreviewTriangle& is = after.triangles[index];
    // Strictly below zero, so a triangle whose written corners lie on one line fails as well.
    EXPECT_LT(SignedArea(is), 0.0) << "triangle " << index;
    // The same triangle in the same colour: at most its last two corners swapped.
    EXPECT_EQ(is.colour, was.colour);
    // Exchanging the last two corners reverses the sign of the area while the first corner stays
    // in place.
    const bool same = is.corners[1] == was.corners[1] && is.corners[2] == was.corners[2];
    const bool swapped = is.corners[1] == was.corners[2] && is.corners[2] == was.corners[1];
    EXPECT_TRUE(is.corners[0] == was.corners[0] && (same || swapped)) << "triangle " << index;
    turnedCount += swapped;
  }
  // Both turnings occur in the drawing, so both branches ran.
  EXPECT_GT(turnedCount, 0u);
  EXPECT_LT(turnedCount, after.triangles.size());
}

TEST(WriteTriangleLines, GivesEveryShapeItsNearestPaletteCode) {
  SvgLoader drawing;
  // 0x1FFFFFF lies just below the direct colours: it gets code 0, although its low 24 bits alone
  // would be white, code 15. Red comes twice, apart, and must get 4 both times.
  for (std::int32_t colour : {0x2FF0000, 0x2000000, 0x1FFFFFF, 0x2F4F4F4, 0x2FF0000}) {
    Shape& shape = drawing.shapes.emplace_back();
    shape.colour = colour;
    shape.triangles = {{0, 0}, {1, 0}, {0, 1}};
  }
  const LDrawPalette palette = ReadPalette(
      "0 !COLOUR Black CODE 0 VALUE #1B2A34\r\n0 !COLOUR Red CODE 4 VALUE #B40000\r\n"
      "0 !COLOUR White CODE 15 VALUE #F4F4F4\r\n");
  LDrawWriting numbered;
  // The settings hold only a pointer, so the palette has to outlive the writing.
  numbered.palette = &palette;
  const char* codes[] = {"4", "0", "0", "15", "4"};
  std::string expected;
  for (const char* code : codes) expected += std::string("3 ") + code + " 0 0 0 1 0 0 0 1 0\r\n";
  EXPECT_EQ(WrittenBytes(drawing, numbered), expected);
}

// The lines are formatted in pieces on many threads and small shapes share a piece; the
// file must be what one pass over the shapes in painter's order writes, line for line.
TEST(WriteTriangleLines, WritesWhatOnePassInPainterOrderWrites) {
  SvgLoader drawing;
  std::mt19937 engine(3);
  std::string expected;
  char line[kMaxTriangleLine];
  // Sizes on both sides of 256 and just above 512, with empty and tiny shapes between them, mix
  // large shapes with ones small enough to share a piece. The list adds up to 2288 triangles, or
  // 91520 lines over the 40 rounds.
  const std::size_t counts[] = {0, 1, 255, 256, 257, 1, 0, 513, 1000, 2, 3};
  for (int round = 0; round < 40; ++round)
    for (std::size_t count : counts) {
      Shape& shape = drawing.shapes.emplace_back();
      shape.colour = static_cast<std::int32_t>(kDirectColourBase + engine() % 0x1000000);
      // Every other round the corners come from a few values, so that they recur as in a
      // mesh, 0 and -0 among them.
      const bool recurring = round % 2 == 1;
      // 0 and -0 compare equal but are written as 0 and -0, so text reused for a recurring corner
      // must not confuse the two.
      const double few[] = {0.0, -0.0, 1.5, -2.25, 1e-5};
      const auto coordinate = [&](double divisor) {
        return recurring ? few[engine() % 5] : engine() % 100000 / divisor;
      };
      // The bound is drawn anew at each test, yet at most two points can follow the whole
      // triangles, because at 3 * count + 2 the condition is false for any draw. These leftovers
      // must not reach the output.
      for (std::size_t point = 0; point < 3 * count + engine() % 3; ++point)
        shape.triangles.push_back({coordinate(7.0), coordinate(3.0)});
      // Starting at the third corner counts only triangles that are complete, which leaves out the
      // extra points.
      for (std::size_t k = 2; k < shape.triangles.size(); k += 3)
        expected.append(line, FormatTriangleLine(shape.colour, shape.triangles[k - 2],
                                                 shape.triangles[k - 1], shape.triangles[k], line));
    }
  // A plain truth check, because EXPECT_EQ would print both long texts on a mismatch.
  EXPECT_TRUE(WrittenBytes(drawing) == expected);
}

TEST(WriteTriangleLines, ReportsAFailedWrite) {
  // This Linux device opens normally and fails writes with ENOSPC, as a full disk does.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // Cleared so that a value left by an earlier call can't satisfy the check below.
  errno = 0;
  EXPECT_FALSE(WriteTriangleLines(full, DrawingWithPoints(3)));
  // The reason a caller reports, whichever thread met the failure.
  EXPECT_EQ(errno, ENOSPC);
  close(full);
}

TEST(WriteTriangles, ReplacesAnExistingFileWholeKeepingItsModeAndCreatesWithTheUmask) {
  test::TemporaryDirectory directory;
  const std::string path = directory.path() + "/out.ldr";
  const std::string fresh = directory.path() + "/new.ldr";
  test::WriteFile(path, "previous contents that are longer than the new ones\n");
  // 0600 differs from the 0644 that the umask set below gives a new file, so a mode that was not
  // carried over shows.
  chmod(path.c_str(), 0600);
  // The umask belongs to the whole process, so the previous one is put back after the writes. With
  // 022 a file created as 0666 ends up as 0644.
  const mode_t previousMask = umask(022);
  std::string reason;
  ASSERT_TRUE(WriteTriangles(path, DrawingWithPoints(0), reason)) << reason;
  ASSERT_TRUE(WriteTriangles(fresh, DrawingWithPoints(0), reason)) << reason;
  umask(previousMask);
  EXPECT_EQ(test::ReadFile(path), "");
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(fresh.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  // Only the two targets may remain; a leftover temporary file would appear in this list.
  EXPECT_EQ(test::ListDirectory(directory.path()),
            (std::vector<std::string>{"new.ldr", "out.ldr"}));
}

TEST(WriteTriangles, FailsWithoutLeavingATemporaryFileWhenTheTargetIsADirectory) {
  test::TemporaryDirectory directory;
  const std::string path = directory.path() + "/out.ldr";
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  std::string reason;
  EXPECT_FALSE(WriteTriangles(path, DrawingWithPoints(3), reason));
  // The reason carries the system's own wording for the error, which is what a user gets to read.
  EXPECT_NE(reason.find("Is a directory"), std::string::npos) << reason;
  EXPECT_EQ(test::ListDirectory(directory.path()), std::vector<std::string>{"out.ldr"});
}

TEST(WriteTriangles, ReportsAMissingDirectory) {
  std::string reason;
  EXPECT_FALSE(WriteTriangles("/nonexistent-korvane-dir/out.ldr", DrawingWithPoints(3), reason));
  EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;
}

}  // namespace
}  // namespace korvane
