// Gk_SurfacePole: a point of a surface into which a whole boundary of its parameter span
// collapses, with the two ends of that boundary segment in parameter space.
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"

class GK_API Gk_SurfacePole {
 public:
  Gk_SurfacePole() = default;
  Gk_SurfacePole(const ZILKPoint3D& point, const ZILKPoint2D& start, const ZILKPoint2D& end)
      : point_(point), start_(start), end_(end) {}
  const ZILKPoint3D& point() const { return point_; }
  const ZILKPoint2D& start() const { return start_; }
  const ZILKPoint2D& end() const { return end_; }

 private:
  ZILKPoint3D point_;
  ZILKPoint2D start_;
  ZILKPoint2D end_;
};
