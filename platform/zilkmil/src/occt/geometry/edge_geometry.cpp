// Edge parameters on curves, nearest points over an edge's stretch, and edge deviations.
#include "occt/geometry/edge_geometry.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "occt/base/guard.h"
#include "occt/convert/bridge_support.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/point3.h"

namespace zilkmil {
namespace occt {
namespace {

// The curve parameter nearest `p` (the projection, or a finite end of the domain when nearer).
bool Place(const Handle(Geom_Curve) & c, const Point3& p, double& t) {
  // The projector finds perpendicular feet, and there may be none: for a segment from x = 0 to 10
  // and the point (12, 1), only the end at 10 can answer. That is why the ends are tried as well.
  const gp_Pnt point = ToGpPnt(p);
  GeomAPI_ProjectPointOnCurve projector(point, c);
  // Negative means that nothing has been found yet; t is meaningful only when the function returns
  // true.
  double best = -1.0;
  if (projector.NbPoints() > 0) {
    t = projector.LowerDistanceParameter();
    best = projector.LowerDistance();
  }
  if (!c->IsPeriodic()) {
    for (double end : {c->FirstParameter(), c->LastParameter()}) {
      // An infinite end has no point to measure to.
      if (Precision::IsInfinite(end)) continue;
      const double d = c->Value(end).Distance(point);
      if (best < 0.0 || d < best) {
        best = d;
        t = end;
      }
    }
  }
  return best >= 0.0;
}

}  // namespace

Status EdgeCurveInterval(const CurveRef& curve, const Point3* from, const Point3* to, double& low,
                         double& high) {
  // Either both vertices are given or neither.
  if (!curve || curve->Curve().IsNull() || (from == nullptr) != (to == nullptr))
    return Status::kBadArgument;
  return Guarded([&]() -> Status {
    const Handle(Geom_Curve)& c = curve->Curve();
    const double first = c->FirstParameter();
    const double last = c->LastParameter();
    const bool periodic = c->IsPeriodic();
    // Compares the pointers, not the positions: two separate points at the same place go on to the
    // general case below.
    if (!from || from == to) {
      // A ring edge covers the whole curve; a closed edge goes once round from its vertex.
      if (periodic) {
        // The interval may run past the curve's own last parameter: a vertex at 5 on a circle
        // gives 5 to 5 + 2 pi.
        double start = first;
        if (from && !Place(c, *from, start)) return Status::kNoSolution;
        low = start;
        high = start + c->Period();
        return Status::kOk;
      }
      // Without a period the whole domain is taken, and the vertex position is not consulted.
      if (Precision::IsInfinite(first) || Precision::IsInfinite(last)) return Status::kBadArgument;
      low = first;
      high = last;
      return Status::kOk;
    }
    double a = 0.0, b = 0.0;
    // Tried first; the projections below serve only when it gives no interval.
    if (BoundedEdgeParams(curve, *from, *to, a, b)) {
      low = a;
      high = b;
      return Status::kOk;
    }
    if (!Place(c, *from, a) || !Place(c, *to, b)) return Status::kNoSolution;
    if (periodic) {
      // Brings b into the range above a and at most one period from it: on a circle, a = 5 and b =
      // 1 give b = 7.283. Equal parameters become a full turn.
      const double period = c->Period();
      while (b <= a) b += period;
      while (b - a > period) b -= period;
    } else if (c->IsClosed() && b <= a) {
      // The closing point belongs to both ends of the domain, and projection may pick the wrong
      // one. Over [0, 10], a = 4 with b = 0 becomes 4 to 10.
      if (std::abs(b - first) < Precision::PConfusion()) b = last;
      if (std::abs(a - last) < Precision::PConfusion()) a = first;
    }
    // An edge running against the curve's direction is refused here, not swapped.
    if (!(b > a)) return Status::kBadArgument;
    low = a;
    high = b;
    return Status::kOk;
  });
}

Status NearestOnCurveInterval(const CurveGeom& curve, double low, double high,
                              const Point3& position, double& t, double& distance) {
  if (curve.Curve().IsNull() || !(high >= low)) return Status::kBadArgument;
  return Guarded([&]() -> Status {
    const Handle(Geom_Curve)& c = curve.Curve();
    const gp_Pnt point = ToGpPnt(position);
    // Starting from the ends guarantees an answer even when no perpendicular foot falls inside the
    // interval.
    double best_t = low;
    double best = c->Value(low).Distance(point);
    const double d_high = c->Value(high).Distance(point);
    if (d_high < best) {
      best = d_high;
      best_t = high;
    }
    if (high > low) {
      GeomAPI_ProjectPointOnCurve projector(point, c, low, high);
      for (int i = 1; i <= projector.NbPoints(); ++i) {
        // The strict comparison keeps an end when a foot is equally near.
        if (projector.Distance(i) < best) {
          best = projector.Distance(i);
          best_t = projector.Parameter(i);
        }
      }
    }
    t = best_t;
    distance = best;
    return Status::kOk;
  });
}

Status CurveDeviation(const CurveGeom& a, double a_low, double a_high, const CurveGeom& b,
                      double b_low, double b_high, int samples, Deviation& deviation) {
  // Fewer than two samples would make the step's divisor zero.
  if (a.Curve().IsNull() || b.Curve().IsNull() || samples < 2 || !(a_high >= a_low) ||
      !(b_high >= b_low))
    return Status::kBadArgument;
  Deviation out;
  for (int i = 0; i < samples; ++i) {
    const double t = a_low + (a_high - a_low) * i / (samples - 1);
    Point3 on_a;
    if (Status st = Guarded([&]() {
          on_a = ToPoint3(a.Curve()->Value(t));
          return Status::kOk;
        });
        st != Status::kOk)
      return st;
    double u = 0.0, d = 0.0;
    // The measure runs one way, from samples of a to the stretch of b, so swapping the curves can
    // change the result.
    if (Status st = NearestOnCurveInterval(b, b_low, b_high, on_a, u, d); st != Status::kOk)
      return st;
    Point3 on_b;
    if (Status st = Guarded([&]() {
          on_b = ToPoint3(b.Curve()->Value(u));
          return Status::kOk;
        });
        st != Status::kOk)
      return st;
    out.distance.push_back(d);
    out.on_a.push_back(on_a);
    out.on_b.push_back(on_b);
  }
  // Largest distance first, the rest in order along A.
  std::vector<size_t> order(out.distance.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const size_t worst = static_cast<size_t>(
      std::max_element(out.distance.begin(), out.distance.end()) - out.distance.begin());
  // Moves one entry to the front and shifts those before it: with the worst at 2 of five, the
  // order becomes 2, 0, 1, 3, 4.
  std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(worst),
              order.begin() + static_cast<std::ptrdiff_t>(worst) + 1);
  for (size_t i : order) {
    // Entries are appended, so the worst stands at index 0 only if the caller passes empty lists.
    deviation.distance.push_back(out.distance[i]);
    deviation.on_a.push_back(out.on_a[i]);
    deviation.on_b.push_back(out.on_b[i]);
  }
  return Status::kOk;
}

}  // namespace occt
}  // namespace zilkmil
