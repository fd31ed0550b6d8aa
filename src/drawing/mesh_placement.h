// Where a mesh goes in a model: the drawing's frame sized, centred, laid on a plane of LDraw's
// space and moved, and the part of the frame no shape covers filled in a colour of its own.
#pragma once

#include <cstdint>

namespace korvane {

// The rectangle of the drawing a mesh stands for, in drawing units: its viewBox, else its
// width and height, else the box around what is drawn.
struct DrawingFrame {
  double left = 0, top = 0, width = 0, height = 0;
};

// The plane the drawing lies on, and the side it is seen from.
enum class MeshPlane {
  // x and y as drawn, z constant, seen from -Z with -Y up: LDraw's front view.
  kFront,
  // x as drawn, y constant, the drawing's top toward +Z, seen from above (-Y): a turn about
  // the x axis, so that the drawing reads upright on a tile's top to someone in front of the
  // model looking down. Never a mirror.
  kTop,
};

struct MeshPlacement {
  // The frame is scaled to fit this many LDraw units across (and down, when height is given),
  // its proportions kept. 0: drawing units as they are.
  double width = 0;
  double height = 0;
  // The frame's centre on the origin.
  bool centre = false;
  MeshPlane plane = MeshPlane::kFront;
  // Added last, in LDraw's axes.
  double atX = 0, atY = 0, atZ = 0;
  // The part of the frame no shape covers is filled in this colour code.
  bool fillsFrame = false;
  std::int32_t frameColour = 0;
};

// True when the written coordinates are not the drawing's own (so today's output is kept
// byte for byte when nothing is asked).
inline bool MovesMesh(const MeshPlacement& placement) {
  return placement.width > 0 || placement.centre || placement.plane != MeshPlane::kFront ||
         placement.atX != 0 || placement.atY != 0 || placement.atZ != 0;
}

// True when the frame must be known.
inline bool NeedsFrame(const MeshPlacement& placement) {
  return placement.width > 0 || placement.centre || placement.fillsFrame;
}

}  // namespace korvane
