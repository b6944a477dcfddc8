// Geometry records and tolerances of written entities.
#include "bridge/geometry_writes.h"

#include "occt/conversion.h"
#include "store/geometry_records.h"
#include "topology/body_ops.h"

namespace zilkmil::bridge {

using namespace store;

// Settles which tolerance and which geometry record a written entity ends up with. A geometry
// function returns the old tag on a match and otherwise creates a record, leaving the old one
// unaltered, so callers can detect a change by comparing tags and must update users themselves.
// Tolerances get a relative slack of 1e-9: a request of 0.01 accepts results up to 0.01000000001.
double ToleranceToRecord(double old_recorded, double result) {
  if (result <= occt::RequestedTolerance(old_recorded) * (1.0 + 1e-9)) return old_recorded;
  return result;
}

int CurveRecordFor(Store& store, int partition, int old, const CurveRef& ref) {
  if (!ref) return 0;
  if (const Curve* c = store.Get<Curve>(old); c && occt::SameCurve(c->geom, ref)) return old;
  Curve* c = store.CreateIn<Curve>(partition, occt::CurveClass(*ref));
  c->geom = ref;
  return c->tag();
}

int SurfaceRecordFor(Store& store, int partition, int old, const SurfaceRef& ref) {
  if (!ref) return 0;
  if (const Surface* sf = store.Get<Surface>(old); sf && occt::SameSurface(sf->geom, ref))
    return old;
  Surface* sf = store.CreateIn<Surface>(partition, occt::SurfaceClass(*ref));
  sf->geom = ref;
  return sf->tag();
}

// The surface is part of the match: identical geometry on another surface still gets a new record,
// tied to that surface by a dependency.
int PCurveRecordFor(Store& store, int partition, int old, const PCurveRef& ref, int surface) {
  if (!ref) return 0;
  if (const PCurve* pc = store.Get<PCurve>(old);
      pc && pc->surface == surface && occt::SamePCurve(pc->geom, ref))
    return old;
  PCurve* pc = store.CreateIn<PCurve>(partition);
  pc->geom = ref;
  pc->surface = surface;
  const int tag = pc->tag();
  if (surface) topology::AddGeometryDependency(store, tag, surface);
  return tag;
}

// Coordinates are compared exactly, so the smallest move makes a new point.
int PointRecordFor(Store& store, int partition, int old, const record::Point3& p) {
  if (const Point* pt = store.Get<Point>(old);
      pt && pt->position[0] == p.x && pt->position[1] == p.y && pt->position[2] == p.z)
    return old;
  Point* pt = store.CreateIn<Point>(partition);
  pt->position[0] = p.x;
  pt->position[1] = p.y;
  pt->position[2] = p.z;
  return pt->tag();
}

}  // namespace zilkmil::bridge
