#pragma once

#include <string>

namespace korvane {

// A drawing that can be read from a file and made ready for output.
class VectorDrawing {
 public:
  virtual ~VectorDrawing() = default;
  virtual bool Load(const std::string& path) = 0;
};

}  // namespace korvane
