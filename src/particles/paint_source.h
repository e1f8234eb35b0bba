#pragma once
// Points painted onto surfaces, each with a position, a normal and a colour, that a system's particles are
// born on. This holds the point lists; painting is not part of it.
#include "particles/source_points.h"

namespace trackway {

class PaintSource : public SourcePoints {
 public:
  PaintSource Clone() const { return *this; }
};

}  // namespace trackway
