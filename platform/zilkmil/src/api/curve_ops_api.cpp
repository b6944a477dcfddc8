// ZILKMIL curve operations: reversed copies, samples, spun surfaces, pcurves made from 2D curves
// and SP-curves of curves lying in a surface.
//
// A 2D curve is a B-spline curve entity (class 328) lying in z = 0, x the u and y the v of the
// surface's parameters. A pcurve names its surface and is built on its 2D curve (and the
// surface). ZILKMILPCurveGetData answers the 2D curve a pcurve was made from; a pcurve made
// another way (projected from a 3D curve, read from a body) gets its 2D curve made once from its
// own shape, kept as its basis. Free 2D curves held as pcurve entities without a surface (the
// older form) are still accepted by ZILKMILPCurveCreate. An SP-curve is a curve entity of class
// 329 built on its surface: the 3D shape of a curve lying in the surface.
#include <cmath>
#include <vector>

#include "api/geometry_support.h"
#include "occt/conversion.h"
#include "occt/geometry.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;
using zilkmil::api::Lookup;

namespace {

// A new curve entity of a given class holding the geometry (SP-curves keep their class, with
// their image in the surface's parameters when it is known).
int NewCurveOfClass(Store& store, int curve_class, const CurveRef& geom,
                    std::initializer_list<int> bases, const PCurveRef& image = nullptr) {
  Curve* c = store.Create<Curve>(curve_class);
  c->geom = geom;
  c->image = image;
  const int tag = c->tag();
  for (int b : bases) topology::AddGeometryDependency(store, tag, b);
  return tag;
}

// The surface an SP-curve is built on (0 when none is recorded).
int SurfaceBase(const Store& store, const Curve& curve) {
  for (int b : curve.bases)
    if (store.Get<Surface>(b)) return b;
  return 0;
}

// An interval within the curve's parameters: 43 reversed, 64 beyond a bounded end of a
// non-periodic curve.
ZILKMILResult CheckInterval(const occt::CurveGeom& curve, const ZILKMILDomain& d,
                            double precision) {
  if (!std::isfinite(d.low) || !std::isfinite(d.high)) return kResultBadArgument;
  if (d.low > d.high) return kResultIntervalReversed;
  occt::ParamRange range;
  if (ZILKMILResult r = FromStatus(occt::CurveRange(curve, range))) return r;
  if (range.periodic) return kResultOk;
  const double width = range.bounded_low && range.bounded_high ? range.high - range.low : 1.0;
  const double fuzz = std::max(precision, 1e-12) * std::max(1.0, width);
  if ((range.bounded_low && d.low < range.low - fuzz) ||
      (range.bounded_high && d.high > range.high + fuzz))
    return kResultIntervalOutsideCurve;
  return kResultOk;
}

// The parameters a pcurve spans when its shape is unbounded: those of the edges of the coedges
// using it. False when no coedge gives them.
bool PCurveSpan(const Store& store, const PCurve& pcurve, double& low, double& high) {
  bool found = false;
  for (int user : pcurve.users) {
    const Coedge* ce = store.Get<Coedge>(user);
    ZILKMILDomain d;
    if (!ce || ce->edge == 0 || ZILKMILEdgeGetDomain(ce->edge, &d) != kResultOk) continue;
    low = found ? std::min(low, d.low) : d.low;
    high = found ? std::max(high, d.high) : d.high;
    found = true;
  }
  return found;
}

// The planar B-spline 2D curve `dependent` (a pcurve or an SP-curve) is built on, when one is
// among its bases (0 when none).
int PlanarBase(const Store& store, const GeometryUse& dependent) {
  for (int b : dependent.bases)
    if (const Curve* c = store.Get<Curve>(b); c && c->entity_class() == kClassBSplineCurve)
      return b;
  return 0;
}

// Keeps `planar` as the planar 2D curve `dependent` is built on: a new curve entity in the
// dependent's partition, made by the library, which goes with the last entity built on it.
int KeepPlanarBase(Store& store, int dependent, const CurveRef& planar) {
  Curve* made = store.CreateIn<Curve>(store.Find(dependent)->partition(), kClassBSplineCurve);
  made->geom = planar;
  made->made_as_base = true;
  const int tag = made->tag();
  topology::AddGeometryDependency(store, dependent, tag);
  return tag;
}

// The planar B-spline 2D curve an SP-curve lies along in its surface's parameters: the one
// answered before, else one made now from its image (or, lacking one, from its shape projected
// onto the surface) and kept as its base.
ZILKMILResult SPCurvePlanarBasis(Store& store, int spcurve, int surface, double precision,
                                 int* basis) {
  const Curve* c = store.Get<Curve>(spcurve);
  if ((*basis = PlanarBase(store, *c)) != 0) return kResultOk;
  const Surface* f = store.Get<Surface>(surface);
  if (!c->geom || !f || !f->geom) return kResultFailure;
  const double tolerance = std::max(precision, 1e-9);
  occt::ParamRange range;
  if (ZILKMILResult r = FromStatus(occt::CurveRange(*c->geom, range))) return r;
  if (!range.bounded_low || !range.bounded_high) return kResultFailure;
  PCurveRef image = c->image;
  if (!image) {
    double achieved = 0.0;
    // An SP-curve lies in its surface within ten times the precision, as embedding has it.
    if (ZILKMILResult r =
            FromStatus(occt::PCurveFromCurve(*c->geom, range.low, range.high, *f->geom,
                                             std::max(10.0 * precision, 1e-6), image, achieved)))
      return r;
  }
  CurveRef planar;
  if (ZILKMILResult r =
          FromStatus(occt::PlanarCurveOfPCurve(*image, range.low, range.high, tolerance, planar)))
    return r;
  *basis = KeepPlanarBase(store, spcurve, planar);
  return kResultOk;
}

// The planar B-spline 2D curve a pcurve is built on: the basis it was made from, else one made
// now from its own shape (in its partition) and kept as its basis.
ZILKMILResult PlanarBasis(Store& store, int pcurve, double precision, int* basis) {
  const PCurve* p = store.Get<PCurve>(pcurve);
  if ((*basis = PlanarBase(store, *p)) != 0) return kResultOk;
  if (!p->geom) return kResultFailure;
  const double tolerance = std::max(precision, 1e-9);
  double low = 0.0, high = 0.0;
  PCurveRef shape = p->geom;
  if (!occt::PCurveIsBounded(*shape)) {
    if (!PCurveSpan(store, *p, low, high)) return kResultFailure;
  } else if (const Surface* f = store.Get<Surface>(p->surface);
             f && f->geom && PCurveSpan(store, *p, low, high)) {
    // A shape running past its surface beyond what its edges use, or periodic with edges past
    // the seam of its range: the 2D curve spans their stretch, so that it makes a pcurve on that
    // surface again.
    if (ZILKMILResult r =
            FromStatus(occt::PCurveOverStretch(p->geom, *f->geom, low, high, tolerance, shape)))
      return r;
  }
  CurveRef planar;
  if (ZILKMILResult r = FromStatus(occt::PlanarCurveOfPCurve(*shape, low, high, tolerance, planar)))
    return r;
  *basis = KeepPlanarBase(store, pcurve, planar);
  return kResultOk;
}

}  // namespace

