// Remembered projections of vertices on curves (see shape_convert_projection.h).
#include "occt/convert/shape_convert_projection.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <Precision.hxx>
#include <functional>
#include <memory>

#include "occt/convert/curve_geom.h"
#include "occt/convert/shape_convert_memo.h"

namespace zilkmil {
namespace occt {
namespace {

struct ProjectionKey {
  const CurveGeom* curve = nullptr;
  double x = 0.0, y = 0.0, z = 0.0;
  bool operator==(const ProjectionKey& o) const {
    return curve == o.curve && x == o.x && y == o.y && z == o.z;
  }
};

struct ProjectionHash {
  size_t operator()(const ProjectionKey& k) const {
    size_t h = std::hash<const void*>()(k.curve);
    for (double d : {k.x, k.y, k.z}) h = h * 1000003u ^ std::hash<double>()(d);
    return h;
  }
};

struct Projection {
  std::weak_ptr<const CurveGeom> curve;
  bool found = false;
  double t = 0.0;
  bool Alive() const { return !curve.expired(); }
};

ConversionMemo<ProjectionKey, Projection, ProjectionHash>& RememberedProjections() {
  static ConversionMemo<ProjectionKey, Projection, ProjectionHash> memo;
  return memo;
}

}  // namespace

bool ProjectOnCurve(const CurveRef& curve, const Point3& point, double& t) {
  const ProjectionKey key{curve.get(), point.x, point.y, point.z};
  if (const auto found = RememberedProjections().Find(
          key, [&](const Projection& p) { return p.curve.lock() == curve; })) {
    if (found->found) t = found->t;
    return found->found;
  }
  const gp_Pnt at(point.x, point.y, point.z);
  const Handle(Geom_Curve)& geom = curve->Curve();
  GeomAPI_ProjectPointOnCurve projector(at, geom);
  Projection result{curve, projector.NbPoints() > 0, 0.0};
  // The projection finds feet of perpendiculars only: a vertex a little beyond a bounded curve's
  // end (as at a pole, where the curve stops within the vertex's tolerance) has none there. Then
  // the nearer end is its place.
  if (!result.found) {
    double nearest = Precision::Infinite();
    for (const double end : {geom->FirstParameter(), geom->LastParameter()}) {
      if (Precision::IsInfinite(end)) continue;
      const double distance = geom->Value(end).Distance(at);
      if (distance < nearest) {
        nearest = distance;
        result.found = true;
        result.t = end;
      }
    }
  } else {
    result.t = projector.LowerDistanceParameter();
  }
  RememberedProjections().Keep(key, result);
  if (result.found) t = result.t;
  return result.found;
}

}  // namespace occt
}  // namespace zilkmil
