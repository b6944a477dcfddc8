// Curve and surface evaluation through the engine's geometry.
#include "occt/geometry/geometry_eval.h"

#include <BndLib_Add3dCurve.hxx>
#include <BndLib_AddSurface.hxx>
#include <Bnd_Box.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLProp_CLProps.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/blend_query.h"
#include "occt/geometry/blend_surface.h"

namespace zilkmil {
namespace occt {
namespace {

// Answers point queries (values, derivatives, tangent, normal, curvature) and whole-geometry
// queries (parameter ranges, boxes) on curves and surfaces. Outside the blend path, a point query
// tests its parameters with InRange, runs the engine calls inside Guarded, and assigns the
// caller's output only once the result is complete, so a refused query leaves it untouched. Blend
// surfaces branch off in the point queries to their own evaluator, before InRange is reached,
// while ranges and boxes still read the stored engine surface. The engine's vectors and directions
// become Point3 through one small helper.
Point3 P(const gp_XYZ& v) {
  return {v.X(), v.Y(), v.Z()};
}

bool InRange(const Handle(Geom_Curve) & c, double t) {
  // Tested before periodicity, since a periodic curve would otherwise accept NaN or infinity.
  if (!std::isfinite(t)) return false;
  if (c->IsPeriodic()) return true;
  // The slack grows with the parameter, so rounding in a large value is not mistaken for leaving
  // the domain: with PConfusion at 1e-9, t = 1000 may overshoot by 1e-6.
  const double tol = Precision::PConfusion() * std::max(1.0, std::abs(t));
  return t >= c->FirstParameter() - tol && t <= c->LastParameter() + tol;
}

bool InRange(const Handle(Geom_Surface) & s, double u, double v) {
  if (!std::isfinite(u) || !std::isfinite(v)) return false;
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  const double tu = Precision::PConfusion() * std::max(1.0, std::abs(u));
  const double tv = Precision::PConfusion() * std::max(1.0, std::abs(v));
  // Each direction is judged by itself: on a cylinder any finite u passes because u is periodic,
  // while v must still lie within the bounds.
  return (s->IsUPeriodic() || (u >= u0 - tu && u <= u1 + tu)) &&
         (s->IsVPeriodic() || (v >= v0 - tv && v <= v1 + tv));
}

void ReadRange(double low, double high, bool periodic, bool closed, double period, ParamRange& r) {
  r.bounded_low = !Precision::IsNegativeInfinite(low);
  r.bounded_high = !Precision::IsPositiveInfinite(high);
  r.low = r.bounded_low ? low : -1.0e100;
  r.high = r.bounded_high ? high : 1.0e100;
  r.periodic = periodic;
  r.closed = closed;
  r.period = periodic ? period : 0.0;
}

Status BoxOut(const Bnd_Box& b, Box3& box) {
  // Must come before Get, which throws on a void box.
  if (b.IsVoid()) return Status::kAlgorithmFailed;
  if (b.IsOpen()) return Status::kUnsupported;  // infinite geometry has no box
  double x0, y0, z0, x1, y1, z1;
  b.Get(x0, y0, z0, x1, y1, z1);
  box.low = {x0, y0, z0};
  box.high = {x1, y1, z1};
  return Status::kOk;
}

}  // namespace

Status EvaluateCurve(const CurveGeom& curve, double t, int n_derivs, std::vector<Point3>& results) {
  if (n_derivs < 0 || n_derivs > 3) return Status::kBadArgument;
  const Handle(Geom_Curve)& c = curve.Curve();
  if (!InRange(c, t)) return Status::kOutOfDomain;
  return Guarded([&]() {
    std::vector<Point3> out;
    // The point is taken apart from the loop because DN accepts orders from 1 up. With n_derivs =
    // 2 the result holds three entries: point, first and second derivative.
    out.push_back(P(c->Value(t).XYZ()));
    for (int k = 1; k <= n_derivs; ++k) out.push_back(P(c->DN(t, k).XYZ()));
    results = std::move(out);
    return Status::kOk;
  });
}

Status CurveTangent(const CurveGeom& curve, double t, Point3& tangent) {
  const Handle(Geom_Curve)& c = curve.Curve();
  if (!InRange(c, t)) return Status::kOutOfDomain;
  return Guarded([&]() {
    GeomLProp_CLProps props(c, t, 1, Precision::Confusion());
    // Asking for an undefined tangent would throw, so a singular point is turned into a status
    // first. The tangent is a unit vector and carries no parameter speed, unlike the first
    // derivative from EvaluateCurve.
    if (!props.IsTangentDefined()) return Status::kAtSingularity;
    gp_Dir d;
    props.Tangent(d);
    tangent = P(d.XYZ());
    return Status::kOk;
  });
}

Status EvaluateCurveCurvature(const CurveGeom& curve, double t, double& curvature) {
  const Handle(Geom_Curve)& c = curve.Curve();
  if (!InRange(c, t)) return Status::kOutOfDomain;
  return Guarded([&]() {
    // Order 2, because curvature needs the second derivative. The value is unsigned: a circle of
    // radius 4 gives 0.25.
    GeomLProp_CLProps props(c, t, 2, Precision::Confusion());
    if (!props.IsTangentDefined()) return Status::kAtSingularity;
    curvature = props.Curvature();
    return Status::kOk;
  });
}

// The derivative of order i in u and j in v lands at j * (nu + 1) + i; with nu = 2 and nv = 1 the
// mixed first derivative is entry 4 of six. With `triangular` the array keeps its full size and
// entries with i + j above max(nu, nv) are zero.
Status EvaluateSurface(const SurfaceGeom& surface, double u, double v, int nu, int nv,
                       bool triangular, std::vector<Point3>& results) {
  if (nu < 0 || nv < 0 || nu > 3 || nv > 3) return Status::kBadArgument;
  if (surface.IsBlend()) {
    // Our own evaluator: the true surface, not the stored approximation.
    // Third derivatives would be differences of differences of the evaluator, too noisy to be
    // the blend's; the approximation's are those of a fit, not the blend's either. Refused.
    if (nu > 2 || nv > 2) return Status::kNotImplemented;
    std::vector<Point3> out;
    const Status status = EvaluateBlendDerivatives(*surface.Blend(), u, v, nu, nv, out);
    if (status != Status::kOk) return status;
    if (triangular) {
      const int limit = std::max(nu, nv);
      for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i <= nu; ++i) {
          // The evaluator has no triangular mode here, so the surplus entries are cleared
          // afterwards. For nu = nv = 2 these are entries 5, 7 and 8.
          if (i + j > limit) out[static_cast<size_t>(j * (nu + 1) + i)] = Point3{};
        }
      }
    }
    results = std::move(out);
    return Status::kOk;
  }
  const Handle(Geom_Surface)& s = surface.Surface();
  if (!InRange(s, u, v)) return Status::kOutOfDomain;
  return Guarded([&]() {
    std::vector<Point3> out(static_cast<size_t>((nu + 1) * (nv + 1)));
    const int limit = std::max(nu, nv);
    // Orders up to 3 in all come from the engine's D3, whose terms are right for every surface;
    // its DN loses the axial part of a cone's v derivatives and serves only the higher orders.
    gp_Pnt p;
    gp_Vec d1u, d1v, d2u, d2v, d2uv, d3u, d3v, d3uuv, d3uvv;
    s->D3(u, v, p, d1u, d1v, d2u, d2v, d2uv, d3u, d3v, d3uuv, d3uvv);
    auto low_order = [&](int i, int j, gp_XYZ& value) {
      // Rows are the u order and columns the v order. Null marks orders D3 does not give, and also
      // (0, 0), which is the point and is handled before the lookup.
      const gp_Vec* table[4][4] = {{nullptr, &d1v, &d2v, &d3v},
                                   {&d1u, &d2uv, &d3uvv, nullptr},
                                   {&d2u, &d3uuv, nullptr, nullptr},
                                   {&d3u, nullptr, nullptr, nullptr}};
      if (i + j == 0) {
        value = p.XYZ();
        return true;
      }
      if (i + j > 3 || table[i][j] == nullptr) return false;
      value = table[i][j]->XYZ();
      return true;
    };
    for (int j = 0; j <= nv; ++j) {
      for (int i = 0; i <= nu; ++i) {
        if (triangular && i + j > limit) continue;
        const size_t k = static_cast<size_t>(j * (nu + 1) + i);
        gp_XYZ value;
        // DN is reached only for total orders 4 to 6, such as (2, 2). A triangular request never
        // gets there, since its limit is at most 3.
        out[k] = low_order(i, j, value) ? P(value) : P(s->DN(u, v, i, j).XYZ());
      }
    }
    results = std::move(out);
    return Status::kOk;
  });
}