ZILKMILResult ZILKMILReverseCurve(int curve, int* reversed) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!reversed) return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  const CurveRef geom = c->geom;
  const int curve_class = c->entity_class();
  // A trimmed curve of a basis entity becomes a trimmed curve of the reversed basis, so that the
  // copy keeps a basis the caller can name.
  const Curve* basis = c->bases.empty() ? nullptr : s->store.Get<Curve>(c->bases.front());
  if (curve_class == kClassTrimmedCurve && basis) {
    CurveRef basis_geom;
    ZILKMILTrimCurveDef def;
    if (ZILKMILResult r = FromStatus(occt::GetTrimCurve(*geom, basis_geom, def))) return r;
    const CurveRef old_basis = basis->geom;
    CurveRef new_basis, trimmed;
    double low = 0.0, high = 0.0;
    if (ZILKMILResult r = FromStatus(occt::ReverseCurve(*old_basis, new_basis))) return r;
    if (ZILKMILResult r = FromStatus(occt::ReversedParameter(*old_basis, def.parm_2, low)))
      return r;
    if (ZILKMILResult r = FromStatus(occt::ReversedParameter(*old_basis, def.parm_1, high)))
      return r;
    if (ZILKMILResult r = FromStatus(occt::MakeTrimCurve(new_basis, low, high, trimmed))) return r;
    const int basis_tag = api::NewCurve(s->store, new_basis);
    *reversed = api::NewCurve(s->store, trimmed, {basis_tag});
    return kResultOk;
  }
  CurveRef made;
  if (ZILKMILResult r = FromStatus(occt::ReverseCurve(*geom, made))) return r;
  if (curve_class == kClassSPCurve) {
    const int surface = SurfaceBase(s->store, *c);
    // The SP-curve's image in its surface's parameters goes with it, reversed alike: found again
    // from the shape alone, it would only be as close as the shape was made to the image.
    PCurveRef image;
    if (c->image)
      if (ZILKMILResult r = FromStatus(occt::ReverseCurveImage(*geom, *c->image, image))) return r;
    *reversed = surface ? NewCurveOfClass(s->store, kClassSPCurve, made, {surface}, image)
                        : NewCurveOfClass(s->store, kClassSPCurve, made, {}, image);
    return kResultOk;
  }
  *reversed = api::NewCurve(s->store, made);
  return kResultOk;
}

