// An edge's geometry as the kernel describes it: curve, curve class, end points, interval on the
// curve and sense.
#pragma once

#include "zilkmil/zilkmil.h"

struct Ps_EdgeGeometry {
  int curve = 0;
  int curveClass = zilkmil::kClassNone;
  ZILKMILVector start, end;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
};
