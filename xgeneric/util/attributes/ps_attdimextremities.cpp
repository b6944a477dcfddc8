// ZILKGenericAttribDimensionExtremities: the two end points of a dimension line, in one field.
#include <vector>

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribwrite.h"
#include "xgeneric/ps_attpmi.h"

namespace {
constexpr int kEndsField = 0;
}  // namespace

bool ZILKGenericAttribDimensionExtremities::SetDimensionLineExtremities(
    int entity, const ZILKMILVector& first, const ZILKMILVector& second) const {
  const ZILKMILVector ends[] = {first, second};
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  return write.Vectors(kEndsField, 2, ends);
}

// A field holding fewer than two points has no line to give: false, and the outputs are kept.
bool ZILKGenericAttribDimensionExtremities::GetDimensionLineExtremities(
    int entity, ZILKMILVector& first, ZILKMILVector& second) const {
  std::vector<ZILKMILVector> ends;
  if (!Ps_AttribRead::Vectors(entity, def_, kEndsField, ends) || ends.size() < 2) return false;
  first = ends[0];
  second = ends[1];
  return true;
}
