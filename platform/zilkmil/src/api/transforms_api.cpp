// ZILKMIL transform entities: creation and their data.
#include <algorithm>

#include "api/api_support.h"
#include "assembly/transform_math.h"
#include "store/geometry_records.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;
using namespace zilkmil::store;

ZILKMILResult ZILKMILCreateTransform(const ZILKMILMorphDef* def, int* transform) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def || !transform) return kResultBadArgument;
  // The matrix is checked before Create, so a refused one leaves no new entity in the store and
  // *transform unwritten.
  if (!assembly::IsUsableTransform(def->matrix)) return kResultBadTransform;
  Transform* t = s->store.Create<Transform>();
  // Copies 16 consecutive values starting at matrix[0][0], so both matrix arrays must keep the
  // same element order; ZILKMILTransformGetData copies them back the same way.
  std::copy(&def->matrix[0][0], &def->matrix[0][0] + 16, &t->matrix[0][0]);
  *transform = t->tag();
  return kResultOk;
}

ZILKMILResult ZILKMILTransformGetData(int transform, ZILKMILMorphDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Transform* t = s->store.Get<Transform>(transform);
  // A null from the typed Get does not say why, so the untyped Find separates a tag held by
  // another kind of entity from one that names nothing.
  if (!t) return s->store.Find(transform) ? kResultWrongEntityType : kResultNotAnEntity;
  std::copy(&t->matrix[0][0], &t->matrix[0][0] + 16, &def->matrix[0][0]);
  return kResultOk;
}
