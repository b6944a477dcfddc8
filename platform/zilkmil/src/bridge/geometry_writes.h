// The geometry records and tolerances a write-back gives an entity: the record it had while the
// geometry is still the same, else a new one in the partition; the tolerance it had while the
// engine's fits within what it asked for.
#pragma once

#include "record/body_data.h"
#include "store/store.h"

namespace zilkmil::bridge {

// The tolerance to record: the old one while the result fits within what it asked for, else the
// result's (0 when it is no more than the session precision).
double ToleranceToRecord(double old_recorded, double result);

// Each answers `old` when it holds the same geometry (a pcurve: on the same surface), else the
// tag of a new record in `partition`; 0 for no geometry.
int CurveRecordFor(store::Store& store, int partition, int old, const CurveRef& ref);
int SurfaceRecordFor(store::Store& store, int partition, int old, const SurfaceRef& ref);
int PCurveRecordFor(store::Store& store, int partition, int old, const PCurveRef& ref, int surface);
int PointRecordFor(store::Store& store, int partition, int old, const record::Point3& p);

}  // namespace zilkmil::bridge
