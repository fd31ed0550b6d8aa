// The preview program's command line: `KorvanePreview [--colours FILE] <LDraw file> [<SVG
// picture>]`.
#pragma once

#include <cstdio>
#include <string>

namespace korvane {

constexpr char kPreviewUsageText[] =
    "Usage: KorvanePreview [--colours FILE] <LDraw file> [<SVG picture>]\n"
    "Draws the triangles of the LDraw file as an SVG picture, by default <LDraw file>\n"
    "with its extension replaced by .preview.svg. Numbered colours are grey, or with\n"
    "--colours the colours an LDConfig.ldr file gives them.\n";

// drawing.ldr gives drawing.preview.svg, beside it.
std::string DerivePreviewPath(const std::string& ldrawPath);

// The whole run: usage on standard output, one line per problem on the diagnostics stream
// ("KorvanePreview: <path>:<line>: <reason>"), and the exit status: 1 for a wrong command
// line, a file that cannot be read, no triangle at all or a picture that cannot be written,
// otherwise 0, also when some lines could not be read.
int RunPreview(int argumentCount, const char* const* arguments, std::FILE* output,
               std::FILE* diagnostics);

}  // namespace korvane
