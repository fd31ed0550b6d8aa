// How far a mesh's picture may stray from the drawing's picture, pixel by pixel, and the share
// of the pixels that stay within it.
#pragma once

#include <cstdint>

#include "pictures/png_picture.h"

namespace korvane {

// A pixel counts only when the drawing's picture varies within the flat tolerance in the whole
// square of this radius around it: curves flattened within the tolerance may move an edge by
// a pixel, and renderers smooth an edge each their own way.
constexpr int kEdgeRadius = 2;
// Where the drawing's picture is one colour, colours may differ by this much per channel:
// renderers round premultiplied colours.
constexpr int kFlatTolerance = 2;

// Where the drawing's picture shades smoothly, the mesh shows bands, each in the gradient's
// colour at its middle and at most a colour step from its neighbours: at a band's edge the
// gradient lies up to half a step away, and the band's colour and the renderer's are each
// rounded to a 255th. Never below the flat tolerance.
int ShadingTolerance(int colourStep);

bool ColoursAgree(std::uint32_t first, std::uint32_t second, int tolerance);

struct Agreement {
  long compared = 0;  // pixels away from edges
  long agreeing = 0;
  double Share() const;
};

// Compares the pixels away from edges in the drawing's picture: flat colours within the flat
// tolerance, smooth shading within the shading tolerance of the colour step the mesh was made
// with. A pixel is in smooth shading where its neighbourhood is not one colour, or where the
// picture changes colour within a few dozen pixels along its row or column before any edge.
// Differing pixels are painted in the difference picture when one is given.
Agreement ScoreAgreement(const Picture& mesh, const Picture& drawing, int colourStep,
                         Picture* difference = nullptr);

}  // namespace korvane
