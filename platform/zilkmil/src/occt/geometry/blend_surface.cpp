// Rolling-ball blend evaluation and its stored approximation.
#include "occt/geometry/blend_surface.h"

#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <algorithm>
#include <cmath>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// Projects the spine point at u onto both supports, then turns from the first contact direction
// towards the second in the plane the two span. The radius comes from the record, not from the
// projected distances. Nothing here checks the record, so callers run Usable first and make the
// call inside Guarded.
Status BlendPoint(const BlendRecord& b, double u, double v, gp_Pnt& out) {
  const Handle(Geom_Curve)& spine = b.spine->Curve();
  const gp_Pnt centre = spine->Value(u);
  GeomAPI_ProjectPointOnSurf p1(centre, b.support1->Surface());
  GeomAPI_ProjectPointOnSurf p2(centre, b.support2->Surface());
  if (p1.NbPoints() == 0 || p2.NbPoints() == 0) return Status::kNoSolution;
  const gp_Vec a(centre, p1.NearestPoint());
  const gp_Vec c(centre, p2.NearestPoint());
  // A centre lying on a support has no contact direction, and gp_Dir cannot be built from a null
  // vector.
  if (a.Magnitude() <= gp::Resolution() || c.Magnitude() <= gp::Resolution())
    return Status::kDegenerate;
  const gp_Dir da(a);
  // The part of c perpendicular to da; once normalized it forms with da an orthonormal frame of
  // the arc's plane. With contacts along x and y, theta is pi/2, and v = 0.5 points 45 degrees
  // between them.
  gp_Vec w = c - gp_Vec(da) * c.Dot(gp_Vec(da));
  const double theta = a.Angle(c);
  // Measured against c's own length, so the test does not depend on scale. Parallel contacts leave
  // theta near 0 or near pi, and the comparison with 1.0 tells the two apart.
  if (w.Magnitude() <= 1.0e-12 * c.Magnitude()) {
    if (theta < 1.0) return Status::kDegenerate;  // both contacts in one direction: no arc
    // Opposite contacts: the arc's plane contains the spine's tangent's normal plane.
    gp_Vec t = spine->DN(u, 1);
    // Two opposite directions fix no plane, so the spine's tangent decides which half-turn is
    // taken; a spine run the other way would give the other half.
    w = t.Crossed(gp_Vec(da));
    if (w.Magnitude() <= gp::Resolution()) return Status::kDegenerate;
  }
  const gp_Dir dw(w);
  // Signs of the radii are dropped and the size is blended linearly along the arc: radii 2 and 4
  // give 3 at v = 0.5.
  const double radius = std::abs(b.radius1) * (1.0 - v) + std::abs(b.radius2) * v;
  const double angle = theta * v;
  out = centre.Translated(gp_Vec(da) * (radius * std::cos(angle)) +
                          gp_Vec(dw) * (radius * std::sin(angle)));
  return Status::kOk;
}

// The u range must be finite and not empty because the callers scale steps and knots by its
// length. A blend is not accepted as the support of another blend.
bool Usable(const BlendRecord& b) {
  return b.support1 && b.support2 && b.spine && !b.support1->IsBlend() && !b.support2->IsBlend() &&
         std::isfinite(b.radius1) && std::isfinite(b.radius2) && b.radius1 != 0.0 &&
         b.radius2 != 0.0 && std::isfinite(b.u_low) && std::isfinite(b.u_high) &&
         b.u_high > b.u_low;
}

}  // namespace

Status EvaluateBlend(const BlendRecord& blend, double u, double v, Point3& point) {
  if (!Usable(blend)) return Status::kBadArgument;
  // Slack for rounding at the ends of u, growing with the range: a length of 50 allows 5e-8, a
  // length below 1 allows 1e-9.
  const double pt = 1.0e-9 * std::max(1.0, blend.u_high - blend.u_low);
  // Written as a negated conjunction so that a NaN parameter fails it too.
  if (!(u >= blend.u_low - pt && u <= blend.u_high + pt && v >= -1.0e-9 && v <= 1.0 + 1.0e-9)) {
    return Status::kOutOfDomain;
  }
  return Guarded([&]() {
    gp_Pnt p;
    const Status s = BlendPoint(blend, u, v, p);
    if (s == Status::kOk) point = {p.X(), p.Y(), p.Z()};
    return s;
  });
}

