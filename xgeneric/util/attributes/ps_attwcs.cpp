// "ATTRIB_XGENERIC_WCS": one vector field per assembly or body.
#include "util/attributes/ps_attwcs.h"

#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
// Writes a transform as one field of four vectors. Set obtains the attribute first, fills a local
// array from the transform and hands it over in a single write, whose result decides whether the
// new attribute stays.
constexpr ZILKMILAttbFieldTypeEnm kWcsFields[] = {zilkmil::kFieldVectors};
constexpr ZILKMILAttribDefnDef kWcsRecord =
    ps_attrib_record::Make("ATTRIB_XGENERIC_WCS", ps_attrib_record::kAssemblyAndBody, kWcsFields);
constexpr int kWcsField = 0;
constexpr int kVectors = 4;  // origin, then the three axes
}  // namespace

Ps_AttWcs::Ps_AttWcs() : Ps_AttribSingleton(kWcsRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttWcs::Set(int entity, const ZILKMorph3D& transform) const {
  Ps_AttribWrite write(entity, def_);
  if (!write.HasAttrib()) return false;
  const double scale = transform.scaleFactor();
  const ZILKPoint3D& t = transform.translation();
  const ZILKAffine3D& linear = transform.affine();
  ZILKMILVector vectors[kVectors];
  // The scale goes into the origin only: translation (1, 2, 3) with scale factor 2 gives (2, 4,
  // 6).
  vectors[0] = ZILKMILVector{t.x() * scale, t.y() * scale, t.z() * scale};
  for (int column = 0; column < 3; ++column) {
    // The column index is fixed while the row runs, so column 0 becomes vectors[1] and column 2
    // becomes vectors[3]; swapping the arguments would store the transposed matrix.
    vectors[column + 1] = ZILKMILVector{linear.GetElement(0, column), linear.GetElement(1, column),
                                        linear.GetElement(2, column)};
  }
  return write.Vectors(kWcsField, kVectors, vectors);
}
