// ZILKMIL geometry questions: evaluation, parametrisation, inversion, lengths, distances,
// conversions to B-splines, iso-parameter curves, tangent breaks. Answers come from the
// numerical adapter; new geometry it makes becomes ordinary store entities.
#include <algorithm>
#include <cmath>
#include <vector>

#include "api/geometry_support.h"
#include "api/pcurve_image.h"
#include "occt/conversion.h"
#include "occt/geometry.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;
using zilkmil::api::Out;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;
using zilkmil::api::Lookup;

namespace {

// Turns a caller's vector into the adapter's point type on the way in. Out does the reverse for
// results.
record::Point3 In(const ZILKMILVector& v) {
  return record::Point3{v.x, v.y, v.z};
}
bool Finite(const ZILKMILVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The end kinds callers read: 0 open, 1 a pole (the direction collapses there), 2 bounded.
constexpr int kEndOpen = 0;
// ToParamDef does not give this kind. ZILKMILSurfaceGetParametrization puts it in place of
// kEndBounded once IsPole has confirmed the collapse.
constexpr int kEndPole = 1;
constexpr int kEndBounded = 2;
// The direction's form: 1 used as it stands (not periodic), 2 periodic.
constexpr int kFormPlain = 1;
constexpr int kFormPeriodic = 2;

// Builds the callers' record from the adapter's flags alone. A non-periodic range from 0 to 5 that
// is bounded only at its low end gives low_kind 2, high_kind 0 and form 1.
ZILKMILParamDef ToParamDef(const occt::ParamRange& r) {
  ZILKMILParamDef d;
  d.low = r.low;
  d.high = r.high;
  d.low_kind = r.bounded_low ? kEndBounded : kEndOpen;
  d.high_kind = r.bounded_high ? kEndBounded : kEndOpen;
  d.form = r.periodic ? kFormPeriodic : kFormPlain;
  return d;
}

double Distance(const record::Point3& a, const record::Point3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// True when the surface collapses to a point along the iso line at `param` of one direction
// (the other direction sampled across its range).
bool IsPole(const occt::SurfaceGeom& surface, bool u_end, double param,
            const occt::ParamRange& other, double precision) {
  // Sampling needs a finite stretch to divide, so an iso line that is open at either end is
  // reported as no pole.
  if (!other.bounded_low || !other.bounded_high) return false;
  std::vector<record::Point3> first, at;
  // Five evenly spaced samples are taken, ends included: a range of 0 to 8 gives 0, 2, 4, 6 and 8.
  // On a closed iso line the two ends coincide, so it is the inner samples that show it has size.
  for (int i = 0; i <= 4; ++i) {
    const double t = other.low + (other.high - other.low) * i / 4.0;
    // `param` is held fixed in the direction being tested, u when u_end is set and v otherwise,
    // while `t` runs along the other one.
    const double u = u_end ? param : t, v = u_end ? t : param;
    // With no derivatives asked for, at[0] is the point itself. A sample that cannot be evaluated
    // counts against a pole, so the end keeps its bounded kind.
    if (occt::EvaluateSurface(surface, u, v, 0, 0, false, at) != record::Status::kOk) return false;
    // The first sample is the reference for the rest. One later sample farther from it than
    // `precision` is enough to rule out a pole.
    if (i == 0)
      first = at;
    else if (Distance(first[0], at[0]) > precision)
      return false;
  }
  return true;
}

// Looks up a curve's interval: 43 for a reversed one.
ZILKMILResult CheckInterval(const ZILKMILDomain& d) {
  // Finiteness has to be tested first: a comparison with NaN is false, so the test below would let
  // it through as a good interval.
  if (!std::isfinite(d.low) || !std::isfinite(d.high)) return kResultBadArgument;
  // An interval from 3 to 1 is reversed, while one from 2 to 2 passes, leaving the adapter to
  // decide about zero length.
  return d.low > d.high ? kResultIntervalReversed : kResultOk;
}

// Runs `make` and stores the curve it fills, with `bases` as its recorded bases. `out` is not
// tested here, so each caller must refuse a null pointer beforehand. It is written only when the
// adapter succeeds.
template <class Make>
ZILKMILResult StoreNewCurve(int* out, Make&& make, std::initializer_list<int> bases = {}) {
  ZILKMIL_SESSION(s);
  CurveRef made;
  if (ZILKMILResult r = FromStatus(make(made))) return r;
  *out = api::NewCurve(s->store, made, bases);
  return kResultOk;
}

// A u or v iso-parameter curve of a surface; with `bspline_only`, of B-spline surfaces only.
ZILKMILResult Iso(int surface, bool along_u, double param, bool bspline_only, int* curve) {
  ZILKMIL_SESSION(s);
  if (!curve || !std::isfinite(param)) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  // The class is tested before the adapter is called, so another kind of surface gives a
  // wrong-type answer even where an iso curve could have been made from it.
  if (bspline_only && f->entity_class() != kClassBSplineSurface) return kResultWrongEntityType;
  const SurfaceRef g = f->geom;
  // No bases are passed, so the new curve's entity does not record the surface it was taken from.
  // `g` is a copied reference, which spares the adapter call from reading through the entity
  // pointer.
  return StoreNewCurve(curve, [&](CurveRef& c) { return occt::IsoCurve(*g, along_u, param, c); });
}

// A geometry entity's adapter shape: exactly one of the three is set.
struct AnyGeom {
  const Curve* curve = nullptr;
  const Surface* surface = nullptr;
  const Point* point = nullptr;
};
// Tries the tag as each of the three kinds in turn, relying on Get to give null for a kind that
// does not match. The distance functions then branch on whichever pointer is set.
ZILKMILResult LookupAny(const Store& store, int tag, AnyGeom* g) {
  g->curve = store.Get<Curve>(tag);
  g->surface = store.Get<Surface>(tag);
  g->point = store.Get<Point>(tag);
  // A curve or surface entity without geometry is refused here, which is why callers can
  // dereference `geom` without a test of their own.
  if ((g->curve && !g->curve->geom) || (g->surface && !g->surface->geom)) return kResultFailure;
  if (g->curve || g->surface || g->point) return kResultOk;
  // Separates a live entity of some other kind, such as a face, from a tag that names nothing
  // live.
  return store.IsLive(tag) ? kResultWrongEntityType : kResultNotAnEntity;
}
record::Point3 PointOf(const Point& p) {
  return record::Point3{p.position[0], p.position[1], p.position[2]};
}

// The distance belongs to the pair but is repeated in each end's report, next to that end's
// position, its two parameters and the tag the caller asked about.
ZILKMILRangeSingleReport ToReport(const occt::DistanceEnd& end, double distance, int entity) {
  ZILKMILRangeSingleReport r;
  r.distance = distance;
  r.position = Out(end.position);
  r.parameter[0] = end.parameter[0];
  r.parameter[1] = end.parameter[1];
  r.entity = entity;
  return r;
}

// An evaluation's status as the callers read it: a singular point kept apart from other
// failures.
ZILKMILResult EvaluationResult(record::Status status) {
  // A singular point has to be picked out first, because the line below folds the remaining
  // failures into one evaluation error. FromStatus is not used on these paths for that reason.
  if (status == record::Status::kAtSingularity) return kResultAtSingularity;
  return status == record::Status::kOk ? kResultOk : kResultEvaluationFailed;
}

// An axis-aligned box as a centre, the three axes and the half lengths along them.
void OutputBox(const occt::Box3& box, ZILKMILVector* centre, ZILKMILVector axes[3],
               double half_lengths[3], int* n_axes) {
  *centre = ZILKMILVector{(box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2,
                          (box.low.z + box.high.z) / 2};
  // The box is aligned with the coordinate axes, so the directions are fixed and the axis count is
  // 3 whatever the geometry.
  axes[0] = ZILKMILVector{1, 0, 0};
  axes[1] = ZILKMILVector{0, 1, 0};
  axes[2] = ZILKMILVector{0, 0, 1};
  // These are halves, measured from the centre: x limits of 2 and 10 give a centre of 6 and a half
  // length of 4. A box with no thickness in a direction gets 0 there.
  half_lengths[0] = (box.high.x - box.low.x) / 2;
  half_lengths[1] = (box.high.y - box.low.y) / 2;
  half_lengths[2] = (box.high.z - box.low.z) / 2;
  *n_axes = 3;
}

// The users of a curve or surface that are entities of kind User, in the order they were
// recorded, as a new list.
template <class User, class Geometry>
ZILKMILResult OutputUsers(int geometry, int* n, int** users) {
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  const Geometry* g = nullptr;
  if (ZILKMILResult r = Lookup(s->store, geometry, &g)) return r;
  std::vector<int> list;
  // The users may be of mixed kinds, so each is looked up as User and skipped if it is something
  // else. When none match, an empty list goes out and the call still succeeds.
  for (int u : g->users)
    if (s->store.Get<User>(u)) list.push_back(u);
  core::OutputList(list, n, users);
  return kResultOk;
}

}  // namespace

// ---- Vectors ------------------------------------------------------------------------------------

ZILKMILResult ZILKMILAreVectorsParallel(ZILKMILVector a, ZILKMILVector b,
                                        ZILKMILLogical* parallel) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!parallel || !Finite(a) || !Finite(b)) return kResultBadArgument;
  const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  const double lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
  // A zero vector has no direction to compare, and its length would make the division below 0 by
  // 0.
  if (la == 0.0 || lb == 0.0) return kResultBadArgument;
  const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
  // The length of the cross product is |a||b| times the sine of the angle, so dividing by both
  // lengths leaves the sine. (1,0,0) with (1,1,0) gives about 0.707, while (1,0,0) with (-2,0,0)
  // gives 0, so opposite vectors count as parallel. The floor of 1e-15 below keeps the limit above
  // zero.
  const double sine = std::sqrt(cx * cx + cy * cy + cz * cz) / (la * lb);
  *parallel = sine <= std::max(s->angle_precision, 1e-15) ? 1 : 0;
  return kResultOk;
}

ZILKMILResult ZILKMILPerpVector(ZILKMILVector a, ZILKMILVector ref, ZILKMILVector* perp) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  (void)s;
  if (!perp || !Finite(a) || !Finite(ref)) return kResultBadArgument;
  record::Point3 p;
  // The adapter writes to a local, so the caller's vector stays unchanged when no perpendicular
  // can be given.
  if (ZILKMILResult r = FromStatus(occt::PerpendicularVector(In(a), In(ref), p))) return r;
  *perp = Out(p);
  return kResultOk;
}

