// Translucency without alpha in the mesh: each translucent area is cut against what lies
// below it, and each piece takes the colour the picture has there.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "full_svg/colour_compositing.h"
#include "full_svg/full_svg_walk.h"

namespace korvane {

// The areas in painter's order, an opaque one as it is and a translucent one replaced by its
// pieces: one over each piece of the picture below it, in the colour and alpha it composites
// to there, and one where nothing lies below, composited over `below`. Of two overlapping
// areas of the result the later shows, as in the input, and shows the picture as a renderer
// draws it there. Areas the clipping library refuses to cut are left whole and counted.
std::vector<PaintedArea> CompositeInPaintersOrder(std::vector<PaintedArea> areas,
                                                  const StraightColour& below,
                                                  std::map<std::string, int>& approximations);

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
