// Base records made on first demand for surfaces that carry their base in their shape only.
#include "api/geometry_bases.h"

#include "api/api_support.h"
#include "occt/conversion.h"
#include "store/geometry_records.h"
#include "topology/body_ops.h"

namespace zilkmil::api {
namespace {

// Shared by curve and surface bases: `Record` is the store type to create and `classOf` derives
// its entity class from the shape.
template <class Record, class Ref, class ClassOf>
int RecordBase(int surface, const Ref& shape, ClassOf classOf) {
  core::Session* s = core::CurrentSession();
  if (!s || !shape) return 0;
  const store::Surface* f = s->store.Get<store::Surface>(surface);
  if (!f) return 0;
  // A base already recorded wins over `shape`, which is then ignored.
  if (!f->bases.empty()) return f->bases.front();
  const int partition = f->partition();
  Record* made = s->store.CreateIn<Record>(partition, classOf(*shape));
  // The new record takes the reference passed in, not a rebuilt shape.
  made->geom = shape;
  const int tag = made->tag();
  // This ties the new record to the surface as its base; without it, the next call would create
  // another record with a different tag.
  topology::AddGeometryDependency(s->store, surface, tag);
  return tag;
}

}  // namespace

int RecordCurveBase(int surface, const CurveRef& profile) {
  return RecordBase<store::Curve>(surface, profile,
                                  [](const auto& c) { return occt::CurveClass(c); });
}

int RecordSurfaceBase(int surface, const SurfaceRef& base) {
  return RecordBase<store::Surface>(surface, base,
                                    [](const auto& c) { return occt::SurfaceClass(c); });
}

}  // namespace zilkmil::api
