// Gk_SurfaceType3: the kinds of the toolkit's surfaces, the numbers that GetGkSurfaceType3
// answers and that callers dispatch on.
#pragma once

#include "gk/gk_export.h"

class GK_API Gk_SurfaceType3 {
 public:
  // Cylinders are cones with a zero half angle and report Cone; spheres are ellipsoids with
  // three equal axes and report Ellipsoid. A surface that the toolkit can only hand on as a
  // B-spline approximation reports BSpline. The numbers are fixed: callers store them.
  enum Enum {
    None = 0,
    Plane = 1,
    Cone = 3,
    Ellipsoid = 4,
    Torus = 6,
    Spun = 7,
    Offset = 8,
    Swept = 9,
    BSpline = 10,
    Blend = 11,
  };
  static const char* Name(Enum type);
};
