// Ps_EdgeRepair: two edge repairs for export to formats that cannot carry edges without
// vertices or edges whose curve runs across the curve's own seam: a ring edge gets vertices at
// the start and the middle of its range; a closed edge on a periodic, closed B-spline curve gets
// a curve of its own fitted over the edge's interval.
#pragma once

#include "zilkmil/zilkmil_codes.h"

class Ps_EdgeTag;

class Ps_EdgeRepair {
 public:
  // With the option XGeneric_SplitRingEdge on, splits every ring edge of the body. Returns 0.
  static int SplitRingEdges(int body);
  // Clears *etched; for a ring edge sets it and etches a vertex at the low end and the middle of
  // the edge's interval (a point that did not become its vertex's point is deleted). Returns 0.
  static int SplitRingEdge(Ps_EdgeTag* edge, unsigned char* etched);
  // A closed edge on a periodic, closed B-spline curve whose interval crosses the curve's seam
  // gets a B-spline fitted over its interval (reversed when the edge runs against its curve),
  // inside a rollback bracket. *refitted is set when the re-fit was attempted. 0 when nothing
  // was to be done or the re-fit went through; otherwise the failing query's code.
  [[nodiscard]] static ZILKMILResult RefitClosedBSplineEdge(Ps_EdgeTag* edge,
                                                            unsigned char* refitted);
};
