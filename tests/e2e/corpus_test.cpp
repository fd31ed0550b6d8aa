// Real drawings from icon and flag packages (see tests/corpus/SOURCES.md). Which of them
// convert, what those skip, and why the others are refused, is recorded here file by file, so
// that any change in what the converter accepts fails a test instead of passing in silence.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "support/coverage_checker.h"
#include "support/files.h"

namespace korvane::test {
namespace {

const std::string kCorpusDirectory = KORVANE_SOURCE_DIR "/tests/corpus";

// The file converts with status 0.
constexpr char kConverts[] = "";

struct CorpusFile {
  const char* path;  // below tests/corpus
  // kConverts, or the reason printed on standard error after "Korvane: <path>: ".
  std::string refusal;
  // For a file that converts: the line on the elements it skipped, if any, after the path.
  std::string warning = "";
};

// The hints that end the lines on forms of SVG the subset does not read.
const std::string kPathDataHint =
    "; --full-svg reads them, or write path data as the dialect reads it (M10,20: no blank "
    "after a letter, no run-together numbers, no + signs)";
const std::string kRectHint = "; --full-svg reads them, or give every rect its x and y";

// Most refusals come from the compact path dialect: a blank after a command letter
// ("M 11,4"), a number token that runs on (".5.5" is one token, "00.186" one arc flag), so that
// an arc's seven numbers or a curve's pairs no longer add up; and rects relying on SVG's
// default x and y of 0.
const CorpusFile kCorpus[] = {
    {"bootstrap-icons/amd.svg", kConverts},
    {"bootstrap-icons/chat-right-text-fill.svg",
     std::string("no shape found (1 path elements with unreadable path data)") + kPathDataHint},
    {"bootstrap-icons/circle-fill.svg", kConverts},
    {"circle-flags/kg.svg", kConverts,
     std::string("1 of 4 shape elements skipped (1 path elements with unreadable path data)") +
         kPathDataHint},
    {"circle-flags/ua-bpr.svg", kConverts},
    {"country-flag-icons/BJ.svg", kConverts},
    {"country-flag-icons/CG.svg", kConverts},
    {"country-flag-icons/GA.svg", kConverts},
    {"country-flag-icons/MM.svg", kConverts},
    {"country-flag-icons/MQ.svg", kConverts},
    {"country-flag-icons/SB.svg", kConverts},
    {"flag-icons/1x1-md.svg", kConverts,
     std::string("2 of 55 shape elements skipped (2 path elements with unreadable path data)") +
         kPathDataHint},
    {"flag-icons/1x1-mq.svg", kConverts},
    {"flag-icons/1x1-na.svg", kConverts,
     std::string("1 of 7 shape elements skipped (1 path elements with unreadable path data)") +
         kPathDataHint},
    {"flag-icons/1x1-se.svg", kConverts},
    {"flag-icons/4x3-gh.svg", kConverts},
    {"flag-icons/4x3-ly.svg", kConverts},
    {"flag-icons/4x3-nc.svg", kConverts,
     std::string("2 of 7 shape elements skipped (2 path elements with unreadable path data)") +
         kPathDataHint},
    {"flag-icons/4x3-xk.svg", kConverts,
     std::string("1 of 3 shape elements skipped (1 path elements with unreadable path data)") +
         kPathDataHint},
    {"flagpack-core/m-AT.svg", kConverts,
     std::string("1 of 4 shape elements skipped (1 rect elements without x, y, width or height)") +
         kRectHint},
    {"flagpack-core/s-NO.svg", kConverts,
     std::string("1 of 3 shape elements skipped (1 rect elements without x, y, width or height)") +
         kRectHint},
    {"flagpack-core/s-PF.svg", kConverts,
     std::string("1 of 24 shape elements skipped (1 rect elements without x, y, width or height)") +
         kRectHint},
    {"fontawesome-free/brands-disqus.svg", kConverts},
    {"fontawesome-free/solid-pump-medical.svg", kConverts},
    {"hackernoon-pixel-icon-library/regular-chart-network.svg", kConverts},
    {"hackernoon-pixel-icon-library/solid-face-laugh-squint-solid.svg", kConverts},
    {"hackernoon-pixel-icon-library/solid-side-nav-collapse-solid.svg", kConverts},
    {"mdi-svg/exclamation.svg",
     std::string("no shape found (1 path elements with unreadable path data)") + kPathDataHint},
    {"mdi-svg/noodles.svg", kConverts},
    {"mdi-svg/peanut-outline.svg",
     std::string("no shape found (1 path elements with unreadable path data)") + kPathDataHint},
    {"mdi-svg/robot-dead.svg", kConverts},
    {"mdi-svg/wheel-barrow.svg", kConverts},
    {"pixelarticons/arrow-down.svg", kConverts},
    {"pixelarticons/note-sharp.svg", kConverts},
    {"pixelarticons/stop-solid.svg", kConverts},
    {"pixelarticons/user-plus.svg", kConverts},
    {"simple-icons/clevercloud.svg", kConverts},
    {"simple-icons/docker.svg",
     std::string("no shape found (1 path elements with unreadable path data)") + kPathDataHint},
    {"simple-icons/neovim.svg",
     std::string("no shape found (1 path elements with unreadable path data)") + kPathDataHint},
    {"simple-icons/vbulletin.svg", kConverts},
    {"simple-icons/vite.svg",
     std::string("no shape found (1 path elements with unreadable path data)") + kPathDataHint},
    {"svg-country-flags/ax.svg",
     std::string("no shape found (5 rect elements without x, y, width or height)") + kRectHint},
    {"svg-country-flags/mf.svg",
     std::string("no shape found (3 rect elements without x, y, width or height)") + kRectHint},
    {"svg-country-flags/pe.svg", kConverts,
     std::string(
         "135 of 207 shape elements skipped (135 path elements with unreadable path data)") +
         kPathDataHint},
    {"svg-country-flags/ro.svg", kConverts},
    {"svg-country-flags/sh.svg", kConverts},
    {"svg-country-flags/tl.svg", kConverts},
    {"svg-maps-france-departments/france.departments.svg",
     std::string("no shape found (96 path elements with unreadable path data)") + kPathDataHint},
    {"svg-maps-italy/italy.svg",
     std::string("no shape found (20 path elements with unreadable path data)") + kPathDataHint},
    {"tabler-icons/nurse.svg", kConverts},
    {"tabler-icons/rating-16-plus.svg", kConverts},
    {"tabler-icons/writing-sign.svg", kConverts,
     std::string("1 of 2 shape elements skipped (1 path elements with unreadable path data)") +
         kPathDataHint},
    {"twemoji-svg/1f1ea-1f1ed.svg", kConverts,
     std::string("1 of 6 shape elements skipped (1 path elements with unreadable path data)") +
         kPathDataHint},
    {"twemoji-svg/1f47e.svg", kConverts},
    {"twemoji-svg/1f554.svg", kConverts},
    {"twemoji-svg/1f587.svg",
     std::string("no shape found (2 path elements with unreadable path data)") + kPathDataHint},
    {"twemoji-svg/1f5a5.svg", kConverts},
    {"twemoji-svg/1f972.svg", kConverts,
     std::string("1 of 3 shape elements skipped (1 path elements with unreadable path data)") +
         kPathDataHint},
    {"twemoji-svg/1f9d1-1f3fe-200d-1f91d-200d-1f9d1-1f3fd.svg", kConverts,
     std::string("16 of 24 shape elements skipped (16 path elements with unreadable path data)") +
         kPathDataHint},
    {"twemoji-svg/1f9d6-1f3fc-200d-2640-fe0f.svg", kConverts,
     std::string("9 of 22 shape elements skipped (9 path elements with unreadable path data)") +
         kPathDataHint},
};

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const std::string& folder : ListDirectory(kCorpusDirectory)) {
    for (const std::string& name : ListDirectory(kCorpusDirectory + "/" + folder)) {
      files.push_back(folder + "/" + name);
    }
  }
  return files;
}

