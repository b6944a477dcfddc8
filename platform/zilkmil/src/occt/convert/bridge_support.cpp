// Engine-side helpers of the store <-> record bridge.
#include "occt/convert/bridge_support.h"

#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/shape_convert_memo.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {

bool SameCurve(const CurveRef& a, const CurveRef& b) {
  return a.get() == b.get() || (a && b && a->Curve() == b->Curve());
}

bool SameSurface(const SurfaceRef& a, const SurfaceRef& b) {
  return a.get() == b.get() ||
         (a && b && !a->IsBlend() && !b->IsBlend() && a->Surface() == b->Surface());
}

bool SamePCurve(const PCurveRef& a, const PCurveRef& b) {
  return a.get() == b.get() || (a && b && a->Curve() == b->Curve());
}

namespace {

// Edge end parameters worked out for a curve and two vertex positions, remembered for the next
// read of the same edge (a body is read for every operation on it).
struct EdgeEndsKey {
  const CurveGeom* curve = nullptr;
  double ends[6] = {};
  bool operator==(const EdgeEndsKey& o) const {
    return curve == o.curve && std::equal(std::begin(ends), std::end(ends), std::begin(o.ends));
  }
};

struct EdgeEndsHash {
  size_t operator()(const EdgeEndsKey& k) const {
    size_t h = std::hash<const void*>()(k.curve);
    for (double d : k.ends) h = h * 1000003u ^ std::hash<double>()(d);
    return h;
  }
};

struct EdgeEnds {
  std::weak_ptr<const CurveGeom> curve;
  double first = 0.0;
  double last = 0.0;
  bool placed = false;
  bool Alive() const { return !curve.expired(); }
};

ConversionMemo<EdgeEndsKey, EdgeEnds, EdgeEndsHash>& RememberedEnds() {
  static ConversionMemo<EdgeEndsKey, EdgeEnds, EdgeEndsHash> memo;
  return memo;
}

bool PlaceEdgeEnds(const CurveRef& curve, const Point3& from, const Point3& to, double& first,
                   double& last, bool& computed);

}  // namespace

bool BoundedEdgeParams(const CurveRef& curve, const Point3& from, const Point3& to, double& first,
                       double& last) {
  if (!curve || curve->Curve().IsNull()) return false;
  const EdgeEndsKey key{curve.get(), {from.x, from.y, from.z, to.x, to.y, to.z}};
  if (const auto found =
          RememberedEnds().Find(key, [&](const EdgeEnds& e) { return e.curve.lock() == curve; })) {
    if (found->placed) {
      first = found->first;
      last = found->last;
    }
    return found->placed;
  }
  bool computed = false;
  const bool placed = PlaceEdgeEnds(curve, from, to, first, last, computed);
  if (computed) RememberedEnds().Keep(key, EdgeEnds{curve, first, last, placed});
  return placed;
}

namespace {

// The parameters themselves; `computed` false when the engine failed (nothing to remember).
bool PlaceEdgeEnds(const CurveRef& curve, const Point3& from, const Point3& to, double& first,
                   double& last, bool& computed) {
  const Handle(Geom_Curve)& c = curve->Curve();
  bool placed = false;
  const Status st = Guarded([&]() {
    const double low = c->FirstParameter();
    const double high = c->LastParameter();
    if (c->IsPeriodic() || Precision::IsInfinite(low) || Precision::IsInfinite(high))
      return Status::kOk;
    // Always placed, however far: a vertex off its curve is for the check to report, and the
    // conversion must not refuse a body the store holds.
    auto place = [&](const Point3& p, double& t) {
      const gp_Pnt point(p.x, p.y, p.z);
      GeomAPI_ProjectPointOnCurve projector(point, c);
      double best = -1.0;
      if (projector.NbPoints() > 0) {
        t = projector.LowerDistanceParameter();
        best = projector.LowerDistance();
      }
      // An end of the domain nearer than the perpendicular foot (or the only candidate).
      for (double end : {low, high}) {
        const double d = c->Value(end).Distance(point);
        if (best < 0.0 || d < best) {
          best = d;
          t = end;
        }
      }
    };
    place(from, first);
    place(to, last);
    // A closed curve's seam point places at either end.
    if (last <= first && c->IsClosed()) {
      if (std::abs(last - low) < Precision::PConfusion()) last = high;
      if (std::abs(first - high) < Precision::PConfusion()) first = low;
    }
    placed = last > first;
    return Status::kOk;
  });
  computed = st == Status::kOk;
  return computed && placed;
}

// A range [low, high] on a curve of domain [first, last]: within it, or at most one period long
// on a periodic curve (a range the engine had on a trimmed piece's basis counts as such).
bool RangeFits(double low, double high, double first, double last, double period) {
  if (!(high > low)) return false;
  const double slack = Precision::PConfusion() + 1e-9 * std::max(1.0, high - low);
  if (period > 0.0) return high - low <= period + slack;
  return (Precision::IsInfinite(first) || low >= first - slack) &&
         (Precision::IsInfinite(last) || high <= last + slack);
}

// The same for a 3D or 2D engine curve; a trimmed piece of a periodic curve is judged on its basis.
template <class Trimmed, class CurveHandle>
bool RangeFitsOn(const CurveHandle& curve, double low, double high) {
  if (curve.IsNull()) return false;
  bool fits = false;
  const Status st = Guarded([&]() {
    CurveHandle c = curve;
    if (auto trimmed = opencascade::handle<Trimmed>::DownCast(c);
        !trimmed.IsNull() && trimmed->BasisCurve()->IsPeriodic())
      c = trimmed->BasisCurve();
    fits = RangeFits(low, high, c->FirstParameter(), c->LastParameter(),
                     c->IsPeriodic() ? c->Period() : 0.0);
    return Status::kOk;
  });
  return st == Status::kOk && fits;
}

}  // namespace

bool RangeFitsCurve(const CurveRef& curve, double low, double high) {
  return curve && RangeFitsOn<Geom_TrimmedCurve>(curve->Curve(), low, high);
}

bool RangeFitsPCurve(const PCurveRef& pcurve, double low, double high) {
  return pcurve && RangeFitsOn<Geom2d_TrimmedCurve>(pcurve->Curve(), low, high);
}

}  // namespace occt
}  // namespace zilkmil
