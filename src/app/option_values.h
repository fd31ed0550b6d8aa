// The values options take, read strictly: a value that would silently mean something else
// (a unit, a blank, "nan", "0x10") is refused rather than guessed at.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/mesh_placement.h"

namespace korvane {

// A plain decimal number without a sign, its exponent optional: "2", "0.5", ".5", "2e-3".
bool IsDecimalNumber(const std::string& text);

// A decimal number above zero, finite.
bool ReadPositiveNumber(const std::string& text, double& value);

// "W" or "WxH": a width, or a width and a height, each above zero. Without a height it is 0.
bool ReadPlacementSize(const std::string& text, double& width, double& height);

// "xy" or "xz".
bool ReadMeshPlane(const std::string& text, MeshPlane& plane);

// "X,Y,Z": three decimal numbers, each with an optional sign.
bool ReadPosition(const std::string& text, double& x, double& y, double& z);

// A colour code as a colour definition file gives one: a whole number from 0.
bool ReadColourCode(const std::string& text, std::int32_t& code);

}  // namespace korvane