// ---- Evaluation ---------------------------------------------------------------------------------

ZILKMILResult ZILKMILEvaluateCurve(int curve, double t, int n_derivs, ZILKMILVector* results) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // Up to three derivatives can be asked for. `results` must have room for n_derivs + 1 vectors,
  // since the point itself comes first.
  if (!results || n_derivs < 0 || n_derivs > 3 || !std::isfinite(t)) return kResultBadArgument;
  // A pcurve answers its point on its surface.
  if (const PCurve* p = s->store.Get<PCurve>(curve); p && n_derivs == 0)
    return api::PCurveImagePoint(s->store, *p, t, results[0]);
  // A pcurve asked for derivatives does not take the branch above; it arrives here and is looked
  // up as an ordinary curve.
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  std::vector<record::Point3> values;
  if (occt::EvaluateCurve(*c->geom, t, n_derivs, values) != record::Status::kOk)
    return kResultEvaluationFailed;
  // With n_derivs equal to 2 this writes results[0] to results[2].
  for (int i = 0; i <= n_derivs; ++i) results[i] = Out(values[i]);
  return kResultOk;
}

ZILKMILResult ZILKMILEvaluateCurveWithTangent(int curve, double t, int n_derivs,
                                              ZILKMILVector* point, ZILKMILVector* tangent) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!point || !tangent || n_derivs < 0 || n_derivs > 3 || !std::isfinite(t))
    return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  std::vector<record::Point3> values;
  if (occt::EvaluateCurve(*c->geom, t, n_derivs, values) != record::Status::kOk)
    return kResultEvaluationFailed;
  record::Point3 tan;
  // The tangent is worked out before either output is written, so a curve that evaluates but has
  // no tangent at `t` leaves both untouched. EvaluationResult lets the caller tell a singular
  // point from other failures.
  if (ZILKMILResult r = EvaluationResult(occt::CurveTangent(*c->geom, t, tan))) return r;
  for (int i = 0; i <= n_derivs; ++i) point[i] = Out(values[i]);
  *tangent = Out(tan);
  return kResultOk;
}