ZILKMILResult ZILKMILCurveGetPoints(int curve, ZILKMILDomain interval, int method,
                                    double chord_tolerance, double angle_tolerance,
                                    double max_length, int* n, ZILKMILVector** points,
                                    double** parameters) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // Method 1 (0 asks for it too): samples by chord and angle.
  if (!n || (method != 0 && method != 1) || !(chord_tolerance >= 0.0) ||
      !(angle_tolerance >= 0.0) || !(max_length >= 0.0))
    return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  if (ZILKMILResult r = CheckInterval(*c->geom, interval, s->precision)) return r;
  std::vector<double> t;
  std::vector<record::Point3> p;
  if (ZILKMILResult r =
          FromStatus(occt::SampleCurve(*c->geom, interval.low, interval.high, chord_tolerance,
                                       angle_tolerance, max_length, t, p)))
    return r;
  std::vector<ZILKMILVector> out;
  for (const record::Point3& q : p) out.push_back(ZILKMILVector{q.x, q.y, q.z});
  core::OutputList(out, n, points);
  core::OutputList(t, n, parameters);
  return kResultOk;
}

ZILKMILResult ZILKMILSpinCurveWithOptions(int curve, ZILKMILSingleAxisDef axis,
                                          const ZILKMILCurveSpinOpt* opt, int* surface) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!surface) return kResultBadArgument;
  const ZILKMILCurveSpinOpt defaults{0, 1, 0.0, 0.0};
  const ZILKMILCurveSpinOpt& o = opt ? *opt : defaults;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  CurveRef profile = c->geom;
  // A profile interval spins a trimmed copy of the profile, kept as the surface's profile entity.
  CurveRef trimmed;
  if (o.have_interval) {
    const ZILKMILDomain d{o.low, o.high};
    if (ZILKMILResult r = CheckInterval(*profile, d, s->precision)) return r;
    if (!(o.high > o.low)) return kResultBadArgument;
    if (ZILKMILResult r = FromStatus(occt::MakeTrimCurve(profile, o.low, o.high, trimmed)))
      return r;
    profile = trimmed;
  }
  SurfaceRef made;
  if (ZILKMILResult r = FromStatus(occt::SpinCurve(
          profile, record::Point3{axis.location.x, axis.location.y, axis.location.z},
          record::Point3{axis.axis.x, axis.axis.y, axis.axis.z}, o.make_periodic != 0, made)))
    return r;
  if (ZILKMILResult r = api::CheckNewSurface(made)) return r;
  const int profile_tag = trimmed ? api::NewCurve(s->store, trimmed, {curve}) : curve;
  *surface = api::NewSurface(s->store, made, {profile_tag});
  return kResultOk;
}

ZILKMILResult ZILKMILCurveEmbedOnSurface(int curve, int surface, int* n, int** spcurves) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  const Curve* c = nullptr;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  CurveRef sp;
  PCurveRef image;
  // A model-space curve must lie in the surface within ten times the session precision (or a micron
  // for data made at a coarser precision).
  const double tolerance = std::max(10.0 * s->precision, 1e-6);
  // A parameter-plane curve is read as (u, v) = (x, y): the SP-curve is the surface's image of it.
  const record::Status st =
      c->parameter_plane ? occt::EmbedParameterCurve(*c->geom, *f->geom, tolerance, sp, image)
                         : occt::EmbedCurve(*c->geom, *f->geom, tolerance, sp, image);
  if (st == record::Status::kToleranceNotMet || st == record::Status::kAlgorithmFailed ||
      st == record::Status::kOutOfDomain)
    return kResultEmbedFailed;
  if (ZILKMILResult r = FromStatus(st)) return r;
  const int tag = NewCurveOfClass(s->store, kClassSPCurve, sp, {surface}, image);
  core::OutputList(std::vector<int>{tag}, n, spcurves);
  return kResultOk;
}

