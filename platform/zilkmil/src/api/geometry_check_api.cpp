// ZILKMIL geometry checks, intersections of geometry, coincidence and pcurves of 3D curves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "api/geometry_support.h"
#include "api/pcurve_image.h"
#include "occt/conversion.h"
#include "occt/geometry.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;
using zilkmil::api::Lookup;

namespace {

// Intersection kinds as handed out: a crossing, a touching (tangent) point, a stretch where the
// two coincide.
constexpr int kHitCrossing = 1;
constexpr int kHitTangent = 2;
constexpr int kHitCoincident = 3;

int HitKind(occt::IntersectionKind k) {
  switch (k) {
    case occt::IntersectionKind::kTangent:
      return kHitTangent;
    case occt::IntersectionKind::kCoincident:
      return kHitCoincident;
    default:
      return kHitCrossing;
  }
}

// Coincidence is tested on samples; open parameter directions are sampled over +-kOpenSample.
constexpr int kSamples = 8;
constexpr double kOpenSample = 100.0;

bool Valid(const ZILKMILDomain& d) {
  return std::isfinite(d.low) && std::isfinite(d.high);
}

// The pcurve the topology already holds for `curve` on `surface`: that of a coedge whose edge
// runs on the curve, whose pcurve lies in the surface's parameters and which runs along the curve
// as `sense` asks (which tells the two coedges of a seam apart), when it spans the interval and
// keeps within the tolerance (or its edge's own) of the curve. It lies in its face's parameter
// range, where a projection lands anywhere in a periodic surface's parameters, and it is the
// only image of a coedge whose edge has no curve. Null when there is none.
PCurveRef HeldImage(const Store& store, int curve, ZILKMILDomain interval, int surface, bool sense,
                    double tolerance) {
  const Curve* c = store.Get<Curve>(curve);
  const Surface* f = store.Get<Surface>(surface);
  if (!c || !f) return PCurveRef();
  for (int user : c->users) {
    const Edge* e = store.Get<Edge>(user);
    if (!e || e->curve != curve) continue;
    for (int coedge : e->coedges) {
      const Coedge* ce = store.Get<Coedge>(coedge);
      const PCurve* pc = ce ? store.Get<PCurve>(ce->curve) : nullptr;
      if (!pc || !pc->geom || pc->surface != surface || (ce->forward == e->curve_sense) != sense)
        continue;
      double gap = 0.0;
      if (occt::PCurveGapOnInterval(*c->geom, interval.low, interval.high, *f->geom, *pc->geom,
                                    gap) == record::Status::kOk &&
          gap <= std::max(tolerance, e->tolerance))
        return pc->geom;
    }
  }
  return PCurveRef();
}

// The face of which the curve is a seam on the surface, for the coedge running along the curve
// as `sense` says: an edge on the curve whose two coedges both bound that face, which lies on
// the surface. 0 when the curve is no such seam. `face_on_left` tells whether the face lies to
// the left of that coedge in the surface's parameters (its loops run anticlockwise there when
// the face runs with its surface).
int SeamFace(const Store& store, int curve, int surface, bool sense, bool& face_on_left) {
  const Curve* c = store.Get<Curve>(curve);
  if (!c) return 0;
  for (int user : c->users) {
    const Edge* e = store.Get<Edge>(user);
    if (!e || e->curve != curve || e->coedges.size() != 2) continue;
    const Coedge* a = store.Get<Coedge>(e->coedges[0]);
    const Coedge* b = store.Get<Coedge>(e->coedges[1]);
    const Loop* la = a ? store.Get<Loop>(a->loop) : nullptr;
    const Loop* lb = b ? store.Get<Loop>(b->loop) : nullptr;
    if (!la || !lb || la->face == 0 || la->face != lb->face || a->forward == b->forward) continue;
    const Face* f = store.Get<Face>(la->face);
    if (!f || f->surface != surface) continue;
    face_on_left = f->sense;
    (void)sense;  // the pcurve asked for runs the coedge's way: the face's side follows from it
    return la->face;
  }
  return 0;
}

}  // namespace

