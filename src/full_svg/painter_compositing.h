// Translucency without alpha in the mesh: each translucent area is cut against what lies
// below it, and each piece takes the colour the picture has there.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "full_svg/colour_compositing.h"
#include "full_svg/full_svg_walk.h"

namespace korvane {

struct CompositedPicture {
  std::vector<PaintedArea> areas;
  // The areas share no area: nothing is hidden that hidden-area removal could cut away.
  // Otherwise the areas are for the removal to cut apart: those in a row with one nonzero
  // layer share no area (see Shape::disjointRun).
  bool shareNoArea = false;
};

// The points one drawing's compositing may hand the clipping library: a few seconds of
// cutting, and more for a drawing with more points of its own. A pile of translucent shapes
// has about as many pieces as pairs of shapes, and each new shape cuts every piece below it;
// past the bound the remaining translucent areas are drawn opaque, counted.
struct CuttingBound {
  std::size_t basePoints = 3000000;
  std::size_t pointsPerPoint = 50;
};

// The areas in painter's order, an opaque one as it is and a translucent one replaced by its
// pieces: one over each piece of the picture below it, in the colour and alpha it composites
// to there, and one where nothing lies below, composited over `below`. Of two overlapping
// areas of the result the later shows, as in the input, and shows the picture as a renderer
// draws it there; with translucency, the areas mostly come back as pieces that share no area
// (shareNoArea says when all do). Areas the library refuses to cut are left whole and counted.
CompositedPicture CompositeInPaintersOrder(std::vector<PaintedArea> areas,
                                           const StraightColour& below,
                                           std::map<std::string, int>& approximations,
                                           const CuttingBound& bound = {});

// The areas flattened into one layer, as a group is before its opacity applies: pieces that
// share no area, each in the colour and alpha of the layer there over nothing.
std::vector<PaintedArea> FlattenAsLayer(std::vector<PaintedArea> areas,
                                        std::map<std::string, int>& approximations);

// Where translucency lies over nothing, the mesh shows a piece in its own colour when its
// alpha is at least a half and leaves it out below that, a soft shadow on a transparent page
// gone; both counted. The pieces must come from CompositeInPaintersOrder over nothing, so
// that every piece below a translucent one is no more opaque than it.
void DecideOverNothing(std::vector<PaintedArea>& areas, std::map<std::string, int>& approximations);

}  // namespace korvane