ZILKMILResult ZILKMILEvaluateSurface(int surface, ZILKMILUVPoint uv, int nu, int nv,
                                     ZILKMILLogical triangular, ZILKMILVector* results) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // Each direction's order is limited to 3 separately, and the parameters must be finite before
  // they reach the adapter.
  if (!results || nu < 0 || nv < 0 || nu > 3 || nv > 3 || !std::isfinite(uv.u) ||
      !std::isfinite(uv.v))
    return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  std::vector<record::Point3> values;
  if (occt::EvaluateSurface(*f->geom, uv.u, uv.v, nu, nv, triangular != 0, values) !=
      record::Status::kOk)
    return kResultEvaluationFailed;
  // The adapter sets how many vectors there are, from the two orders and the triangular flag. The
  // caller's array must be large enough for that count, as its size cannot be tested here.
  for (size_t i = 0; i < values.size(); ++i) results[i] = Out(values[i]);
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceEvalWithNormal(int surface, ZILKMILUVPoint uv, int nu, int nv,
                                           ZILKMILLogical triangular, ZILKMILVector* results,
                                           ZILKMILVector* normal) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!normal) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  record::Point3 n;
  // The normal is found first and written last. A singular point is thus reported before `results`
  // is touched, and a failed evaluation leaves `normal` as it was.
  if (ZILKMILResult r = EvaluationResult(occt::SurfaceNormal(*f->geom, uv.u, uv.v, n))) return r;
  // Reusing the public call brings its tests of `results`, the orders and the parameters, so they
  // are not repeated in this function.
  if (ZILKMILResult r = ZILKMILEvaluateSurface(surface, uv, nu, nv, triangular, results)) return r;
  *normal = Out(n);
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceEvalCurvature(int surface, ZILKMILUVPoint uv, ZILKMILVector* normal,
                                          ZILKMILVector* direction_1, ZILKMILVector* direction_2,
                                          double* curvature_1, double* curvature_2) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!normal || !direction_1 || !direction_2 || !curvature_1 || !curvature_2)
    return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  occt::SurfaceCurvature k;
  // The normal, both directions and both curvatures come from a single adapter call, so they
  // belong together, and all five outputs are written only if it succeeds.
  if (ZILKMILResult r = EvaluationResult(occt::EvaluateSurfaceCurvature(*f->geom, uv.u, uv.v, k)))
    return r;
  *normal = Out(k.normal);
  *direction_1 = Out(k.direction_1);
  *direction_2 = Out(k.direction_2);
  *curvature_1 = k.curvature_1;
  *curvature_2 = k.curvature_2;
  return kResultOk;
}

