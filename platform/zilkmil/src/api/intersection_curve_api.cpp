// ZILKMIL intersection curves: the branch of two surfaces' intersection through a given point,
// kept as a curve of its own class that knows the two surfaces it lies on.
#include <cmath>
#include <limits>

#include "api/geometry_support.h"
#include "occt/geometry.h"
#include "store/store.h"
#include "topology/body_ops.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;
using zilkmil::api::Lookup;

ZILKMILResult ZILKMILCreateIntersectionCurve(int surface_1, int surface_2, ZILKMILVector near,
                                             int* curve) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!curve || !std::isfinite(near.x) || !std::isfinite(near.y) || !std::isfinite(near.z))
    return kResultBadArgument;
  const Surface *a = nullptr, *b = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface_1, &a)) return r;
  if (ZILKMILResult r = Lookup(s->store, surface_2, &b)) return r;
  occt::SurfaceHits hits;
  if (ZILKMILResult r = FromStatus(occt::IntersectSurfaces(*a->geom, *b->geom, s->precision, hits)))
    return r;
  // The branch passing nearest the point.
  const record::Point3 point{near.x, near.y, near.z};
  size_t best = hits.curves.size();
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < hits.curves.size(); ++i) {
    occt::DistanceReport report;
    if (occt::PointToCurveDistance(point, *hits.curves[i], report) != record::Status::kOk) continue;
    if (report.distance < bestDistance) {
      bestDistance = report.distance;
      best = i;
    }
  }
  if (best == hits.curves.size()) return kResultFailure;
  Curve* made = s->store.Create<Curve>(kClassIntersectionCurve);
  made->geom = hits.curves[best];
  *curve = made->tag();
  topology::AddGeometryDependency(s->store, made->tag(), surface_1);
  topology::AddGeometryDependency(s->store, made->tag(), surface_2);
  return kResultOk;
}
