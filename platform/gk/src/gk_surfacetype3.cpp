// Gk_SurfaceType3: names of the surface kinds, for messages.
#include "gk/gk_surfacetype3.h"

// Looks up a fixed text for a surface kind; None and values outside the enumeration both reach the
// final return, so the result is never null.
const char* Gk_SurfaceType3::Name(Enum type) {
  switch (type) {
    case Plane:
      return "plane";
    case Cone:
      return "cone";
    case Ellipsoid:
      return "ellipsoid";
    case Torus:
      return "torus";
    case Spun:
      return "spun";
    case Offset:
      return "offset";
    case Swept:
      return "swept";
    case BSpline:
      return "B-spline";
    case Blend:
      return "blend";
    case None:
      break;
  }
  return "none";
}