ZILKMILResult ZILKMILGeometryCheck(int geometry, const ZILKMILGeomCheckOpt* options, int* n,
                                   ZILKMILCheckError** faults) {
  ZILKMIL_ENTRY_FAULTS(n, faults);
  ZILKMIL_SESSION(s);
  if (!n || !faults) return kResultBadArgument;
  const ZILKMILGeomCheckOpt defaults;
  const ZILKMILGeomCheckOpt& o = options ? *options : defaults;
  if (o.max_faults < 0) return kResultBadArgument;
  occt::GeometryCheckOptions check;
  check.max_faults = o.max_faults;
  check.degeneracy = o.check_degeneracy != 0;
  check.continuity = o.check_continuity != 0;
  check.self_intersection = o.check_self_intersection != 0 || o.level >= 2;
  check.tolerance = std::max(s->precision, 1e-12);
  std::vector<record::Fault> found;
  record::Status st = record::Status::kOk;
  if (const Curve* c = s->store.Get<Curve>(geometry)) {
    if (!c->geom) return kResultFailure;
    st = occt::CheckCurve(*c->geom, check, found);
  } else if (const Surface* f = s->store.Get<Surface>(geometry)) {
    if (!f->geom) return kResultFailure;
    st = occt::CheckSurface(*f->geom, check, found);
  } else if (const PCurve* p = s->store.Get<PCurve>(geometry)) {
    if (ZILKMILResult r = api::CheckPCurve(s->store, *p, check.tolerance, check.degeneracy, found))
      return r;
  } else {
    return s->store.IsLive(geometry) ? kResultWrongEntityType : kResultNotAnEntity;
  }
  if (ZILKMILResult r = FromStatus(st)) return r;
  std::vector<ZILKMILCheckError> list;
  for (record::Fault& fault : found) {
    fault.tag = geometry;
    list.push_back(record::ToCheckError(fault));
  }
  core::OutputList(list, n, faults);
  return kResultOk;
}

ZILKMILResult ZILKMILCurveIntersectCurve(int curve_1, ZILKMILDomain interval_1, int curve_2,
                                         ZILKMILDomain interval_2,
                                         const ZILKMILCurveIntersectCurveOpt* opt, int* n,
                                         ZILKMILVector** points, double** parameters_1,
                                         double** parameters_2, int** kinds) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n || !Valid(interval_1) || !Valid(interval_2)) return kResultBadArgument;
  if (interval_1.low > interval_1.high || interval_2.low > interval_2.high)
    return kResultIntervalReversed;
  const double tolerance = opt ? opt->tolerance : 0.0;
  if (!(tolerance >= 0.0)) return kResultBadArgument;
  const Curve *a = nullptr, *b = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve_1, &a)) return r;
  if (ZILKMILResult r = Lookup(s->store, curve_2, &b)) return r;
  std::vector<occt::CurvePointHit> hits;
  if (ZILKMILResult r = FromStatus(
          occt::IntersectCurves(*a->geom, interval_1.low, interval_1.high, *b->geom, interval_2.low,
                                interval_2.high, tolerance > 0.0 ? tolerance : s->precision, hits)))
    return r;
  std::vector<ZILKMILVector> p;
  std::vector<double> t1, t2;
  std::vector<int> k;
  for (const occt::CurvePointHit& h : hits) {
    p.push_back(ZILKMILVector{h.position.x, h.position.y, h.position.z});
    t1.push_back(h.parameter_1);
    t2.push_back(h.parameter_2);
    k.push_back(HitKind(h.kind));
  }
  core::OutputList(p, n, points);
  core::OutputList(t1, n, parameters_1);
  core::OutputList(t2, n, parameters_2);
  core::OutputList(k, n, kinds);
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceIntersectSurface(int surface_1, int surface_2,
                                             const ZILKMILSurfaceIntersectSurfaceOpt* opt,
                                             int* n_points, ZILKMILVector** points, int* n_curves,
                                             int** curves, ZILKMILDomain** bounds, int** kinds) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n_points || !n_curves) return kResultBadArgument;
  const double tolerance = opt ? opt->tolerance : 0.0;
  if (!(tolerance >= 0.0)) return kResultBadArgument;
  const Surface *a = nullptr, *b = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface_1, &a)) return r;
  if (ZILKMILResult r = Lookup(s->store, surface_2, &b)) return r;
  occt::SurfaceHits hits;
  if (ZILKMILResult r = FromStatus(occt::IntersectSurfaces(
          *a->geom, *b->geom, tolerance > 0.0 ? tolerance : s->precision, hits)))
    return r;
  std::vector<int> made;
  std::vector<ZILKMILDomain> ranges;
  std::vector<int> k;
  for (size_t i = 0; i < hits.curves.size(); ++i) {
    made.push_back(api::NewCurve(s->store, hits.curves[i]));
    ranges.push_back(ZILKMILDomain{hits.low[i], hits.high[i]});
    k.push_back(kHitCrossing);
  }
  // Isolated touching points are not found by the engine's surface intersector.
  core::OutputList(std::vector<ZILKMILVector>{}, n_points, points);
  core::OutputList(made, n_curves, curves);
  core::OutputList(ranges, n_curves, bounds);
  core::OutputList(k, n_curves, kinds);
  return kResultOk;
}