ZILKMILResult ZILKMILInvertCurve(int curve, ZILKMILVector position, double* t) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!t || !Finite(position)) return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  double out = 0.0;
  // The result goes through `out` so that a failed inversion leaves the caller's parameter alone.
  if (ZILKMILResult r = FromStatus(occt::InvertOnCurve(*c->geom, In(position), out))) return r;
  *t = out;
  return kResultOk;
}

ZILKMILResult ZILKMILInvertOnSurface(int surface, ZILKMILVector position, ZILKMILUVPoint* uv) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!uv || !Finite(position)) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  double u = 0.0, v = 0.0;
  if (ZILKMILResult r = FromStatus(occt::InvertOnSurface(*f->geom, In(position), u, v))) return r;
  uv->u = u;
  uv->v = v;
  return kResultOk;
}

// ---- Parametrisation and extent -----------------------------------------------------------------

ZILKMILResult ZILKMILGetCurveDomain(int curve, ZILKMILDomain* domain) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!domain) return kResultBadArgument;
  // A bounded pcurve answers the interval it runs over.
  if (const PCurve* p = s->store.Get<PCurve>(curve)) return api::PCurveInterval(*p, *domain);
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  occt::ParamRange range;
  if (ZILKMILResult r = FromStatus(occt::CurveRange(*c->geom, range))) return r;
  // The record holds just the two numbers, with no sign of whether an end is really bounded.
  // Callers who need that must ask ZILKMILGetCurveParametrization.
  domain->low = range.low;
  domain->high = range.high;
  return kResultOk;
}

