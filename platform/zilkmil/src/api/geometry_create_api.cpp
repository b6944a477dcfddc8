// ZILKMIL geometry creation and definitions: every record goes through the numerical adapter,
// which refuses what it cannot hold, then through the session's shape checks; the new entity is
// an ordinary store entity (tag, partition, journal).
#include <cmath>
#include <vector>

#include "api/geometry_support.h"
#include "occt/geom_records.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;
using zilkmil::api::Lookup;

namespace {

// Makes a curve with `make` (an adapter call filling a CurveRef), checks it and stores it.
template <class Make>
ZILKMILResult CreateCurve(int* out, Make&& make, std::initializer_list<int> bases = {}) {
  ZILKMIL_SESSION(s);
  if (!out) return kResultBadArgument;
  CurveRef made;
  if (ZILKMILResult r = FromStatus(make(made))) return r;
  if (ZILKMILResult r = api::CheckNewCurve(made)) return r;
  *out = api::NewCurve(s->store, made, bases);
  return kResultOk;
}

template <class Make>
ZILKMILResult CreateSurface(int* out, Make&& make, std::initializer_list<int> bases = {}) {
  ZILKMIL_SESSION(s);
  if (!out) return kResultBadArgument;
  SurfaceRef made;
  if (ZILKMILResult r = FromStatus(make(made))) return r;
  if (ZILKMILResult r = api::CheckNewSurface(made)) return r;
  *out = api::NewSurface(s->store, made, bases);
  return kResultOk;
}

// Reads a definition back through an adapter getter.
template <class Def, class Get>
ZILKMILResult GetCurveDef(int curve, Def* def, Get&& get) {
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  Def out;
  if (ZILKMILResult r = FromStatus(get(*c->geom, out))) return r;
  *def = out;
  return kResultOk;
}

template <class Def, class Get>
ZILKMILResult GetSurfaceDef(int surface, Def* def, Get&& get) {
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Surface* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &c)) return r;
  Def out;
  if (ZILKMILResult r = FromStatus(get(*c->geom, out))) return r;
  *def = out;
  return kResultOk;
}

// The geometry a dependent one is built on, by its place in the dependent's bases (the order
// the creating call recorded them in: the one base of a trimmed curve, offset, swept or spun
// surface; supports then spine of a blend). 0 when there is none.
int BaseTag(const std::vector<int>& bases, size_t index) {
  return index < bases.size() ? bases[index] : 0;
}

void OutputCurveData(occt::BSplineCurveData& data, ZILKMILBSplCrvDef* def) {
  *def = data.def;
  def->vertex = core::AllocateCopy(data.vertex);
  def->knot = core::AllocateCopy(data.knot);
  def->knot_mult = core::AllocateCopy(data.knot_mult);
}

}  // namespace

// ---- Points -------------------------------------------------------------------------------------

ZILKMILResult ZILKMILCreatePoint(const ZILKMILPointDef* def, int* point) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def || !point) return kResultBadArgument;
  const ZILKMILVector& p = def->position;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return kResultBadArgument;
  Point* made = s->store.Create<Point>();
  made->position[0] = p.x;
  made->position[1] = p.y;
  made->position[2] = p.z;
  *point = made->tag();
  return kResultOk;
}

ZILKMILResult ZILKMILGetPoint(int point, ZILKMILPointDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Point* p = nullptr;
  if (ZILKMILResult r = Lookup(s->store, point, &p)) return r;
  def->position = ZILKMILVector{p->position[0], p->position[1], p->position[2]};
  return kResultOk;
}

// ---- Curves -------------------------------------------------------------------------------------

ZILKMILResult ZILKMILCreateLine(const ZILKMILLineDef* def, int* curve) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateCurve(curve, [&](CurveRef& c) { return occt::MakeLine(*def, c); });
}

ZILKMILResult ZILKMILCreateCircle(const ZILKMILCircleDef* def, int* curve) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateCurve(curve, [&](CurveRef& c) { return occt::MakeCircle(*def, c); });
}

ZILKMILResult ZILKMILCreateEllipse(const ZILKMILEllipseDef* def, int* curve) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateCurve(curve, [&](CurveRef& c) { return occt::MakeEllipse(*def, c); });
}

ZILKMILResult ZILKMILCreateBSplineCurve(const ZILKMILBSplCrvDef* def, int* curve) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateCurve(curve, [&](CurveRef& c) { return occt::MakeBSplineCurve(*def, c); });
}

ZILKMILResult ZILKMILCreateBSplineCurve_2(int dim, int order, int n, const double* vertices,
                                          const double* knots, ZILKMILLogical periodic,
                                          int* curve) {
  ZILKMIL_ENTRY();
  if (!vertices || !knots) return kResultBadArgument;
  return CreateCurve(curve, [&](CurveRef& c) {
    return occt::MakeBSplineCurveFromKnotVector(dim, order, n, vertices, knots, periodic != 0, c);
  });
}