Status SurfaceNormal(const SurfaceGeom& surface, double u, double v, Point3& normal) {
  if (surface.IsBlend()) {
    std::vector<Point3> d;
    const Status status = EvaluateBlendDerivatives(*surface.Blend(), u, v, 1, 1, d);
    if (status != Status::kOk) return status;
    // With nu = nv = 1, entry 1 is the u derivative and entry 2 the v derivative. Swapping the
    // factors would flip the normal.
    const gp_Vec n = gp_Vec(d[1].x, d[1].y, d[1].z).Crossed(gp_Vec(d[2].x, d[2].y, d[2].z));
    // gp_Dir throws on a vector this short, so the test has to precede its construction.
    if (n.Magnitude() <= gp::Resolution()) return Status::kAtSingularity;
    const gp_Dir dir(n);
    normal = {dir.X(), dir.Y(), dir.Z()};
    return Status::kOk;
  }
  const Handle(Geom_Surface)& s = surface.Surface();
  if (!InRange(s, u, v)) return Status::kOutOfDomain;
  return Guarded([&]() {
    GeomLProp_SLProps props(s, u, v, 1, Precision::Confusion());
    if (!props.IsNormalDefined()) return Status::kAtSingularity;
    normal = P(props.Normal().XYZ());
    return Status::kOk;
  });
}