ZILKMILResult ZILKMILGeometryIsCoincident(int geometry_1, int geometry_2,
                                          ZILKMILLogical* coincident) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!coincident) return kResultBadArgument;
  const Entity* a = s->store.Find(geometry_1);
  const Entity* b = s->store.Find(geometry_2);
  if (!a || !b) return kResultNotAnEntity;
  if (const Point* p = s->store.Get<Point>(geometry_1)) {
    const Point* q = s->store.Get<Point>(geometry_2);
    if (!q) return kResultWrongEntityType;
    const double d = std::hypot(p->position[0] - q->position[0], p->position[1] - q->position[1],
                                p->position[2] - q->position[2]);
    *coincident = d <= s->precision ? 1 : 0;
    return kResultOk;
  }
  // Curves and surfaces: the same shape when each lies on the other, tested by sampling the
  // first over its domain against the second and the second against the first.
  const Curve *c1 = s->store.Get<Curve>(geometry_1), *c2 = s->store.Get<Curve>(geometry_2);
  const Surface *f1 = s->store.Get<Surface>(geometry_1), *f2 = s->store.Get<Surface>(geometry_2);
  if (!((c1 && c2) || (f1 && f2))) return kResultWrongEntityType;
  if ((c1 && (!c1->geom || !c2->geom)) || (f1 && (!f1->geom || !f2->geom))) return kResultFailure;
  const double tol = std::max(s->precision, 1e-12);
  bool same = true;
  if (c1) {
    for (int pass = 0; pass < 2 && same; ++pass) {
      const occt::CurveGeom& from = pass == 0 ? *c1->geom : *c2->geom;
      const occt::CurveGeom& to = pass == 0 ? *c2->geom : *c1->geom;
      occt::ParamRange r;
      if (ZILKMILResult res = FromStatus(occt::CurveRange(from, r))) return res;
      const double low = r.bounded_low ? r.low : -kOpenSample;
      const double high = r.bounded_high ? r.high : kOpenSample;
      for (int i = 0; i <= kSamples && same; ++i) {
        std::vector<record::Point3> at;
        if (ZILKMILResult res =
                FromStatus(occt::EvaluateCurve(from, low + (high - low) * i / kSamples, 0, at)))
          return res;
        occt::DistanceReport d;
        if (occt::PointToCurveDistance(at[0], to, d) != record::Status::kOk || d.distance > tol)
          same = false;
      }
    }
  } else {
    for (int pass = 0; pass < 2 && same; ++pass) {
      const occt::SurfaceGeom& from = pass == 0 ? *f1->geom : *f2->geom;
      const occt::SurfaceGeom& to = pass == 0 ? *f2->geom : *f1->geom;
      occt::ParamRange ru, rv;
      if (ZILKMILResult res = FromStatus(occt::SurfaceRanges(from, ru, rv))) return res;
      const double ul = ru.bounded_low ? ru.low : -kOpenSample;
      const double uh = ru.bounded_high ? ru.high : kOpenSample;
      const double vl = rv.bounded_low ? rv.low : -kOpenSample;
      const double vh = rv.bounded_high ? rv.high : kOpenSample;
      for (int i = 0; i <= kSamples && same; ++i)
        for (int j = 0; j <= kSamples && same; ++j) {
          std::vector<record::Point3> at;
          if (ZILKMILResult res =
                  FromStatus(occt::EvaluateSurface(from, ul + (uh - ul) * i / kSamples,
                                                   vl + (vh - vl) * j / kSamples, 0, 0, false, at)))
            return res;
          occt::DistanceReport d;
          if (occt::PointToSurfaceDistance(at[0], to, d) != record::Status::kOk || d.distance > tol)
            same = false;
        }
    }
  }
  *coincident = same ? 1 : 0;
  return kResultOk;
}