TEST(Corpus, EveryFileIsInTheTable) {
  std::vector<std::string> listed;
  for (const CorpusFile& file : kCorpus) listed.push_back(file.path);
  std::vector<std::string> present;
  for (const std::string& file : CorpusFiles()) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) present.push_back(file);
  }
  EXPECT_EQ(listed, present);
}

TEST(Corpus, ConvertsOrRefusesEachFileAsRecorded) {
  TemporaryDirectory directory;
  for (const CorpusFile& file : kCorpus) {
    SCOPED_TRACE(file.path);
    // A copy, so the output is not written into the source tree.
    const std::string input = directory.path() + "/drawing.svg";
    const std::string output = directory.path() + "/drawing.ldr";
    WriteFile(input, ReadFile(kCorpusDirectory + "/" + file.path));
    std::remove(output.c_str());
    const RunResult run = RunKorvane({input});
    if (file.refusal.empty()) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.standardError,
                file.warning.empty() ? "" : "Korvane: " + input + ": " + file.warning + "\n");
      EXPECT_TRUE(FileExists(output));
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.standardError, "Korvane: " + input + ": " + file.refusal + "\n");
      EXPECT_FALSE(FileExists(output));
    }
  }
}

// Every file that converts shows each visible part of its drawing exactly once. The shapes are
// read by the walk alone so that the checker sees them as they were before any cut.
TEST(Corpus, EveryConvertedDrawingShowsEachVisiblePartOnce) {
  for (const CorpusFile& file : kCorpus) {
    if (!file.refusal.empty()) continue;
    SCOPED_TRACE(file.path);
    TiXmlDocument document((kCorpusDirectory + "/" + file.path).c_str());
    ASSERT_TRUE(document.LoadFile());
    const TiXmlElement* svg = document.FirstChildElement("svg");
    ASSERT_NE(svg, nullptr);
    SvgLoader drawing;
    ASSERT_TRUE(drawing.WalkGroup(*svg));
    const std::vector<Shape> original = drawing.shapes;
    RemoveHiddenAreas(drawing);
    ASSERT_TRUE(drawing.TessellateAll());
    EXPECT_TRUE(CoversVisibleAreas(original, drawing.shapes));
  }
}

}  // namespace
}  // namespace korvane::test