Status EvaluateSurfaceCurvature(const SurfaceGeom& surface, double u, double v,
                                SurfaceCurvature& curvature) {
  if (surface.IsBlend()) return BlendCurvature(*surface.Blend(), u, v, curvature);
  const Handle(Geom_Surface)& s = surface.Surface();
  if (!InRange(s, u, v)) return Status::kOutOfDomain;
  return Guarded([&]() {
    GeomLProp_SLProps props(s, u, v, 2, Precision::Confusion());
    if (!props.IsNormalDefined() || !props.IsCurvatureDefined()) return Status::kAtSingularity;
    SurfaceCurvature out;
    out.normal = P(props.Normal().XYZ());
    // Ordered by signed value, not by size: curvatures -5 and 1 give curvature_1 = 1. The
    // directions below follow the same order.
    out.curvature_1 = props.MaxCurvature();
    out.curvature_2 = props.MinCurvature();
    if (props.IsUmbilic()) {
      // Every direction is principal: take the u direction and its perpendicular in the plane.
      gp_Vec du = props.D1U();
      // The u derivative can vanish where the normal is still defined; the v derivative then
      // stands in, as a null vector cannot become a gp_Dir.
      gp_Dir d1(du.Magnitude() > gp::Resolution() ? gp_Dir(du) : gp_Dir(props.D1V()));
      gp_Dir d2 = props.Normal().Crossed(d1);
      out.direction_1 = P(d1.XYZ());
      out.direction_2 = P(d2.XYZ());
    } else {
      gp_Dir d1, d2;
      props.CurvatureDirections(d1, d2);
      out.direction_1 = P(d1.XYZ());
      out.direction_2 = P(d2.XYZ());
    }
    curvature = out;
    return Status::kOk;
  });
}

Status CurveRange(const CurveGeom& curve, ParamRange& range) {
  return Guarded([&]() {
    const Handle(Geom_Curve)& c = curve.Curve();
    ParamRange r;
    // Period throws on a curve that is not periodic, so it is asked for only after IsPeriodic; the
    // surface ranges do the same for each direction.
    ReadRange(c->FirstParameter(), c->LastParameter(), c->IsPeriodic(), c->IsClosed(),
              c->IsPeriodic() ? c->Period() : 0.0, r);
    range = r;
    return Status::kOk;
  });
}

Status SurfaceRanges(const SurfaceGeom& surface, ParamRange& u, ParamRange& v) {
  return Guarded([&]() {
    const Handle(Geom_Surface)& s = surface.Surface();
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    ParamRange ru, rv;
    ReadRange(u0, u1, s->IsUPeriodic(), s->IsUClosed(), s->IsUPeriodic() ? s->UPeriod() : 0.0, ru);
    ReadRange(v0, v1, s->IsVPeriodic(), s->IsVClosed(), s->IsVPeriodic() ? s->VPeriod() : 0.0, rv);
    u = ru;
    v = rv;
    return Status::kOk;
  });
}

Status CurveBox(const CurveGeom& curve, double low, double high, Box3& box) {
  // Written as a negated comparison so that NaN is refused along with empty and reversed spans.
  if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return Status::kBadArgument;
  const Handle(Geom_Curve)& c = curve.Curve();
  // A periodic curve may be boxed across its seam, for example a circle from 6 to 7.
  if (!c->IsPeriodic() && (low < c->FirstParameter() - Precision::PConfusion() ||
                           high > c->LastParameter() + Precision::PConfusion())) {
    return Status::kOutOfDomain;
  }
  return Guarded([&]() {
    Bnd_Box b;
    BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(c, low, high), low, high, 0.0, b);
    return BoxOut(b, box);
  });
}

Status SurfaceBox(const SurfaceGeom& surface, double u_low, double u_high, double v_low,
                  double v_high, Box3& box) {
  if (!(u_high > u_low) || !(v_high > v_low)) return Status::kBadArgument;
  const Handle(Geom_Surface)& s = surface.Surface();
  // Two opposite corners are enough, because u and v are tested independently. Infinite ends pass
  // the test above and are refused here.
  if (!InRange(s, u_low, v_low) || !InRange(s, u_high, v_high)) return Status::kSpanTooLarge;
  return Guarded([&]() {
    Bnd_Box b;
    BndLib_AddSurface::AddOptimal(GeomAdaptor_Surface(s), u_low, u_high, v_low, v_high, 0.0, b);
    // The box was measured on the stored approximation, so it is widened by that approximation's
    // error to allow for the true blend lying outside it.
    if (surface.IsBlend()) b.Enlarge(surface.ApproximationError());
    return BoxOut(b, box);
  });
}

}  // namespace occt
}  // namespace zilkmil