ZILKMILResult ZILKMILCreateTrimCurve(int basis, double low, double high, int* curve) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  const Curve* b = nullptr;
  if (ZILKMILResult r = Lookup(s->store, basis, &b)) return r;
  if (low > high) return kResultIntervalReversed;
  const CurveRef base = b->geom;
  return CreateCurve(curve, [&](CurveRef& c) { return occt::MakeTrimCurve(base, low, high, c); },
                     {basis});
}

ZILKMILResult ZILKMILGetLine(int curve, ZILKMILLineDef* def) {
  ZILKMIL_ENTRY();
  return GetCurveDef(
      curve, def, [](const occt::CurveGeom& g, ZILKMILLineDef& d) { return occt::GetLine(g, d); });
}

ZILKMILResult ZILKMILGetCircle(int curve, ZILKMILCircleDef* def) {
  ZILKMIL_ENTRY();
  return GetCurveDef(curve, def, [](const occt::CurveGeom& g, ZILKMILCircleDef& d) {
    return occt::GetCircle(g, d);
  });
}

ZILKMILResult ZILKMILGetEllipse(int curve, ZILKMILEllipseDef* def) {
  ZILKMIL_ENTRY();
  return GetCurveDef(curve, def, [](const occt::CurveGeom& g, ZILKMILEllipseDef& d) {
    return occt::GetEllipse(g, d);
  });
}

ZILKMILResult ZILKMILGetBSplineCurve(int curve, ZILKMILBSplCrvDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  occt::BSplineCurveData data;
  if (ZILKMILResult r = FromStatus(occt::GetBSplineCurve(*c->geom, data))) return r;
  OutputCurveData(data, def);
  return kResultOk;
}

ZILKMILResult ZILKMILGetTrimCurveData(int curve, ZILKMILTrimCurveDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Curve* c = nullptr;
  if (ZILKMILResult r = Lookup(s->store, curve, &c)) return r;
  CurveRef basis;
  ZILKMILTrimCurveDef out;
  if (ZILKMILResult r = FromStatus(occt::GetTrimCurve(*c->geom, basis, out))) return r;
  out.basis_curve = BaseTag(c->bases, 0);
  *def = out;
  return kResultOk;
}

// ---- Surfaces -----------------------------------------------------------------------------------

ZILKMILResult ZILKMILCreatePlane(const ZILKMILPlaneDef* def, int* surface) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakePlane(*def, g); });
}

ZILKMILResult ZILKMILCreateSphere(const ZILKMILSphereDef* def, int* surface) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakeSphere(*def, g); });
}

ZILKMILResult ZILKMILCreateCylinder(const ZILKMILCylinderDef* def, int* surface) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakeCylinder(*def, g); });
}

ZILKMILResult ZILKMILCreateCone(const ZILKMILConeDef* def, int* surface) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakeCone(*def, g); });
}

ZILKMILResult ZILKMILCreateTorus(const ZILKMILTorusDef* def, int* surface) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakeTorus(*def, g); });
}

ZILKMILResult ZILKMILCreateSweptSurface(const ZILKMILSweptSurfaceDef* def, int* surface) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Curve* profile = nullptr;
  if (ZILKMILResult r = Lookup(s->store, def->profile, &profile)) return r;
  const CurveRef p = profile->geom;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakeSwept(*def, p, g); },
                       {def->profile});
}

ZILKMILResult ZILKMILCreateSpunSurface(const ZILKMILSpunSurfaceDef* def, int* surface) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Curve* profile = nullptr;
  if (ZILKMILResult r = Lookup(s->store, def->profile, &profile)) return r;
  const CurveRef p = profile->geom;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakeSpun(*def, p, g); },
                       {def->profile});
}

ZILKMILResult ZILKMILCreateOffsetSurface(const ZILKMILOffsetSurfaceDef* def, int* surface) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Surface* base = nullptr;
  if (ZILKMILResult r = Lookup(s->store, def->base_surface, &base)) return r;
  const SurfaceRef b = base->geom;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakeOffset(*def, b, g); },
                       {def->base_surface});
}

ZILKMILResult ZILKMILCreateBSplSurface(const ZILKMILBSplSrfDef* def, int* surface) {
  ZILKMIL_ENTRY();
  if (!def) return kResultBadArgument;
  return CreateSurface(surface, [&](SurfaceRef& g) { return occt::MakeBSplineSurface(*def, g); });
}