ZILKMILResult ZILKMILCreatePCurveFromCurveAndSurface(int curve, ZILKMILDomain interval, int surface,
                                                     int /*method*/, ZILKMILLogical sense,
                                                     double tolerance, int* n, int** pcurves) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n || !Valid(interval) || !(tolerance >= 0.0)) return kResultBadArgument;
  if (interval.low > interval.high) return kResultIntervalReversed;
  const Curve* c = nullptr;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  const double tol = tolerance > 0.0 ? tolerance : s->precision;
  PCurveRef made = HeldImage(s->store, curve, interval, surface, sense != 0, tol);
  const bool held = static_cast<bool>(made);
  if (!made) {
    double achieved = 0.0;
    const record::Status st =
        occt::PCurveFromCurve(*c->geom, interval.low, interval.high, *f->geom, tol, made, achieved);
    if (st == record::Status::kToleranceNotMet) return kResultEmbedFailed;
    if (ZILKMILResult r = FromStatus(st)) return r;
  }
  // The projection is kept over the interval asked for only: an unbounded shape (a line in a
  // plane's parameters) gets ends, and a wider one (a whole circle, a projected B-spline's full
  // knot range) is cut down, so that the 2D curve's own range is the part of the curve projected
  // (reversed below with it).
  {
    PCurveRef bounded;
    if (ZILKMILResult r =
            FromStatus(occt::PCurveOverInterval(made, interval.low, interval.high, bounded)))
      return r;
    made = bounded;
  }
  // Sense 0: the pcurve runs against the curve (its parameter t is the reversed parameter).
  if (!sense) {
    PCurveRef reversed;
    if (ZILKMILResult r = FromStatus(occt::ReversePCurve(*made, reversed))) return r;
    made = reversed;
  }
  // A projection of a seam's curve lands on one image of the seam for both its coedges: each
  // is put on its own side of the face.
  if (!held) {
    bool face_on_left = true;
    if (SeamFace(s->store, curve, surface, sense != 0, face_on_left) != 0) {
      PCurveRef placed;
      if (ZILKMILResult r = FromStatus(occt::PlaceSeamPCurve(made, *f->geom, face_on_left, placed)))
        return r;
      made = placed;
    }
  }
  PCurve* p = s->store.Create<PCurve>();
  p->geom = made;
  p->surface = surface;
  const int tag = p->tag();
  topology::AddGeometryDependency(s->store, tag, surface);
  core::OutputList(std::vector<int>{tag}, n, pcurves);
  return kResultOk;
}
