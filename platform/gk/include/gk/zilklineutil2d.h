// ZILKLineUtil2D: fitting a line to 2D sample points.
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkcurves2d.h"
#include "gk/zilkpolygon.h"
#include "gk/zilksnapper.h"

class GK_API ZILKLineUtil2D {
 public:
  // The least-squares line through the samples, when every sample lies within the snapper's
  // point tolerance of it (its controller's point tolerance when one is set; Gk_Def::FuzzSnap
  // without a snapper); otherwise, or with fewer than two distinct samples, an empty handle. The
  // line starts at the first sample's projection (its root point, parameter 0), runs towards the
  // last sample with a unit direction, and its domain is [0, distance between the projections of
  // the first and last samples]: the parameter of the last sample (invert) ends the fitted piece.
  static ZILKLine2DHandle fitLine(const ZILKPolygon2D& samples, const ZILKSnapper2D* snapper);
};