Status EvaluateBlendDerivatives(const BlendRecord& blend, double u, double v, int nu, int nv,
                                std::vector<Point3>& results) {
  if (nu < 0 || nv < 0 || nu > 2 || nv > 2) return Status::kBadArgument;
  Point3 centre;
  // Checks the record and the parameters for the code below, and supplies the order (0, 0) entry
  // at the exact (u, v).
  Status status = EvaluateBlend(blend, u, v, centre);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    const double hu = 1.0e-4 * (blend.u_high - blend.u_low);
    const double hv = 1.0e-4;
    // Central differences, stepping inside the domain at its ends.
    const double uc = std::clamp(u, blend.u_low + 2 * hu, blend.u_high - 2 * hu);
    // The stencil reaches one step to each side, so near an end the derivatives are those of a
    // point slightly inside: v = 0 is differenced around v = 2e-4.
    const double vc = std::clamp(v, 2 * hv, 1.0 - 2 * hv);
    auto at = [&](int i, int j, gp_XYZ& out) {
      gp_Pnt p;
      const Status s = BlendPoint(blend, uc + i * hu, vc + j * hv, p);
      out = p.XYZ();
      return s == Status::kOk;
    };
    std::vector<Point3> out(static_cast<size_t>((nu + 1) * (nv + 1)));
    out[0] = centre;
    for (int j = 0; j <= nv; ++j) {
      for (int i = 0; i <= nu; ++i) {
        if (i + j == 0) continue;
        gp_XYZ d;
        // Mixed finite-difference stencils of orders (i, j), i, j <= 2.
        const double wu[3][3] = {{0, 1, 0}, {-0.5, 0, 0.5}, {1, -2, 1}};
        gp_XYZ sum(0, 0, 0);
        for (int a = -1; a <= 1; ++a) {
          for (int c = -1; c <= 1; ++c) {
            // Order 0 has weight only in the middle, so pure u derivatives stay on one row. Order
            // (1, 1) uses the four corners with weights of plus or minus 0.25.
            const double w = wu[i][a + 1] * wu[j][c + 1];
            if (w == 0.0) continue;
            // One neighbour that cannot be evaluated fails the whole call, and results keeps its
            // former content.
            if (!at(a, c, d)) return Status::kNoSolution;
            sum += d * w;
          }
        }
        // Each order contributes one power of its step: order (2, 1) divides by hu * hu * hv.
        sum /= std::pow(hu, i) * std::pow(hv, j);
        out[static_cast<size_t>(j * (nu + 1) + i)] = {sum.X(), sum.Y(), sum.Z()};
      }
    }
    results = std::move(out);
    return Status::kOk;
  });
}

Status MakeBlendSurface(const BlendRecord& blend, double tolerance, SurfaceRef& surface) {
  if (!Usable(blend) || !(tolerance > 0.0)) return Status::kBadArgument;
  return Guarded([&]() {
    constexpr int kU = 24;
    constexpr int kV = 8;
    // 25 by 9 points, ends included; the engine's arrays are indexed from 1 here, hence the shift
    // when filling.
    TColgp_Array2OfPnt grid(1, kU + 1, 1, kV + 1);
    for (int i = 0; i <= kU; ++i) {
      for (int j = 0; j <= kV; ++j) {
        gp_Pnt p;
        const Status s = BlendPoint(blend, blend.u_low + (blend.u_high - blend.u_low) * i / kU,
                                    static_cast<double>(j) / kV, p);
        if (s != Status::kOk) return s;
        grid(i + 1, j + 1) = p;
      }
    }
    // Uniform parameters, so that the fit's (u, v) follow the blend's own at the grid points.
    GeomAPI_PointsToBSplineSurface fit(grid, Approx_IsoParametric, 3, 8, GeomAbs_C2,
                                       tolerance * 0.1);
    if (!fit.IsDone()) return Status::kAlgorithmFailed;
    Handle(Geom_BSplineSurface) approx = fit.Surface();
    // Carry the fit's u range [0, 1] over to the spine's range.
    TColStd_Array1OfReal knots(1, approx->NbUKnots());
    approx->UKnots(knots);
    // A linear map of the knots changes the parameters but not the shape: over a range of 2 to 6,
    // a knot at 0.25 of the fit goes to 3.
    const double k0 = knots(knots.Lower());
    const double k1 = knots(knots.Upper());
    for (int k = knots.Lower(); k <= knots.Upper(); ++k) {
      knots(k) = blend.u_low + (knots(k) - k0) / (k1 - k0) * (blend.u_high - blend.u_low);
    }
    approx->SetUKnots(knots);
    // Measure it between the fitted points against the evaluator, by closest point.
    double error = 0.0;
    // Takes the middle of each grid cell, 192 points in all, where the fit was given no data.
    for (int i = 0; i < kU; ++i) {
      for (int j = 0; j < kV; ++j) {
        gp_Pnt p;
        const Status s = BlendPoint(
            blend, blend.u_low + (blend.u_high - blend.u_low) * (i + 0.5) / kU, (j + 0.5) / kV, p);
        if (s != Status::kOk) return s;
        GeomAPI_ProjectPointOnSurf projector(p, approx);
        if (projector.NbPoints() == 0) return Status::kAlgorithmFailed;
        error = std::max(error, projector.LowerDistance());
      }
    }
    if (error > tolerance) return Status::kToleranceNotMet;
    surface = std::make_shared<const SurfaceGeom>(blend, approx, error);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
