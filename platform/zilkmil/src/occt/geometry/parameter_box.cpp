// A parameter-plane curve brought into its surface's parameter box: poles moved onto the sides it
// crosses, the move measured in model space.
#include "occt/geometry/parameter_box.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// Samples per knot span of the move's measurement, and the fewest over the whole curve.
constexpr int kSamplesPerSpan = 8;
constexpr int kFewestSamples = 128;
// Halvings of the knot spans under the poles that stray, at most: each brings the poles nearer the
// curve (by a quarter of their distance), so that moving them in moves the curve little more
// than its own stray.
constexpr int kMostRefinements = 8;
// A curve brought in that keeps within this share of the tolerance of the curve's points brought
// in one by one is as near to them as it needs to be.
constexpr double kNearPointwise = 0.01;

struct Box {
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  bool bound_u = false, bound_v = false;

  gp_Pnt Into(const gp_Pnt& p) const {
    return gp_Pnt(bound_u ? std::min(std::max(p.X(), u0), u1) : p.X(),
                  bound_v ? std::min(std::max(p.Y(), v0), v1) : p.Y(), 0.0);
  }
};

// A copy of the curve with its poles beyond the box moved onto its sides (null when none is),
// the indices of those poles in `strays`.
Handle(Geom_BSplineCurve)
    PolesInto(const Handle(Geom_BSplineCurve) & c, const Box& box, std::vector<int>& strays) {
  strays.clear();
  Handle(Geom_BSplineCurve) in;
  for (int i = 1; i <= c->NbPoles(); ++i) {
    const gp_Pnt p = c->Pole(i);
    const gp_Pnt q = box.Into(p);
    if (q.X() == p.X() && q.Y() == p.Y()) continue;
    if (in.IsNull()) in = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
    in->SetPole(i, q);
    strays.push_back(i);
  }
  return in;
}

// The largest distance between the surface's images of `a` and `b`, taken at the same parameters
// (samples as fine as b's knot spans); with `into`, a's points moved into that box one by one
// first. Not finite when the surface cannot be evaluated there.
double ImageDistance(const Handle(Geom_BSplineCurve) & a, const Handle(Geom_BSplineCurve) & b,
                     const Handle(Geom_Surface) & s, const Box* into = nullptr) {
  const double low = a->FirstParameter(), high = a->LastParameter();
  const int samples = std::max(kFewestSamples, kSamplesPerSpan * (b->NbKnots() - 1));
  double worst = 0.0;
  for (int i = 0; i <= samples; ++i) {
    const double t = i == samples ? high : low + (high - low) * i / samples;
    const gp_Pnt p = into != nullptr ? into->Into(a->Value(t)) : a->Value(t);
    const gp_Pnt q = b->Value(t);
    const double d = s->Value(p.X(), p.Y()).Distance(s->Value(q.X(), q.Y()));
    if (!std::isfinite(d)) return d;
    worst = std::max(worst, d);
  }
  return worst;
}

// The curve's knot spans under the given poles (every span of a periodic curve) halved: the same
// curve, its poles nearer to it there.
void HalveSpansUnder(const Handle(Geom_BSplineCurve) & c, const std::vector<int>& poles) {
  std::set<int> spans;  // index of each span's first knot
  if (c->IsPeriodic()) {
    for (int k = 1; k < c->NbKnots(); ++k) spans.insert(k);
  } else {
    // Pole i acts over the flat knots i .. i + degree + 1.
    TColStd_Array1OfReal flat(1, c->NbPoles() + c->Degree() + 1);
    c->KnotSequence(flat);
    const int last = c->NbKnots() - 1;
    for (int i : poles) {
      const double from = flat(i), to = flat(i + c->Degree() + 1);
      for (int k = 1; k <= last; ++k)
        if (c->Knot(k) >= from && c->Knot(k + 1) <= to) spans.insert(k);
    }
  }
  if (spans.empty()) return;
  TColStd_Array1OfReal knots(1, static_cast<int>(spans.size()));
  TColStd_Array1OfInteger mults(1, static_cast<int>(spans.size()));
  int n = 0;
  for (int k : spans) {
    ++n;
    knots(n) = 0.5 * (c->Knot(k) + c->Knot(k + 1));
    mults(n) = 1;
  }
  c->InsertKnots(knots, mults, Precision::PConfusion(), Standard_False);
}

}  // namespace

Status ParameterCurveIntoBox(const CurveGeom& curve, const SurfaceGeom& surface, double tolerance,
                             CurveRef& inside, double& moved) {
  if (curve.Curve().IsNull() || surface.Surface().IsNull() || !(tolerance >= 0.0))
    return Status::kBadArgument;
  const Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve.Curve());
  if (c.IsNull()) return Status::kUnsupported;
  return Guarded([&]() {
    for (int i = 1; i <= c->NbPoles(); ++i)
      if (!(std::fabs(c->Pole(i).Z()) <= Precision::Confusion())) return Status::kUnsupported;
    const Handle(Geom_Surface)& s = surface.Surface();
    Box box;
    s->Bounds(box.u0, box.u1, box.v0, box.v1);
    box.bound_u =
        !s->IsUPeriodic() && !Precision::IsInfinite(box.u0) && !Precision::IsInfinite(box.u1);
    box.bound_v =
        !s->IsVPeriodic() && !Precision::IsInfinite(box.v0) && !Precision::IsInfinite(box.v1);
    std::vector<int> strays;
    Handle(Geom_BSplineCurve) in = PolesInto(c, box, strays);
    if (in.IsNull()) {
      moved = 0.0;
      return Status::kOk;
    }
    // Refined until the curve brought in keeps to the curve's points brought in one by one (moved
    // where it strays and hardly elsewhere: the boundary as near the source's as the box allows),
    // or the refinements run out.
    const double enough = kNearPointwise * tolerance;
    Handle(Geom_BSplineCurve) refined = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
    for (int round = 0; round < kMostRefinements && !(ImageDistance(c, in, s, &box) <= enough);
         ++round) {
      HalveSpansUnder(refined, strays);
      Handle(Geom_BSplineCurve) nearer = PolesInto(refined, box, strays);
      if (nearer.IsNull()) {
        // The poles have come inside with the curve: it is the curve itself.
        in = refined;
        break;
      }
      in = nearer;
    }
    // The images compared at the same parameters: the new curve's is where the sheet's edge will
    // run, the curve's is where the source put it (on the surface continued past its box).
    const double worst = ImageDistance(c, in, s);
    if (!std::isfinite(worst)) return Status::kAlgorithmFailed;
    if (worst > tolerance) return Status::kToleranceNotMet;
    inside = CurveGeom::Make(in);
    moved = worst;
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
