// ZILKMIL body transforms: the body moves in place, every entity keeping its tag and attributes.
#include <cmath>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/geometry_records.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;

namespace {

// The store's 4x4 matrix as the adapter's affine map: no perspective terms, the reciprocal
// scale in the last term divided out.
bool ToAffine(const double (&m)[4][4], occt::Transform3& out) {
  if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][2] != 0.0) return false;
  if (!(m[3][3] > 0.0) || !std::isfinite(m[3][3])) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      out.matrix[r][c] = m[r][c] / m[3][3];
      if (!std::isfinite(out.matrix[r][c])) return false;
    }
  return true;
}

}  // namespace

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
