#pragma once

namespace korvane {

// What `Korvane --help` prints on standard output.
constexpr char kHelpText[] =
    "Usage: Korvane [options] <SVG file>...\n"
    "Converts each SVG drawing into an LDraw triangle mesh: drawing.svg becomes drawing.ldr,\n"
    "every visible part of every filled shape as type-3 lines in its fill colour.\n"
    "\n"
    "Options:\n"
    "  --full-svg      read the drawing as a renderer draws it: styles, transforms, strokes,\n"
    "                  the whole path grammar, use, clip paths; without it a narrow subset\n"
    "  --tolerance T   the largest distance between a curve and the straight edges that\n"
    "                  replace it, in drawing units (with --full-svg; by default a thousandth\n"
    "                  of the larger side of the drawing)\n"
    "  --colour-step N the largest difference per colour channel, of 255, between\n"
    "                  neighbouring bands of a gradient (with --full-svg; by default 4)\n"
    "  --max-edges N   refuse a drawing that flattens to more than N straight edges\n"
    "                  (with --full-svg; by default 10000000)\n"
    "  --max-use-elements N\n"
    "                  refuse a drawing whose use elements add more than N elements, or 2N\n"
    "                  points, to its own (with --full-svg; by default 1000000)\n"
    "  --max-crossings N\n"
    "                  refuse a drawing where one cut of shapes meets more than N crossings\n"
    "                  of edges (by default 50000000)\n"
    "  --background C  composite translucent paint over the colour C (any SVG colour, with\n"
    "                  --full-svg); without it translucency over nothing is drawn in its own\n"
    "                  colour where at least half opaque and left out where fainter\n"
    "  -o FILE         write the mesh to FILE (one SVG file only); -o - writes it to\n"
    "                  standard output\n"
    "  --colours FILE  give every shape the numbered colour nearest its fill (CIEDE2000)\n"
    "                  among the opaque solid colours of an LDConfig.ldr file, found in the\n"
    "                  root folder of the LDraw parts library, instead of a direct colour\n"
    "  --bfc           certified winding: the file begins with 0 BFC CERTIFY CCW and every\n"
    "                  triangle turns counter-clockwise seen from the front\n"
    "  --quads         two triangles of one colour that make a convex quadrilateral as one\n"
    "                  type-4 line\n"
    "  --part          an LDraw part: its header, certified winding, a .dat file unless -o\n"
    "  --title TEXT    the part's description (else the drawing's title, else its file name)\n"
    "  --author TEXT   the part's author line\n"
    "  --licence TEXT  the part's licence line\n"
    "  --size W[xH]    scale the drawing's frame (its viewBox, else its width and height,\n"
    "                  else the box around what it draws) to fit W by H LDraw units, its\n"
    "                  proportions kept; W alone: W units wide\n"
    "  --centre        put the frame's centre on the origin\n"
    "  --plane P       xy: the front plane, seen from -Z (the default); xz: a top face (y = 0,\n"
    "                  seen from above, the drawing's top toward +Z)\n"
    "  --at X,Y,Z      move the mesh by X, Y and Z, last\n"
    "  --frame-colour CODE\n"
    "                  fill the part of the frame no shape covers in the LDraw colour CODE\n"
    "                  (16: the colour the model gives the part)\n"
    "  --help          print this text\n"
    "  --version       print the version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 otherwise.\n";

// After a usage error, on standard error.
constexpr char kShortUsageText[] =
    "Usage: Korvane [--full-svg] [--tolerance T] [--background C] [-o FILE] [--colours FILE] "
    "[--bfc] [--quads] "
    "<SVG file>...\n"
    "Try 'Korvane --help' for more information.\n";

}  // namespace korvane
