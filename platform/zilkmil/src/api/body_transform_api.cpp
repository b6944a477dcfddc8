// ZILKMIL body transforms: the body moves in place, every entity keeping its tag and attributes.
#include <cmath>

#include "api/affine_support.h"
#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/geometry_records.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;
using zilkmil::api::ToAffine;

// `tolerance` is the accuracy the caller accepts for the moved geometry; the engine's maps are
// exact (analytic forms move as such, B-spline poles move with the map), so it is only
// checked for sense.
ZILKMILResult ZILKMILBodyTransform(int body, int transform, double tolerance) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!(tolerance >= 0.0) || !std::isfinite(tolerance)) return kResultBadArgument;
  const store::Transform* t = s->store.Get<store::Transform>(transform);
  if (!t) return s->store.Find(transform) ? kResultWrongEntityType : kResultNotAnEntity;
  occt::Transform3 map;
  if (!ToAffine(t->matrix, map)) return kResultBadTransform;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, data)) return r;
    record::BodyResult result;
    if (record::Status st = occt::AffineTransformBody(data, map, result); st != record::Status::kOk)
      return record::ToResult(st);
    return bridge::WriteBody(s->store, result, {body}, nullptr);
  });
}
