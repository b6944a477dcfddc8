// Curve reversal, sampling, spinning, 2D curves on surfaces and SP-curves.
#include "occt/geometry/curve_ops.h"

#include <Approx_CurveOnSurface.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/planar_curve.h"
#include "occt/convert/point3.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/geometry_query.h"

namespace zilkmil {
namespace occt {
namespace {

// Radians.
constexpr double kDefaultAngle = 0.1;
constexpr double kPi = 3.14159265358979323846;

// The surface under any bounding of its parameters (the shape that gives its points).
Handle(Geom_Surface) Unbounded(Handle(Geom_Surface) s) {
  while (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = t->BasisSurface();
  // Trims can be nested, so the loop has reached the innermost basis surface by now; a null handle
  // comes back null.
  return s;
}

// The image of a 2D curve on the surface over [low, high]: exact on a plane, else approximated
// within `tolerance`; null when the approximation fails.
Handle(Geom_Curve) SurfaceImage(const Handle(Geom2d_Curve) & c2d, const Handle(Geom_Surface) & s,
                                double low, double high, double tolerance) {
  // The test looks beneath any trimming, so a bounded plane also gets the exact image. No error is
  // measured on this path; EmbedParameterCurve checks the result by sampling.
  if (auto plane = Handle(Geom_Plane)::DownCast(Unbounded(s)))
    return GeomLib::To3d(plane->Position().Ax2(), c2d);
  Handle(Geom2dAdaptor_Curve) on = new Geom2dAdaptor_Curve(c2d, low, high);
  Handle(GeomAdaptor_Surface) surface = new GeomAdaptor_Surface(s);
  // A tenth of the tolerance, so that the image stays within it between the samples checked.
  Approx_CurveOnSurface approx(on, surface, low, high, 0.1 * tolerance);
  // Asks for no more smoothness than the 2D curve has, and at most C2: a C1 curve asks for C1, an
  // infinitely smooth one for C2.
  const GeomAbs_Shape smooth = c2d->Continuity() >= GeomAbs_C2 ? GeomAbs_C2 : c2d->Continuity();
  approx.Perform(/*max segments*/ 1000, /*max degree*/ 14, smooth, Standard_True);
  // The fit aims at a tenth of the tolerance but is accepted up to the whole: with 0.01 it is
  // asked for 0.001, and a reported error of 0.004 still passes. The negated comparison also
  // rejects a NaN error.
  if (!approx.IsDone() || !approx.HasResult() || approx.Curve3d().IsNull() ||
      !(approx.MaxError3d() <= tolerance))
    return nullptr;
  return approx.Curve3d();
}

// True when the 3D curve runs through surface(c2d(t)) within `tolerance` at samples of
// [low, high], both at the same parameters.
bool FollowsSurfaceImage(const Handle(Geom_Curve) & c3d, const Handle(Geom2d_Curve) & c2d,
                         const Handle(Geom_Surface) & s, double low, double high,
                         double tolerance) {
  // Gives 64 equal steps with both ends sampled; dividing by kSamples alone would miss the high
  // end.
  constexpr int kSamples = 65;
  for (int i = 0; i < kSamples; ++i) {
    const double t = low + (high - low) * i / (kSamples - 1);
    const gp_Pnt2d uv = c2d->Value(t);
    // Compares points at the same t, not nearest points: a curve of the right shape that runs at
    // another pace must fail, since the 3D curve and its image are used with shared parameters.
    if (!(c3d->Value(t).Distance(s->Value(uv.X(), uv.Y())) <= tolerance)) return false;
  }
  return true;
}

}  // namespace

Status ReverseCurve(const CurveGeom& curve, CurveRef& reversed) {
  if (curve.Curve().IsNull()) return Status::kBadArgument;
  return Guarded([&]() {
    // Reversed returns a new curve, so the geometry held by the source stays as it was.
    Handle(Geom_Curve) r = curve.Curve()->Reversed();
    if (r.IsNull()) return Status::kAlgorithmFailed;
    reversed = CurveGeom::Make(r);
    return Status::kOk;
  });
}

Status ReversedParameter(const CurveGeom& curve, double t, double& reversed) {
  if (curve.Curve().IsNull() || !std::isfinite(t)) return Status::kBadArgument;
  return Guarded([&]() {
    // The result depends on the kind of curve: a B-spline over [2, 6] sends 3 to 5, while a line
    // sends 3 to -3.
    reversed = curve.Curve()->ReversedParameter(t);
    return Status::kOk;
  });
}

Status ReversePCurve(const PCurveGeom& pcurve, PCurveRef& reversed) {
  if (pcurve.Curve().IsNull()) return Status::kBadArgument;
  return Guarded([&]() {
    Handle(Geom2d_Curve) r = pcurve.Curve()->Reversed();
    if (r.IsNull()) return Status::kAlgorithmFailed;
    reversed = PCurveGeom::Make(r);
    return Status::kOk;
  });
}

Status ReverseCurveImage(const CurveGeom& curve, const PCurveGeom& image, PCurveRef& reversed) {
  if (curve.Curve().IsNull() || image.Curve().IsNull()) return Status::kBadArgument;
  return Guarded([&]() {
    const Handle(Geom_Curve)& c = curve.Curve();
    const Handle(Geom2d_Curve)& i = image.Curve();
    // Cleared before the comparison, so that the early kOk cannot leave a caller's old curve
    // looking like an answer.
    reversed = nullptr;
    // Both reversals map t to (a constant - t): they agree when their constants do.
    const double a3 = c->ReversedParameter(0.0), a2 = i->ReversedParameter(0.0);
    if (std::fabs(a3 - a2) > Precision::PConfusion() * std::max(1.0, std::fabs(a3)))
      return Status::kOk;
    Handle(Geom2d_Curve) r = i->Reversed();
    if (r.IsNull()) return Status::kAlgorithmFailed;
    reversed = PCurveGeom::Make(r);
    return Status::kOk;
  });
}

Status SampleCurve(const CurveGeom& curve, double low, double high, double chord_tolerance,
                   double angle_tolerance, double max_length, std::vector<double>& parameters,
                   std::vector<Point3>& points) {
  // The negated comparison refuses NaN limits along with reversed ones; low equal to high is
  // allowed and handled below.
  if (curve.Curve().IsNull() || !(high >= low) || !std::isfinite(low) || !std::isfinite(high) ||
      chord_tolerance < 0.0 || angle_tolerance < 0.0 || max_length < 0.0)
    return Status::kBadArgument;
  return Guarded([&]() {
    const Handle(Geom_Curve)& c = curve.Curve();
    std::vector<double> t;
    std::vector<Point3> p;
    // A stretch of no length yields a single sample, so callers cannot count on two; the sampler
    // is not asked.
    if (high == low) {
      t.push_back(low);
      p.push_back(ToPoint3(c->Value(low)));
    } else {
      GeomAdaptor_Curve adaptor(c, low, high);
      double chord = chord_tolerance;
      // Zero means no tolerance was given, so one is derived from the size of this stretch, not of
      // the whole curve. A diagonal of 200 gives 0.2; the floor keeps a tiny stretch from asking
      // for a chord tolerance near zero.
      if (chord == 0.0) {
        Bnd_Box box;
        BndLib_Add3dCurve::Add(adaptor, 0.0, box);
        const double diagonal = box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
        chord = std::max(diagonal * 1e-3, Precision::Confusion());
      }
      const double angle = angle_tolerance > 0.0 ? angle_tolerance : kDefaultAngle;
      // The constructor takes the angle before the chord tolerance, and the final 2 is the least
      // number of points.
      GCPnts_TangentialDeflection sampler(adaptor, low, high, angle, chord, 2);
      if (sampler.NbPoints() < 2) return Status::kAlgorithmFailed;
      for (int i = 1; i <= sampler.NbPoints(); ++i) {
        const double ti = sampler.Parameter(i);
        const gp_Pnt pi = sampler.Value(i);
        // The first sample has no predecessor to measure a chord from.
        if (max_length > 0.0 && !t.empty()) {
          // Chords longer than the limit are cut into equal parameter steps.
          const gp_Pnt prev = c->Value(t.back());
          // A chord of 25 with a limit of 10 gives 3 pieces, so two samples are added, at one and
          // two thirds of the parameter gap. A chord within the limit gives one piece and adds
          // nothing.
          const int pieces = static_cast<int>(std::ceil(prev.Distance(pi) / max_length));
          const double from = t.back();
          for (int k = 1; k < pieces; ++k) {
            const double tk = from + (ti - from) * k / pieces;
            t.push_back(tk);
            p.push_back(ToPoint3(c->Value(tk)));
          }
        }
        t.push_back(ti);
        p.push_back(ToPoint3(pi));
      }
    }
    // The lists are handed over together only once complete, so a failure leaves the caller's own
    // untouched and the two stay equal in length.
    parameters = std::move(t);
    points = std::move(p);
    return Status::kOk;
  });
}

Status SpinCurve(const CurveRef& profile, const Point3& axis_point, const Point3& axis_direction,
                 bool periodic, SurfaceRef& surface) {
  if (!profile || profile->Curve().IsNull()) return Status::kBadArgument;
  const gp_Vec d(axis_direction.x, axis_direction.y, axis_direction.z);
  // An axis without length has no direction and cannot make a gp_Dir; NaN components are caught by
  // the same negated test.
  if (!(d.Magnitude() > gp::Resolution())) return Status::kDegenerate;
  return Guarded([&]() {
    const gp_Ax1 axis(gp_Pnt(axis_point.x, axis_point.y, axis_point.z), gp_Dir(d));
    Handle(Geom_Surface) spun = new Geom_SurfaceOfRevolution(profile->Curve(), axis);
    // The last argument selects u, the angle of turning, as the trimmed direction; v, which runs
    // along the profile, keeps its range.
    if (!periodic) spun = new Geom_RectangularTrimmedSurface(spun, 0.0, 2.0 * kPi, Standard_True);
    surface = SurfaceGeom::Make(spun);
    return Status::kOk;
  });
}

Status CheckPCurveOnSurface(const PCurveGeom& pcurve, const SurfaceGeom& surface,
                            double tolerance) {
  if (pcurve.Curve().IsNull() || surface.Surface().IsNull()) return Status::kBadArgument;
  return Guarded([&]() {
    const Handle(Geom2d_Curve)& c = pcurve.Curve();
    const Handle(Geom_Surface)& s = surface.Surface();
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    s->Bounds(u0, u1, v0, v1);
    double low = c->FirstParameter(), high = c->LastParameter();
    if (Precision::IsInfinite(low) || Precision::IsInfinite(high)) {
      // An unbounded 2D curve (a line) stays within bounded directions only when parallel to
      // them; sample a stretch around its origin.
      low = std::max(low, -1.0);
      high = std::min(high, 1.0);
    }
    constexpr int kSamples = 33;
    for (int i = 0; i < kSamples; ++i) {
      const gp_Pnt2d uv = c->Value(low + (high - low) * i / (kSamples - 1));
      // A periodic direction wraps round, so a value there is not treated as outside: u = 7 on a
      // full cylinder passes. The tolerance is applied in units of the surface's parameters, not
      // as a distance in space.
      const bool u_out = !s->IsUPeriodic() && (uv.X() < u0 - tolerance || uv.X() > u1 + tolerance);
      const bool v_out = !s->IsVPeriodic() && (uv.Y() < v0 - tolerance || uv.Y() > v1 + tolerance);
      if (u_out || v_out) return Status::kOutOfDomain;
    }
    return Status::kOk;
  });
}

Status PCurveOverStretch(const PCurveRef& pcurve, const SurfaceGeom& surface, double low,
                         double high, double tolerance, PCurveRef& kept) {
  if (!pcurve || pcurve->Curve().IsNull()) return Status::kBadArgument;
  const Status st = CheckPCurveOnSurface(*pcurve, surface, tolerance);
  // kOutOfDomain is not a failure here: the check covers the 2D curve's own range, which may leave
  // the surface beyond the stretch in use. It only means the curve has to be cut.
  if (st != Status::kOk && st != Status::kOutOfDomain) return st;
  bool past_range = false;
  if (Status range = Guarded([&]() {
        const Handle(Geom2d_Curve)& c = pcurve->Curve();
        // Scaled by the size of the parameters, so that rounding in large values is not taken for
        // running past the range.
        const double fuzz =
            Precision::PConfusion() * std::max({1.0, std::abs(low), std::abs(high)});
        // For a range of 0 to 2 pi, a stretch from 5 to 8 crosses the seam and counts as past it.
        // Curves that are not periodic are left out of this test.
        past_range = c->IsPeriodic() &&
                     (low < c->FirstParameter() - fuzz || high > c->LastParameter() + fuzz);
        return Status::kOk;
      });
      range != Status::kOk)
    return range;
  if (st == Status::kOk && !past_range) {
    // The same object is shared, not copied.
    kept = pcurve;
    return Status::kOk;
  }
  return PCurveOverInterval(pcurve, low, high, kept);
}

Status PCurveTangentBreaks(const PCurveGeom& pcurve, double angle_tolerance,
                           std::vector<double>& breaks) {
  if (pcurve.Curve().IsNull()) return Status::kBadArgument;
  return Guarded([&]() {
    std::vector<double> out;
    Handle(Geom2d_Curve) c = pcurve.Curve();
    if (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
    auto b = Handle(Geom2d_BSplineCurve)::DownCast(c);
    // Other kinds of curve report no breaks and still return kOk.
    if (!b.IsNull()) {
      const int degree = b->Degree();
      // The end knots of a curve that is not periodic have a tangent on one side only, so there is
      // nothing to compare; a periodic curve also has its seam examined.
      const int first = b->IsPeriodic() ? b->FirstUKnotIndex() : b->FirstUKnotIndex() + 1;
      const int last = b->IsPeriodic() ? b->LastUKnotIndex() : b->LastUKnotIndex() - 1;
      for (int k = first; k <= last; ++k) {
        // Continuity at a knot is the degree less the multiplicity: a cubic with multiplicity 2 is
        // still C1, with 3 only C0.
        if (b->Multiplicity(k) < degree) continue;  // smooth there by construction
        gp_Pnt2d p;
        gp_Vec2d before, after;
        // Evaluates the same knot twice, first with the span ending there and then with the span
        // starting there, which gives the tangents on its two sides.
        b->LocalD1(b->Knot(k), k - 1 < 1 ? k : k - 1, k, p, before);
        b->LocalD1(b->Knot(k), k, k + 1 > b->NbKnots() ? k : k + 1, p, after);
        // A vanishing tangent has no direction to compare, so such a knot is reported as a break
        // before the angle is asked for.
        if (before.Magnitude() <= gp::Resolution() || after.Magnitude() <= gp::Resolution() ||
            before.Angle(after) > angle_tolerance)
          out.push_back(b->Knot(k));
      }
    }
    breaks = std::move(out);
    return Status::kOk;
  });
}

Status EmbedCurve(const CurveGeom& curve, const SurfaceGeom& surface, double tolerance,
                  CurveRef& sp_curve, PCurveRef& pcurve) {
  if (curve.Curve().IsNull() || surface.Surface().IsNull()) return Status::kBadArgument;
  double low = 0.0, high = 0.0;
  if (Status st = Guarded([&]() {
        low = curve.Curve()->FirstParameter();
        high = curve.Curve()->LastParameter();
        return Status::kOk;
      });
      st != Status::kOk)
    return st;
  // The image is sought over the whole domain, so both ends must be finite.
  if (Precision::IsInfinite(low) || Precision::IsInfinite(high)) return Status::kBadArgument;
  PCurveRef made;
  double achieved = 0.0;
  if (Status st = PCurveFromCurve(curve, low, high, surface, tolerance, made, achieved);
      st != Status::kOk)
    return st;
  return Guarded([&]() {
    // The SP-curve gets geometry of its own, not a handle shared with the source curve. Both
    // outputs are set only after the copy succeeds.
    Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(curve.Curve()->Copy());
    if (copy.IsNull()) return Status::kAlgorithmFailed;
    sp_curve = CurveGeom::Make(copy);
    pcurve = made;
    return Status::kOk;
  });
}

Status EmbedParameterCurve(const CurveGeom& curve, const SurfaceGeom& surface, double tolerance,
                           CurveRef& sp_curve, PCurveRef& pcurve) {
  if (curve.Curve().IsNull() || surface.Surface().IsNull() || !(tolerance > 0.0))
    return Status::kBadArgument;
  PCurveRef image;
  if (Status st = PCurveOfPlanarCurve(curve, tolerance, image); st != Status::kOk) return st;
  // Done before the 3D shape is made, so that a curve leaving the surface is reported as
  // kOutOfDomain and not as a failed approximation.
  if (Status st = CheckPCurveOnSurface(*image, surface, tolerance); st != Status::kOk) return st;
  return Guarded([&]() {
    const Handle(Geom2d_Curve)& c2d = image->Curve();
    const Handle(Geom_Surface)& s = surface.Surface();
    const double low = c2d->FirstParameter(), high = c2d->LastParameter();
    if (Precision::IsInfinite(low) || Precision::IsInfinite(high)) return Status::kBadArgument;
    Handle(Geom_Curve) made = SurfaceImage(c2d, s, low, high, tolerance);
    // A second check, independent of the error the approximation reports, and the only one made
    // for the exact plane image.
    if (made.IsNull() || !FollowsSurfaceImage(made, c2d, s, low, high, tolerance))
      return Status::kAlgorithmFailed;
    sp_curve = CurveGeom::Make(made);
    pcurve = image;
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
