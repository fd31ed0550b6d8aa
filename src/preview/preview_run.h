// The preview program's command line: `KorvanePreview <LDraw file> [<SVG picture>]`.
#pragma once

#include <cstdio>
#include <string>

namespace korvane {

constexpr char kPreviewUsageText[] =
    "Usage: KorvanePreview <LDraw file> [<SVG picture>]\n"
    "Draws the triangles of the LDraw file as an SVG picture, by default <LDraw file>\n"
    "with its extension replaced by .preview.svg.\n";

// Past this many, unreadable lines are counted instead of listed, so a file given by mistake
// (a picture, an archive) does not flood the terminal.
constexpr std::size_t kMaxReportedLines = 50;

// drawing.ldr gives drawing.preview.svg, beside it.
std::string DerivePreviewPath(const std::string& ldrawPath);

// The whole run: usage on standard output, one line per problem on the diagnostics stream
// ("KorvanePreview: <path>:<line>: <reason>"), and the exit status: 1 for a wrong command
// line, a file that cannot be read, no triangle at all or a picture that cannot be written,
// otherwise 0, also when some lines could not be read.
int RunPreview(int argumentCount, const char* const* arguments, std::FILE* output,
               std::FILE* diagnostics);

}  // namespace korvane
