// Geometry self-checks.
#include "occt/geometry/geometry_check.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <array>
#include <cmath>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/point3.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/geometry_bspline.h"
#include "occt/geometry/segments.h"
#include "occt/geometry/surface_fold.h"

namespace zilkmil {
namespace occt {
namespace {

class Collector {
 public:
  explicit Collector(int limit) : limit_(limit) {}
  bool Full() const { return limit_ > 0 && static_cast<int>(faults_.size()) >= limit_; }
  void Add(FaultKind kind, const gp_Pnt& where) {
    if (Full()) return;
    Fault f;
    f.kind = kind;
    f.entity = EntityKind::kBody;
    f.position = ToPoint3(where);
    faults_.push_back(f);
  }
  std::vector<Fault>& Faults() { return faults_; }

 private:
  int limit_;
  std::vector<Fault> faults_;
};

// Distance between segments [a0, a1] and [b0, b1].
double SegmentDistance(const gp_Pnt& a0, const gp_Pnt& a1, const gp_Pnt& b0, const gp_Pnt& b1,
                       gp_Pnt& where) {
  if (a0.SquareDistance(a1) <= 1e-30 && b0.SquareDistance(b1) <= 1e-30) {
    where = a0;
    return a0.Distance(b0);
  }
  double s = 0.0, t = 0.0;
  ClosestOnSegments(a0, a1, b0, b1, s, t);
  const gp_Pnt p1 = a0.Translated(gp_Vec(a0, a1) * s);
  const gp_Pnt p2 = b0.Translated(gp_Vec(b0, b1) * t);
  where = gp_Pnt((p1.XYZ() + p2.XYZ()) * 0.5);
  return p1.Distance(p2);
}

// The box of a segment, widened on every side.
struct SegmentBox {
  double low[3], high[3];
  void Set(const gp_Pnt& a, const gp_Pnt& b, double widening) {
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(a.Coord(k + 1), b.Coord(k + 1)) - widening;
      high[k] = std::max(a.Coord(k + 1), b.Coord(k + 1)) + widening;
    }
  }
  bool Apart(const SegmentBox& other) const {
    for (int k = 0; k < 3; ++k)
      if (low[k] > other.high[k] || other.low[k] > high[k]) return true;
    return false;
  }
};

// Self-intersection of a polyline sampled from the curve: non-neighbouring segments that meet.
// Pairs are tried in order and the first within the limit is reported; a pair whose boxes, each
// widened by the limit and a margin far above the rounding of SegmentDistance, stay apart lies
// farther than the limit and is passed over without measuring.
void PolylineSelfIntersection(const Handle(Geom_Curve) & c, double low, double high, double tol,
                              bool closed, Collector& out) {
  constexpr int kSegments = 128;
  // On the stack: every curve made is checked, and a heap that a large model has broken up
  // makes two small allocations per check cost more than the polyline's evaluation.
  std::array<gp_Pnt, kSegments + 1> pts;
  double reach = 0.0;
  for (int i = 0; i <= kSegments; ++i) {
    gp_Pnt& p = pts[static_cast<size_t>(i)];
    p = c->Value(low + (high - low) * i / kSegments);
    reach = std::max({reach, std::abs(p.X()), std::abs(p.Y()), std::abs(p.Z())});
  }
  const double limit = tol;
  const double widening = 0.5 * limit + 1e-9 * (1.0 + reach);
  std::array<SegmentBox, kSegments> boxes;
  for (int i = 0; i < kSegments; ++i)
    boxes[static_cast<size_t>(i)].Set(pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i + 1)],
                                      widening);
  // Runs of segments in one box each (the union of theirs): a segment apart from a run's box is
  // apart from every segment of it, so the run is passed over with the same answers, in the
  // same order, as one segment at a time.
  constexpr int kRun = 8;
  std::array<SegmentBox, kSegments / kRun> runs;
  for (int r = 0; r < kSegments / kRun; ++r) {
    SegmentBox& run = runs[static_cast<size_t>(r)];
    run = boxes[static_cast<size_t>(r * kRun)];
    for (int m = r * kRun + 1; m < (r + 1) * kRun; ++m)
      for (int k = 0; k < 3; ++k) {
        run.low[k] = std::min(run.low[k], boxes[static_cast<size_t>(m)].low[k]);
        run.high[k] = std::max(run.high[k], boxes[static_cast<size_t>(m)].high[k]);
      }
  }
  for (int i = 0; i < kSegments && !out.Full(); ++i) {
    const SegmentBox& box = boxes[static_cast<size_t>(i)];
    for (int j = i + 2; j < kSegments;) {
      const int run = j / kRun;
      const int end = (run + 1) * kRun;
      if (box.Apart(runs[static_cast<size_t>(run)])) {
        j = end;
        continue;
      }
      for (; j < end; ++j) {
        if (closed && i == 0 && j == kSegments - 1) continue;  // the closing neighbours
        if (box.Apart(boxes[static_cast<size_t>(j)])) continue;
        gp_Pnt where;
        const double d =
            SegmentDistance(pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i + 1)],
                            pts[static_cast<size_t>(j)], pts[static_cast<size_t>(j + 1)], where);
        if (d <= limit) {
          out.Add(FaultKind::kGeomSelfIntersects, where);
          return;
        }
      }
    }
  }
}