ZILKMILResult ZILKMILCreateBSplSurface_2(int dim, int u_order, int v_order, int nu, int nv,
                                         const double* vertices, const double* u_knots,
                                         const double* v_knots, ZILKMILLogical u_periodic,
                                         ZILKMILLogical v_periodic, int* surface) {
  ZILKMIL_ENTRY();
  if (!vertices || !u_knots || !v_knots) return kResultBadArgument;
  return CreateSurface(surface, [&](SurfaceRef& g) {
    return occt::MakeBSplineSurfaceFromKnotVectors(dim, u_order, v_order, nu, nv, vertices, u_knots,
                                                   v_knots, u_periodic != 0, v_periodic != 0, g);
  });
}

ZILKMILResult ZILKMILGetPlane(int surface, ZILKMILPlaneDef* def) {
  ZILKMIL_ENTRY();
  return GetSurfaceDef(surface, def, [](const occt::SurfaceGeom& g, ZILKMILPlaneDef& d) {
    return occt::GetPlane(g, d);
  });
}

ZILKMILResult ZILKMILGetSphere(int surface, ZILKMILSphereDef* def) {
  ZILKMIL_ENTRY();
  return GetSurfaceDef(surface, def, [](const occt::SurfaceGeom& g, ZILKMILSphereDef& d) {
    return occt::GetSphere(g, d);
  });
}

ZILKMILResult ZILKMILGetCylinder(int surface, ZILKMILCylinderDef* def) {
  ZILKMIL_ENTRY();
  return GetSurfaceDef(surface, def, [](const occt::SurfaceGeom& g, ZILKMILCylinderDef& d) {
    return occt::GetCylinder(g, d);
  });
}

ZILKMILResult ZILKMILGetCone(int surface, ZILKMILConeDef* def) {
  ZILKMIL_ENTRY();
  return GetSurfaceDef(surface, def, [](const occt::SurfaceGeom& g, ZILKMILConeDef& d) {
    return occt::GetCone(g, d);
  });
}

ZILKMILResult ZILKMILGetTorus(int surface, ZILKMILTorusDef* def) {
  ZILKMIL_ENTRY();
  return GetSurfaceDef(surface, def, [](const occt::SurfaceGeom& g, ZILKMILTorusDef& d) {
    return occt::GetTorus(g, d);
  });
}

ZILKMILResult ZILKMILGetBSplineSurface(int surface, ZILKMILBSplSrfDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  occt::BSplineSurfaceData data;
  if (ZILKMILResult r = FromStatus(occt::GetBSplineSurface(*f->geom, data))) return r;
  *def = data.def;
  def->vertex = core::AllocateCopy(data.vertex);
  def->u_knot = core::AllocateCopy(data.u_knot);
  def->v_knot = core::AllocateCopy(data.v_knot);
  def->u_knot_mult = core::AllocateCopy(data.u_knot_mult);
  def->v_knot_mult = core::AllocateCopy(data.v_knot_mult);
  return kResultOk;
}

ZILKMILResult ZILKMILGetOffsetSurface(int surface, ZILKMILOffsetSurfaceDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  SurfaceRef base;
  ZILKMILOffsetSurfaceDef out;
  if (ZILKMILResult r = FromStatus(occt::GetOffset(*f->geom, base, out))) return r;
  out.base_surface = BaseTag(f->bases, 0);
  *def = out;
  return kResultOk;
}

ZILKMILResult ZILKMILGetSweptSurface(int surface, ZILKMILSweptSurfaceDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  CurveRef profile;
  ZILKMILSweptSurfaceDef out;
  if (ZILKMILResult r = FromStatus(occt::GetSwept(*f->geom, profile, out))) return r;
  out.profile = BaseTag(f->bases, 0);
  *def = out;
  return kResultOk;
}

ZILKMILResult ZILKMILGetSpunSurface(int surface, ZILKMILSpunSurfaceDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  CurveRef profile;
  ZILKMILSpunSurfaceDef out;
  if (ZILKMILResult r = FromStatus(occt::GetSpun(*f->geom, profile, out))) return r;
  out.profile = BaseTag(f->bases, 0);
  *def = out;
  return kResultOk;
}

ZILKMILResult ZILKMILGetBlendSurface(int surface, ZILKMILBlendSurfDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Surface* f = nullptr;
  if (ZILKMILResult r = Lookup(s->store, surface, &f)) return r;
  SurfaceRef support_1, support_2;
  CurveRef spine;
  ZILKMILBlendSurfDef out;
  if (ZILKMILResult r = FromStatus(occt::GetBlend(*f->geom, support_1, support_2, spine, out)))
    return r;
  out.support_1 = BaseTag(f->bases, 0);
  out.support_2 = BaseTag(f->bases, 1);
  out.spine = BaseTag(f->bases, 2);
  *def = out;
  return kResultOk;
}
