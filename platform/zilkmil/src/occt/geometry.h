// What the library sees of the adapter's geometry: evaluation, queries and checks of curves and
// surfaces, B-spline forms and approximations, curve operations, and edge and face geometry.
#pragma once

#include "occt/geometry/curve_ops.h"
#include "occt/geometry/edge_geometry.h"
#include "occt/geometry/face_queries.h"
#include "occt/geometry/geometry_bspline.h"
#include "occt/geometry/geometry_check.h"
#include "occt/geometry/geometry_eval.h"
#include "occt/geometry/geometry_query.h"
#include "occt/geometry/parameter_box.h"
#include "occt/geometry/pcurve_remake.h"
#include "occt/geometry/surface_approx.h"
#include "occt/geometry/surface_continue.h"