ZILKMILResult ZILKMILGetCurveParametrization(int curve, ZILKMILParamDef* param) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!param) return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  occt::ParamRange range;
  if (ZILKMILResult r = FromStatus(occt::CurveRange(*c->geom, range))) return r;
  *param = ToParamDef(range);
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceGetParametrization(int surface, ZILKMILParamDef* u,
                                               ZILKMILParamDef* v) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!u || !v) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  occt::ParamRange ru, rv;
  if (ZILKMILResult r = FromStatus(occt::SurfaceRanges(*f->geom, ru, rv))) return r;
  // Both records are built in locals and then refined for poles, so the caller sees them only when
  // finished. At this point each end is still either open or bounded.
  ZILKMILParamDef du = ToParamDef(ru), dv = ToParamDef(rv);
  // The tolerance follows the session's precision but does not drop below 1e-9: a precision of
  // 1e-12 gives 1e-9, and 1e-5 stays 1e-5.
  const double tol = std::max(s->precision, 1e-9);
  // Only bounded ends are tested, as an open end has no parameter value to evaluate at. The u end
  // is held fixed while v is sampled over `rv`.
  if (ru.bounded_low && IsPole(*f->geom, true, ru.low, rv, tol)) du.low_kind = kEndPole;
  if (ru.bounded_high && IsPole(*f->geom, true, ru.high, rv, tol)) du.high_kind = kEndPole;
  // Here the roles are exchanged: v is fixed and u is sampled over `ru`. A surface that closes to
  // a point at its low v end gets low_kind 1 instead of 2.
  if (rv.bounded_low && IsPole(*f->geom, false, rv.low, ru, tol)) dv.low_kind = kEndPole;
  if (rv.bounded_high && IsPole(*f->geom, false, rv.high, ru, tol)) dv.high_kind = kEndPole;
  *u = du;
  *v = dv;
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceGetSpan(int surface, ZILKMILSpan* span) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!span) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  occt::ParamRange ru, rv;
  if (ZILKMILResult r = FromStatus(occt::SurfaceRanges(*f->geom, ru, rv))) return r;
  // As with ZILKMILGetCurveDomain, the limits are copied without their flags, so open and periodic
  // directions cannot be told apart from this record.
  span->u_low = ru.low;
  span->u_high = ru.high;
  span->v_low = rv.low;
  span->v_high = rv.high;
  return kResultOk;
}

ZILKMILResult ZILKMILGetCurveLength(int curve, ZILKMILDomain interval, double* length) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!length) return kResultBadArgument;
  // The interval is tested before the tag, so a reversed interval is reported even when the curve
  // does not exist.
  if (ZILKMILResult r = CheckInterval(interval)) return r;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  double out = 0.0;
  if (ZILKMILResult r = FromStatus(occt::CurveLength(*c->geom, interval.low, interval.high, out)))
    return r;
  *length = out;
  return kResultOk;
}

ZILKMILResult ZILKMILGetCurveBox(int curve, ZILKMILDomain interval, ZILKMILVector* centre,
                                 ZILKMILVector axes[3], double half_lengths[3], int* n_axes) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // The array parameters are really pointers, so null is possible for them too. `axes` and
  // `half_lengths` must each have room for three entries.
  if (!centre || !axes || !half_lengths || !n_axes) return kResultBadArgument;
  if (ZILKMILResult r = CheckInterval(interval)) return r;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  occt::Box3 box;
  if (ZILKMILResult r = FromStatus(occt::CurveBox(*c->geom, interval.low, interval.high, box)))
    return r;
  OutputBox(box, centre, axes, half_lengths, n_axes);
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceGetBoxWithinParamSpan(int surface, ZILKMILSpan span,
                                                  ZILKMILVector* centre, ZILKMILVector axes[3],
                                                  double extents[3], int* n_axes) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!centre || !axes || !extents || !n_axes) return kResultBadArgument;
  // Each direction is tested separately. Equal limits pass, so a span reduced to a line or a point
  // still reaches the adapter.
  if (span.u_low > span.u_high || span.v_low > span.v_high) return kResultIntervalReversed;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  occt::Box3 box;
  if (ZILKMILResult r = FromStatus(
          occt::SurfaceBox(*f->geom, span.u_low, span.u_high, span.v_low, span.v_high, box)))
    return r;
  // `extents` receives half lengths, just as ZILKMILGetCurveBox gives them, and not the full size
  // of the box.
  OutputBox(box, centre, axes, extents, n_axes);
  return kResultOk;
}

ZILKMILResult ZILKMILGetGeometryOwners(int geometry, int* n, int** owners) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  // Find comes first so that an unknown tag can be told from an entity of an unsuitable kind,
  // which is reported further down when no lookup matches.
  const Entity* e = s->store.Find(geometry);
  if (!e) return kResultNotAnEntity;
  // Curves, surfaces and pcurves share the GeometryUse part, so one pointer serves all three, and
  // at most one of the lookups below is expected to set it.
  const GeometryUse* use = nullptr;
  if (const Curve* c = s->store.Get<Curve>(geometry)) use = c;
  if (const Surface* f = s->store.Get<Surface>(geometry)) use = f;
  if (const PCurve* p = s->store.Get<PCurve>(geometry)) use = p;
  if (!use) return kResultWrongEntityType;
  // This list is `dependents`, kept apart from `users`, which the face, edge and coedge queries
  // read.
  core::OutputList(use->dependents, n, owners);
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceGetOwningFaces(int surface, int* n, int** faces) {
  ZILKMIL_ENTRY();
  // The face type filters the surface's users, so users of other kinds do not appear in the
  // answer.
  return OutputUsers<Face, Surface>(surface, n, faces);
}

