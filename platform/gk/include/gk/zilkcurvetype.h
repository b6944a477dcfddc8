// ZILKCurveType: the kinds of curve the toolkit tells apart.
#pragma once

#include "gk/gk_export.h"

struct GK_API ZILKCurveType {
  enum Enum : int { kUnknown = 0, kLine = 1, kEllipse = 2, kBSpline = 3, kIntersection = 4 };
};
