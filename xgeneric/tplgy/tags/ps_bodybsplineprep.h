// Ps_BodyBSplinePrep: a body prepared for a target format that wants B-spline faces, or faces
// whose surfaces are cut down to their trimmed extent with the substitute recorded on the face.
#pragma once

#include "zilkbase/zilp_result.h"

class Ps_BodyBSplinePrep {
 public:
  // With XGeneric_UseNativeRegion set: SubsetFaceSurfaces. Otherwise (after splitting periodic
  // faces unless noSplit) converts face surfaces to B-splines, all of them or, with classesOnly,
  // those of B-spline, offset, swept, spun and blend faces; heals the body when a conversion of
  // all faces was attempted. The result is the healer's (or the subsetting's) when it ran.
  [[nodiscard]] static ZILPResult ToBSpline(int body, bool noSplit, bool conversion,
                                            bool classesOnly);
  // Cuts every face's surface down to the face's trimmed extent and records the substitute
  // surface, its sense and its parameter box on the face; faces without a substitute that must
  // be approximated are converted to B-splines. Not implemented while no subsetter is installed.
  [[nodiscard]] static ZILPResult SubsetFaceSurfaces(int body);
};