void CheckCurveHandle(const Handle(Geom_Curve) & c, const GeometryCheckOptions& options,
                      Collector& out) {
  double low = c->FirstParameter();
  double high = c->LastParameter();
  const bool infinite = Precision::IsInfinite(low) || Precision::IsInfinite(high);
  if (infinite) {
    low = Precision::IsInfinite(low) ? -1.0 : low;
    high = Precision::IsInfinite(high) ? 1.0 : high;
  }
  if (options.degeneracy) {
    GeomAdaptor_Curve adaptor(c, low, high);
    const double length = GCPnts_AbscissaPoint::Length(adaptor, low, high);
    if (length <= options.tolerance) {
      out.Add(FaultKind::kGeomDegenerate, c->Value(low));
      return;
    }
    constexpr int kSamples = 64;
    for (int i = 1; i < kSamples && !out.Full(); ++i) {
      const double t = low + (high - low) * i / kSamples;
      gp_Pnt p;
      gp_Vec d;
      c->D1(t, p, d);
      if (d.Magnitude() * (high - low) <= options.tolerance) {
        out.Add(FaultKind::kGeomDegenerate, p);
        break;
      }
    }
  }
  if (options.continuity && !out.Full()) {
    std::vector<double> breaks;
    CurveGeom holder(c);
    if (FindG1BreaksOnCurve(holder, breaks) == Status::kOk) {
      for (double t : breaks) out.Add(FaultKind::kDiscontinuity, c->Value(t));
    }
  }
  if (options.self_intersection && !infinite && !out.Full()) {
    PolylineSelfIntersection(c, low, high, options.tolerance, c->IsClosed(), out);
  }
}

}  // namespace

Status CheckCurve(const CurveGeom& curve, const GeometryCheckOptions& options,
                  std::vector<Fault>& faults) {
  if (options.max_faults < 0 || !(options.tolerance > 0.0)) return Status::kBadArgument;
  return Guarded([&]() {
    Collector out(options.max_faults);
    CheckCurveHandle(curve.Curve(), options, out);
    faults = std::move(out.Faults());
    return Status::kOk;
  });
}

