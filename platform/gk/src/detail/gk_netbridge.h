// Conversion between the toolkit net and the homogeneous arrays of the B-spline mathematics.
#pragma once

#include "detail/gk_bsplinemath.h"
#include "gk/zilkbsplinenetdef3d.h"

namespace gk_detail {

// The homogeneous values (w x, w y, w z, w) of a control point into q[0..3].
void Homogeneous(const ZILKWeightPoint3D& p, double* q);
// False (out untouched) when the net is not valid.
bool ToHNet(const ZILKBSplineNetDef3D& def, HNet& out);
// A toolkit net of the arrays, keeping the periodic flags, pole kinds and clamped flag of like.
ZILKBSplineNetDef3D FromHNet(const HNet& net, const ZILKBSplineNetDef3D& like);
// A partition of an expanded knot vector.
Gk_Partition PartitionOf(int degree, const std::vector<double>& expanded, double fuzz);

}  // namespace gk_detail
