// A face's surface sampled over the face's parameter box.
#include "occt/algorithms/face_geometry_check.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>
#include <limits>

#include "occt/convert/point3.h"
#include "occt/geometry/surface_fold.h"
#include "occt/geometry/surface_speed.h"

namespace zilkmil {
namespace occt {
namespace {

// The kernel's modelling size: every coordinate of a model lies within +-kModelHalfSize.
constexpr double kModelHalfSize = 1.0e6;
constexpr int kGrid = 16;  // samples per direction for the normal

bool Collapsed(const Handle(Geom_Surface) & s, double u0, double u1, double v0, double v1,
               double tolerance, gp_Pnt& where) {
  // A surface that moves along u and along v at least so fast that both lengths measured below
  // are twice the tolerance everywhere collapses nowhere in the box: nothing to sample.
  const ParameterSpeed speed = MinimumSpeed(s, u0, u1, v0, v1);
  if (speed.u * (u1 - u0) > 2.0 * tolerance && speed.v * (v1 - v0) > 2.0 * tolerance) return false;
  // A quick look through the surface's evaluation cache (its polynomial pieces, made once per
  // span: the same derivatives to within rounding, at a fifth of the cost): lengths that clear
  // the tolerance by a margin far above that rounding clear it exactly too.
  {
    GeomAdaptor_Surface cached(s, u0, u1, v0, v1);
    double least = std::numeric_limits<double>::infinity(), largest = 0.0;
    for (int i = 1; i < kGrid; ++i) {
      for (int j = 1; j < kGrid; ++j) {
        gp_Pnt p;
        gp_Vec du, dv;
        cached.D1(u0 + (u1 - u0) * i / kGrid, v0 + (v1 - v0) * j / kGrid, p, du, dv);
        const double lu = du.Magnitude() * (u1 - u0), lv = dv.Magnitude() * (v1 - v0);
        least = std::min({least, lu, lv});
        largest = std::max({largest, lu, lv});
      }
    }
    if (least > tolerance + kCachedEvaluationSlack * (largest + speed.size + tolerance))
      return false;
  }
  for (int i = 1; i < kGrid; ++i) {
    for (int j = 1; j < kGrid; ++j) {
      gp_Pnt p;
      gp_Vec du, dv;
      s->D1(u0 + (u1 - u0) * i / kGrid, v0 + (v1 - v0) * j / kGrid, p, du, dv);
      const double lu = du.Magnitude() * (u1 - u0), lv = dv.Magnitude() * (v1 - v0);
      if (std::min(lu, lv) <= tolerance) {
        where = p;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void FindFaceGeometryFaults(const TopoDS_Face& face,
                            std::vector<std::pair<FaultKind, Point3>>& faults) {
  faults.clear();
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return;
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  if (!(u1 > u0) || !(v1 > v0) || Precision::IsInfinite(u1 - u0) || Precision::IsInfinite(v1 - v0))
    return;
  const double tolerance = std::max(BRep_Tool::Tolerance(face), Precision::Confusion());
  // A face reaching beyond the modelling size: its surface's parametrisation is unusable there.
  const std::pair<double, double> corners[] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  for (const auto& [u, v] : corners) {
    const gp_Pnt corner = surface->Value(u, v);
    if (std::fabs(corner.X()) > kModelHalfSize || std::fabs(corner.Y()) > kModelHalfSize ||
        std::fabs(corner.Z()) > kModelHalfSize) {
      faults.push_back({FaultKind::kBadParametrisation, ToPoint3(corner)});
      break;
    }
  }
  // Analytic surfaces collapse only where their shape does (poles, apexes): that is no fault.
  if (Handle(Geom_BSplineSurface)::DownCast(surface).IsNull()) return;
  gp_Pnt where;
  if (Collapsed(surface, u0, u1, v0, v1, tolerance, where))
    faults.push_back({FaultKind::kGeomDegenerate, ToPoint3(where)});
  if (IsoLineCrosses(surface, u0, u1, v0, v1, tolerance, where))
    faults.push_back({FaultKind::kGeomSelfIntersects, ToPoint3(where)});
}

}  // namespace occt
}  // namespace zilkmil