Status CheckSurface(const SurfaceGeom& surface, const GeometryCheckOptions& options,
                    std::vector<Fault>& faults) {
  if (options.max_faults < 0 || !(options.tolerance > 0.0)) return Status::kBadArgument;
  // A blend is checked through its stored approximation, with the tolerance widened by the
  // approximation's error: a fault within that error of the blend is reported, not hidden.
  GeometryCheckOptions widened = options;
  if (surface.IsBlend()) widened.tolerance += surface.ApproximationError();
  return Guarded([&, &options = widened]() {
    Collector out(options.max_faults);
    const Handle(Geom_Surface)& s = surface.Surface();
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    u0 = Precision::IsInfinite(u0) ? -1.0 : u0;
    u1 = Precision::IsInfinite(u1) ? 1.0 : u1;
    v0 = Precision::IsInfinite(v0) ? -1.0 : v0;
    v1 = Precision::IsInfinite(v1) ? 1.0 : v1;
    constexpr int kGrid = 16;
    if (options.degeneracy) {
      for (int i = 1; i < kGrid && !out.Full(); ++i) {
        for (int j = 1; j < kGrid; ++j) {
          const double u = u0 + (u1 - u0) * i / kGrid;
          const double v = v0 + (v1 - v0) * j / kGrid;
          gp_Pnt p;
          gp_Vec du, dv;
          s->D1(u, v, p, du, dv);
          const double scale = std::max(du.Magnitude() * (u1 - u0), dv.Magnitude() * (v1 - v0));
          if (scale <= options.tolerance ||
              du.Crossed(dv).Magnitude() * (u1 - u0) * (v1 - v0) <= options.tolerance * scale) {
            out.Add(FaultKind::kGeomDegenerate, p);
            i = kGrid;
            break;
          }
        }
      }
    }
    if (options.continuity && !out.Full()) {
      std::vector<double> bu, bv;
      if (FindG1BreaksOnSurface(surface, bu, bv) == Status::kOk) {
        for (double u : bu) out.Add(FaultKind::kDiscontinuity, s->Value(u, 0.5 * (v0 + v1)));
        for (double v : bv) out.Add(FaultKind::kDiscontinuity, s->Value(0.5 * (u0 + u1), v));
      }
    }
    if (options.self_intersection && !out.Full()) {
      if (auto offset = Handle(Geom_OffsetSurface)::DownCast(s); !offset.IsNull()) {
        // An offset folds where the distance exceeds the base's radius of curvature on the
        // side the offset goes to.
        const Handle(Geom_Surface) base = offset->BasisSurface();
        const double d = offset->Offset();
        for (int i = 0; i <= kGrid && !out.Full(); ++i) {
          for (int j = 0; j <= kGrid; ++j) {
            const double u = u0 + (u1 - u0) * i / kGrid;
            const double v = v0 + (v1 - v0) * j / kGrid;
            GeomLProp_SLProps props(base, u, v, 2, Precision::Confusion());
            if (!props.IsCurvatureDefined()) continue;
            // With curvatures signed against the normal (n . S_uu), the offset's tangents scale
            // by 1 - d k: it folds where d k reaches 1 in either principal direction.
            const double dk = std::max(d * props.MaxCurvature(), d * props.MinCurvature());
            if (dk >= 1.0 - 1.0e-12) {
              out.Add(FaultKind::kGeomSelfIntersects, base->Value(u, v));
              i = kGrid + 1;
              break;
            }
          }
        }
      } else if (auto swept = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s); !swept.IsNull()) {
        GeometryCheckOptions profile = options;
        profile.degeneracy = profile.continuity = false;
        CheckCurveHandle(swept->BasisCurve(), profile, out);
      } else if (auto spun = Handle(Geom_SurfaceOfRevolution)::DownCast(s); !spun.IsNull()) {
        GeometryCheckOptions profile = options;
        profile.degeneracy = profile.continuity = false;
        CheckCurveHandle(spun->BasisCurve(), profile, out);
      } else if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
                 s->IsKind(STANDARD_TYPE(Geom_BezierSurface))) {
        // A free-form surface folds where one of its iso lines comes back onto itself.
        gp_Pnt where;
        if (IsoLineCrosses(s, u0, u1, v0, v1, options.tolerance, where))
          out.Add(FaultKind::kGeomSelfIntersects, where);
      }
    }
    faults = std::move(out.Faults());
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