ZILKMILResult ZILKMILGetCurveEdges(int curve, int* n, int** edges) {
  ZILKMIL_ENTRY();
  return OutputUsers<Edge, Curve>(curve, n, edges);
}

ZILKMILResult ZILKMILGetCurveCoedge(int curve, int* coedge) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!coedge) return kResultBadArgument;
  const Entity* e = s->store.Find(curve);
  if (!e) return kResultNotAnEntity;
  // Curves and pcurves both keep a list of users. The pointer refers to the list inside the
  // entity, so nothing is copied.
  const std::vector<int>* users = nullptr;
  if (const Curve* c = s->store.Get<Curve>(curve)) users = &c->users;
  if (const PCurve* p = s->store.Get<PCurve>(curve)) users = &p->users;
  if (!users) return kResultWrongEntityType;
  *coedge = 0;
  // The first coedge in the list is the answer, even if there are several. With none, the 0 set
  // above stays and the call still succeeds.
  for (int u : *users)
    if (s->store.Get<Coedge>(u)) {
      *coedge = u;
      break;
    }
  return kResultOk;
}

// ---- Distances ----------------------------------------------------------------------------------

ZILKMILResult ZILKMILGeomGetMinDistanceFromVector(int geometry, ZILKMILVector position,
                                                  const ZILKMILGeomRangeVectorOpt* opt,
                                                  int* range_result,
                                                  ZILKMILRangeSingleReport* report) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!range_result || !report || !Finite(position)) return kResultBadArgument;
  AnyGeom g;
  if (ZILKMILResult r = LookupAny(s->store, geometry, &g)) return r;
  occt::DistanceReport d;
  if (g.point) {
    // The geometry's side goes in end[1], the end that is reported below. The point's parameters
    // are left as the fresh report holds them, since a point has none.
    d.end[1].position = PointOf(*g.point);
    d.distance = Distance(In(position), d.end[1].position);
  } else {
    // With no point set, LookupAny guarantees a curve or a surface with geometry, so testing for
    // the curve is enough.
    const record::Status st = g.curve
                                  ? occt::PointToCurveDistance(In(position), *g.curve->geom, d)
                                  : occt::PointToSurfaceDistance(In(position), *g.surface->geom, d);
    if (ZILKMILResult r = FromStatus(st)) return r;
  }
  *range_result = opt && opt->bound.kind == 1 && d.distance > opt->bound.distance ? 1 : 0;
  *report = ToReport(d.end[1], d.distance, geometry);
  return kResultOk;
}

ZILKMILResult ZILKMILGeomGetMinDistance(int geometry_1, int geometry_2,
                                        const ZILKMILGeomRangeOpt* opt, int* range_result,
                                        ZILKMILRangeDualReport* report) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!range_result || !report) return kResultBadArgument;
  AnyGeom a, b;
  if (ZILKMILResult r = LookupAny(s->store, geometry_1, &a)) return r;
  if (ZILKMILResult r = LookupAny(s->store, geometry_2, &b)) return r;
  occt::DistanceReport d;
  record::Status st = record::Status::kOk;
  bool swapped = false;
  if (a.point && b.point) {
    d.end[0].position = PointOf(*a.point);
    d.end[1].position = PointOf(*b.point);
    d.distance = Distance(d.end[0].position, d.end[1].position);
  } else if (a.point || b.point) {
    // The adapter takes the point first. If the second entity is the point, the two trade places
    // here and the ends are put back in order after the call.
    swapped = b.point != nullptr;
    const AnyGeom& other = swapped ? a : b;
    const record::Point3 p = PointOf(swapped ? *b.point : *a.point);
    st = other.curve ? occt::PointToCurveDistance(p, *other.curve->geom, d)
                     : occt::PointToSurfaceDistance(p, *other.surface->geom, d);
  } else if (a.curve && b.curve) {
    st = occt::CurveToCurveDistance(*a.curve->geom, *b.curve->geom, d);
  } else if (a.curve || b.curve) {
    // The curve must come first in this call, so a surface given as geometry_1 also needs the
    // exchange.
    swapped = b.curve != nullptr;
    st = swapped ? occt::CurveToSurfaceDistance(*b.curve->geom, *a.surface->geom, d)
                 : occt::CurveToSurfaceDistance(*a.curve->geom, *b.surface->geom, d);
  } else {
    // Points and curves are ruled out by the branches above, so both entities are surfaces here.
    st = occt::SurfaceToSurfaceDistance(*a.surface->geom, *b.surface->geom, d);
  }
  if (ZILKMILResult r = FromStatus(st)) return r;
  // For a surface as geometry_1 and a curve as geometry_2, end[0] comes back on the curve. After
  // the exchange it lies on the surface, so each position and parameter pair goes with the right
  // tag below.
  if (swapped) std::swap(d.end[0], d.end[1]);
  *range_result = opt && opt->bound.kind == 1 && d.distance > opt->bound.distance ? 1 : 0;
  // The report is filled whether or not the bound was exceeded. With a kind 1 bound of 5 and a
  // distance of 7, range_result is 1 and the report still gives 7.
  report->distance = d.distance;
  report->end[0] = ToReport(d.end[0], d.distance, geometry_1);
  report->end[1] = ToReport(d.end[1], d.distance, geometry_2);
  return kResultOk;
}

