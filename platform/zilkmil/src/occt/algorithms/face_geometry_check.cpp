// A face's surface sampled over the face's parameter box.
#include "occt/algorithms/face_geometry_check.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>

#include "occt/convert/point3.h"

namespace zilkmil {
namespace occt {
namespace {

// The kernel's modelling size: every coordinate of a model lies within +-kModelHalfSize.
constexpr double kModelHalfSize = 1.0e6;
constexpr int kGrid = 16;     // samples per direction for the normal
constexpr int kIsoLines = 5;  // iso lines per direction for folds
constexpr int kIsoSegments = 48;

// Closest distance of segments [a0, a1], [b0, b1] (sampled: both are short).
double SegmentGap(const gp_Pnt& a0, const gp_Pnt& a1, const gp_Pnt& b0, const gp_Pnt& b1,
                  gp_Pnt& where) {
  const gp_Vec d1(a0, a1), d2(b0, b1), r(b0, a0);
  const double a = d1.Dot(d1), e = d2.Dot(d2), f = d2.Dot(r), c = d1.Dot(r), b = d1.Dot(d2);
  const double denom = a * e - b * b;
  double s = denom > 1e-30 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
  double t = e > 1e-30 ? (b * s + f) / e : 0.0;
  if (t < 0.0 || t > 1.0) {
    t = std::clamp(t, 0.0, 1.0);
    s = a > 1e-30 ? std::clamp((b * t - c) / a, 0.0, 1.0) : 0.0;
  }
  const gp_Pnt p = a0.Translated(d1 * s), q = b0.Translated(d2 * t);
  where = gp_Pnt((p.XYZ() + q.XYZ()) * 0.5);
  return p.Distance(q);
}

// A polyline of the iso line that comes back onto itself: non-neighbouring segments that meet.
bool IsoCrosses(const std::vector<gp_Pnt>& pts, double tolerance, gp_Pnt& where) {
  const size_t n = pts.size() - 1;
  const bool closed = pts.front().Distance(pts.back()) <= tolerance;
  // Segments collapsed to a point (an iso line through a pole) cross nothing.
  auto real = [&](size_t i) { return pts[i].Distance(pts[i + 1]) > tolerance; };
  for (size_t i = 0; i < n; ++i) {
    if (!real(i)) continue;
    for (size_t j = i + 2; j < n; ++j) {
      if ((closed && i == 0 && j == n - 1) || !real(j)) continue;
      if (SegmentGap(pts[i], pts[i + 1], pts[j], pts[j + 1], where) <= tolerance) return true;
    }
  }
  return false;
}

bool Folded(const Handle(Geom_Surface) & s, double u0, double u1, double v0, double v1,
            double tolerance, gp_Pnt& where) {
  for (int line = 1; line <= kIsoLines; ++line) {
    const double fu = u0 + (u1 - u0) * line / (kIsoLines + 1);
    const double fv = v0 + (v1 - v0) * line / (kIsoLines + 1);
    std::vector<gp_Pnt> along_u, along_v;
    for (int k = 0; k <= kIsoSegments; ++k) {
      along_u.push_back(s->Value(u0 + (u1 - u0) * k / kIsoSegments, fv));
      along_v.push_back(s->Value(fu, v0 + (v1 - v0) * k / kIsoSegments));
    }
    if (IsoCrosses(along_u, tolerance, where) || IsoCrosses(along_v, tolerance, where)) return true;
  }
  return false;
}

bool Collapsed(const Handle(Geom_Surface) & s, double u0, double u1, double v0, double v1,
               double tolerance, gp_Pnt& where) {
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
  if (Folded(surface, u0, u1, v0, v1, tolerance, where))
    faults.push_back({FaultKind::kGeomSelfIntersects, ToPoint3(where)});
}

}  // namespace occt
}  // namespace zilkmil