ZILKMILResult ZILKMILCurveBringIntoSurfaceBox(int curve, int surface, double tolerance, int* inside,
                                              double* moved) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!inside || !moved || !(tolerance >= 0.0)) return kResultBadArgument;
  const Curve* c = nullptr;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  if (!c->parameter_plane || c->entity_class() != kClassBSplineCurve) return kResultWrongEntityType;
  CurveRef made;
  double distance = 0.0;
  const record::Status st =
      occt::ParameterCurveIntoBox(*c->geom, *f->geom, tolerance, made, distance);
  if (st == record::Status::kToleranceNotMet) return kResultEmbedFailed;
  if (st == record::Status::kUnsupported) return kResultWrongEntityType;
  if (ZILKMILResult r = FromStatus(st)) return r;
  *inside = 0;
  *moved = distance;
  if (!made) return kResultOk;
  *inside = api::NewCurve(s->store, made);
  api::MarkParameterPlane(s->store, *inside);
  return kResultOk;
}

ZILKMILResult ZILKMILSurfaceContinueToSpan(int surface, ZILKMILSpan span, int* continued) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!continued) return kResultBadArgument;
  *continued = 0;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  if (f->entity_class() != kClassBSplineSurface) return kResultWrongEntityType;
  SurfaceRef made;
  if (ZILKMILResult r = FromStatus(occt::ContinueSurfaceToBox(*f->geom, span.u_low, span.u_high,
                                                              span.v_low, span.v_high, made)))
    return r;
  if (ZILKMILResult r = api::CheckNewSurface(made)) return r;
  *continued = api::NewSurface(s->store, made);
  return kResultOk;
}

ZILKMILResult ZILKMILPCurveCreate(const ZILKMILPCurveDef* def, int* pcurve) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def || !pcurve) return kResultBadArgument;
  // The 2D curve: a B-spline curve lying in z = 0, or a free 2D curve of the older form.
  PCurveRef shape;
  if (const Curve* planar = s->store.Get<Curve>(def->curve_2d)) {
    if (planar->entity_class() != kClassBSplineCurve) return kResultWrongEntityType;
    if (!planar->geom) return kResultFailure;
    const record::Status st =
        occt::PCurveOfPlanarCurve(*planar->geom, std::max(s->precision, 1e-9), shape);
    if (st == record::Status::kUnsupported) return kResultWrongEntityType;
    if (ZILKMILResult r = FromStatus(st)) return r;
  } else {
    const PCurve* c = s->store.Get<PCurve>(def->curve_2d);
    if (!c) return s->store.IsLive(def->curve_2d) ? kResultWrongEntityType : kResultNotAnEntity;
    if (!c->geom) return kResultFailure;
    shape = c->geom;
  }
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, def->surface, &f)) return r;
  const PCurveRef geom = shape;
  if (ZILKMILResult r =
          FromStatus(occt::CheckPCurveOnSurface(*geom, *f->geom, std::max(s->precision, 1e-9))))
    return r == kResultIntervalOutsideCurve ? kResultFailure : r;
  if (s->continuity_check) {
    std::vector<double> breaks;
    if (ZILKMILResult r = FromStatus(
            occt::PCurveTangentBreaks(*geom, std::max(s->angle_precision, 1e-9), breaks)))
      return r;
    if (!breaks.empty()) return kResultNotG1Continuous;
  }
  PCurve* made = s->store.Create<PCurve>();
  made->geom = geom;
  made->surface = def->surface;
  const int tag = made->tag();
  topology::AddGeometryDependency(s->store, tag, def->curve_2d);
  topology::AddGeometryDependency(s->store, tag, def->surface);
  *pcurve = tag;
  return kResultOk;
}

ZILKMILResult ZILKMILPCurveGetData(int pcurve, ZILKMILPCurveDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  if (const Curve* c = s->store.Get<Curve>(pcurve); c && c->entity_class() == kClassSPCurve) {
    const int surface = SurfaceBase(s->store, *c);
    if (surface == 0) return kResultFailure;
    int basis = 0;
    if (ZILKMILResult r = SPCurvePlanarBasis(s->store, pcurve, surface, s->precision, &basis))
      return r;
    def->curve_2d = basis;
    def->surface = surface;
    return kResultOk;
  }
  const PCurve* p = s->store.Get<PCurve>(pcurve);
  if (!p) return s->store.IsLive(pcurve) ? kResultWrongEntityType : kResultNotAnEntity;
  int basis = 0;
  if (ZILKMILResult r = PlanarBasis(s->store, pcurve, s->precision, &basis)) return r;
  def->curve_2d = basis;
  def->surface = p->surface;
  return kResultOk;
}