// ---- B-splines, iso curves, tangent breaks ------------------------------------------------------

ZILKMILResult ZILKMILGetBSplineOfCurve(int curve, ZILKMILDomain interval, int /*method*/,
                                       int /*form*/, double tolerance, int* bcurve,
                                       ZILKMILLogical* exact) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // Written as a negated comparison so that NaN is refused along with negative values, since NaN
  // >= 0.0 is false.
  if (!bcurve || !exact || !(tolerance >= 0.0)) return kResultBadArgument;
  if (ZILKMILResult r = CheckInterval(interval)) return r;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  // The geometry and the parameter-plane flag are read out before the new curve is stored, so `c`
  // is not needed once the store has changed.
  const CurveRef g = c->geom;
  const bool parameter_plane = c->parameter_plane;
  occt::BSplineConversion report;
  // A tolerance of 0 asks for the session's precision, and a positive one is used as given.
  const double tol = tolerance > 0.0 ? tolerance : s->precision;
  if (ZILKMILResult r = StoreNewCurve(bcurve, [&](CurveRef& out) {
        return occt::ConvertCurveToBSpline(*g, interval.low, interval.high, tol, out, report);
      }))
    return r;
  // The B-spline of a parameter-plane curve lies in the same plane.
  if (parameter_plane) api::MarkParameterPlane(s->store, *bcurve);
  *exact = report.exact ? 1 : 0;
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceConvertToBSpline(int surface, ZILKMILSpan span, int /*method*/,
                                             ZILKMILLogical non_rational, double tolerance,
                                             int* bsurface, ZILKMILLogical* exact) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!bsurface || !exact || !(tolerance >= 0.0)) return kResultBadArgument;
  if (span.u_low > span.u_high || span.v_low > span.v_high) return kResultIntervalReversed;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  occt::BSplineConversion report;
  SurfaceRef made;
  // `made` and `report` are filled together, and an entity is created only on success. It is
  // stored with no bases, as the converted surface stands on its own.
  if (ZILKMILResult r = FromStatus(occt::ConvertSurfaceToBSpline(
          *f->geom, span.u_low, span.u_high, span.v_low, span.v_high, non_rational != 0,
          tolerance > 0.0 ? tolerance : s->precision, made, report)))
    return r;
  *bsurface = api::NewSurface(s->store, made);
  *exact = report.exact ? 1 : 0;
  return kResultOk;
}

