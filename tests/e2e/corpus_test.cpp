// Real drawings from icon and flag packages (see tests/corpus/SOURCES.md). Which of them
// convert, and why the others are refused, is recorded here file by file, so that any change in
// what the converter accepts fails a test instead of passing in silence.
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

// The file converts with status 0 and prints nothing.
constexpr const char* kConverts = nullptr;

struct CorpusFile {
  const char* path;  // below tests/corpus
  // kConverts, or the reason printed on standard error after "Korvane: <path>: ".
  const char* refusal;
};

// Most refusals come from the compact path dialect: a blank after a command letter
// ("M 11,4"), a number token that runs on (".5.5" is one token, "00.186" one arc flag), so that
// an arc's seven numbers or a curve's pairs no longer add up; and rects relying on SVG's
// default x and y of 0.
const CorpusFile kCorpus[] = {
    {"bootstrap-icons/amd.svg", kConverts},
    {"bootstrap-icons/chat-right-text-fill.svg",
     "no shape found (1 path elements with unreadable path data)"},
    {"bootstrap-icons/circle-fill.svg", kConverts},
    {"circle-flags/kg.svg", kConverts},
    {"circle-flags/ua-bpr.svg", kConverts},
    {"country-flag-icons/BJ.svg", kConverts},
    {"country-flag-icons/CG.svg", kConverts},
    {"country-flag-icons/GA.svg", kConverts},
    {"country-flag-icons/MM.svg", kConverts},
    {"country-flag-icons/MQ.svg", kConverts},
    {"country-flag-icons/SB.svg", kConverts},
    {"flag-icons/1x1-md.svg", kConverts},
    {"flag-icons/1x1-mq.svg", kConverts},
    {"flag-icons/1x1-na.svg", kConverts},
    {"flag-icons/1x1-se.svg", kConverts},
    {"flag-icons/4x3-gh.svg", kConverts},
    {"flag-icons/4x3-ly.svg", kConverts},
    {"flag-icons/4x3-nc.svg", kConverts},
    {"flag-icons/4x3-xk.svg", kConverts},
    {"flagpack-core/m-AT.svg", kConverts},
    {"flagpack-core/s-NO.svg", kConverts},
    {"flagpack-core/s-PF.svg", kConverts},
    {"fontawesome-free/brands-disqus.svg", kConverts},
    {"fontawesome-free/solid-pump-medical.svg", kConverts},
    {"hackernoon-pixel-icon-library/regular-chart-network.svg", kConverts},
    {"hackernoon-pixel-icon-library/solid-face-laugh-squint-solid.svg", kConverts},
    {"hackernoon-pixel-icon-library/solid-side-nav-collapse-solid.svg", kConverts},
    {"mdi-svg/exclamation.svg", "no shape found (1 path elements with unreadable path data)"},
    {"mdi-svg/noodles.svg", kConverts},
    {"mdi-svg/peanut-outline.svg", "no shape found (1 path elements with unreadable path data)"},
    {"mdi-svg/robot-dead.svg", kConverts},
    {"mdi-svg/wheel-barrow.svg", kConverts},
    {"pixelarticons/arrow-down.svg", kConverts},
    {"pixelarticons/note-sharp.svg", kConverts},
    {"pixelarticons/stop-solid.svg", kConverts},
    {"pixelarticons/user-plus.svg", kConverts},
    {"simple-icons/clevercloud.svg", kConverts},
    {"simple-icons/docker.svg", "no shape found (1 path elements with unreadable path data)"},
    {"simple-icons/neovim.svg", "no shape found (1 path elements with unreadable path data)"},
    {"simple-icons/vbulletin.svg", kConverts},
    {"simple-icons/vite.svg", "no shape found (1 path elements with unreadable path data)"},
    {"svg-country-flags/ax.svg", "no shape found (5 rect elements without x, y, width or height)"},
    {"svg-country-flags/mf.svg", "no shape found (3 rect elements without x, y, width or height)"},
    {"svg-country-flags/pe.svg", kConverts},
    {"svg-country-flags/ro.svg", kConverts},
    {"svg-country-flags/sh.svg", kConverts},
    {"svg-country-flags/tl.svg", kConverts},
    {"svg-maps-france-departments/france.departments.svg",
     "no shape found (96 path elements with unreadable path data)"},
    {"svg-maps-italy/italy.svg", "no shape found (20 path elements with unreadable path data)"},
    {"tabler-icons/nurse.svg", kConverts},
    {"tabler-icons/rating-16-plus.svg", kConverts},
    {"tabler-icons/writing-sign.svg", kConverts},
    {"twemoji-svg/1f1ea-1f1ed.svg", kConverts},
    {"twemoji-svg/1f47e.svg", kConverts},
    {"twemoji-svg/1f554.svg", kConverts},
    {"twemoji-svg/1f587.svg", "no shape found (2 path elements with unreadable path data)"},
    {"twemoji-svg/1f5a5.svg", kConverts},
    {"twemoji-svg/1f972.svg", kConverts},
    {"twemoji-svg/1f9d1-1f3fe-200d-1f91d-200d-1f9d1-1f3fd.svg", kConverts},
    {"twemoji-svg/1f9d6-1f3fc-200d-2640-fe0f.svg", kConverts},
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
    if (file.refusal == kConverts) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.standardError, "");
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
    if (file.refusal != kConverts) continue;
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