ZILKMILResult ZILKMILCreateLoftedBSplSrfFromBSplCrv(int n, const int* curves,
                                                    const ZILKMILBSplCrvMakeLoftedBSplSrfOpt* opt,
                                                    int* surface) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 2 || !curves || !surface) return kResultBadArgument;
  std::vector<CurveRef> sections;
  for (int i = 0; i < n; ++i) {
    const Curve* c = nullptr;
    if (ZILKMILResult r = Lookup(s->store, curves[i], &c)) return r;
    // Each section must already be a B-spline. The class is tested inside the loop, so the first
    // unsuitable curve ends the call before anything is made.
    if (c->entity_class() != kClassBSplineCurve) return kResultWrongEntityType;
    sections.push_back(c->geom);
  }
  // Without options the loft is cubic, not periodic and not across u. With options the degree is
  // passed on as it stands.
  const int degree = opt ? opt->degree : 3;
  const bool periodic = opt && opt->periodic;
  std::vector<double> parameters;
  // A given array must hold one value for each section, as `n` values are read from it. Without it
  // the vector stays empty, which tells the adapter that no parameters were supplied.
  if (opt && opt->parameters) parameters.assign(opt->parameters, opt->parameters + n);
  SurfaceRef made;
  const bool across_u = opt && opt->across_u;
  if (ZILKMILResult r =
          FromStatus(occt::LoftCurves(sections, parameters, degree, periodic, across_u, made)))
    return r;
  // The lofted surface must pass the session's shape check before it is stored, so a refusal
  // leaves neither an entity nor a tag.
  if (ZILKMILResult r = api::CheckNewSurface(made)) return r;
  *surface = api::NewSurface(s->store, made);
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceUIsoparamCurve(int surface, double u, int* curve) {
  ZILKMIL_ENTRY();
  // The two flags are along_u and bspline_only: this call fixes u and accepts the surface kinds
  // the adapter can handle.
  return Iso(surface, true, u, false, curve);
}

ZILKMILResult ZILKMILSurfaceVIsoparamCurve(int surface, double v, int* curve) {
  ZILKMIL_ENTRY();
  return Iso(surface, false, v, false, curve);
}

ZILKMILResult ZILKMILCreateBSplSrfUIsoparamBSpline(int surface, double u, int* curve) {
  ZILKMIL_ENTRY();
  // Same path as ZILKMILSurfaceUIsoparamCurve, but with bspline_only set, so Iso refuses surfaces
  // of other classes.
  return Iso(surface, true, u, true, curve);
}

ZILKMILResult ZILKMILCreateBSplSrfVIsoparamBSpline(int surface, double v, int* curve) {
  ZILKMIL_ENTRY();
  return Iso(surface, false, v, true, curve);
}

ZILKMILResult ZILKMILFindG1DiscontinuityOnBSplineCurve(int curve, int* n, double** parameters) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  std::vector<double> params;
  if (ZILKMILResult r = FromStatus(occt::FindG1BreaksOnCurve(*c->geom, params))) return r;
  // A curve without breaks still succeeds, with an empty list to output.
  core::OutputList(params, n, parameters);
  return kResultOk;
}

ZILKMILResult ZILKMILBSurfaceFindG1Discontinuity(int surface, int* n_u, double** u, int* n_v,
                                                 double** v) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n_u || !n_v) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  std::vector<double> us, vs;
  if (ZILKMILResult r = FromStatus(occt::FindG1BreaksOnSurface(*f->geom, us, vs))) return r;
  // Both lists are found by one adapter call before either is output, so a failure cannot leave
  // the caller with just the u breaks.
  core::OutputList(us, n_u, u);
  core::OutputList(vs, n_v, v);
  return kResultOk;
}

ZILKMILResult ZILKMILGetCurveCommonSurfs(int curve, int* n, int** surfaces) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  // The surfaces of the faces around the edges that carry the curve, each once.
  std::vector<int> list;
  // Users that are not edges are skipped. From each edge the walk goes through coedge, loop and
  // face to reach a surface.
  for (int u : c->users) {
    const Edge* e = s->store.Get<Edge>(u);
    if (!e) continue;
    for (int ce : e->coedges) {
      const Coedge* coedge = s->store.Get<Coedge>(ce);
      // A link may be missing at each step, so a failed lookup passes null down the chain and the
      // coedge adds nothing.
      const Loop* loop = coedge ? s->store.Get<Loop>(coedge->loop) : nullptr;
      const Face* face = loop ? s->store.Get<Face>(loop->face) : nullptr;
      // The search keeps surfaces in the order first met and drops repeats: an edge between two
      // faces on the same surface adds one entry. A face without a surface is passed over.
      if (face && face->surface && std::find(list.begin(), list.end(), face->surface) == list.end())
        list.push_back(face->surface);
    }
  }
  // An intersection curve lies on the two surfaces it was made from.
  if (c->entity_class() == kClassIntersectionCurve) {
    // These may already be listed from the faces, hence the same search before adding. An
    // intersection curve that no edge uses still reports its bases this way.
    for (int base : c->bases)
      if (std::find(list.begin(), list.end(), base) == list.end()) list.push_back(base);
  }
  core::OutputList(list, n, surfaces);
  return kResultOk;
}
