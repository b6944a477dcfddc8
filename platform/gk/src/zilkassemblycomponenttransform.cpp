// Assembly component placements and their morphs.
#include "gk/zilkassemblycomponenttransform.h"

#include <cmath>

// Holds a component placement as twelve numbers and a separate scale. The first nine are the
// linear part column by column, the last three the translation. The constructor from a morph and
// ToMorph use the same layout in opposite directions, so a change to one needs the same change in
// the other. Get copies the twelve numbers alone; the scale comes from GetScale.
ZILKAssemblyComponentTransform::ZILKAssemblyComponentTransform()
    : values_{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0} {}

ZILKAssemblyComponentTransform::ZILKAssemblyComponentTransform(const double values[12],
                                                               double scale)
    : scale_(scale) {
  for (int i = 0; i < 12; ++i) values_[i] = values[i];
}

ZILKAssemblyComponentTransform::ZILKAssemblyComponentTransform(const ZILKMorph3D& morph)
    : scale_(morph.scaleFactor()) {
  // Row 2 of column 1 goes to values_[1 * 3 + 2], which is values_[5].
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row)
      values_[column * 3 + row] = morph.affine().GetElement(row, column);
  for (int k = 0; k < 3; ++k) values_[9 + k] = morph.translation()[k];
}

ZILPResult ZILKAssemblyComponentTransform::Get(double* buffer) const {
  // A buffer that is not null must have room for twelve doubles.
  if (!buffer) return zilk_result::kNullArgument;
  for (int i = 0; i < 12; ++i) buffer[i] = values_[i];
  return zilk_result::kSuccess;
}

ZILPResult ZILKAssemblyComponentTransform::GetScale(double& scale) const {
  scale = scale_;
  return zilk_result::kSuccess;
}

bool ZILKAssemblyComponentTransform::IsIdentityTransform(double tol) const {
  return ToMorph().isIdentity(tol) && std::fabs(scale_ - 1.0) <= tol;
}

ZILKMorph3D ZILKAssemblyComponentTransform::ToMorph() const {
  ZILKMorph3D morph;
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row)
      morph.affine().SetElement(row, column, values_[column * 3 + row]);
  for (int k = 0; k < 3; ++k) morph.translation()[k] = values_[9 + k];
  morph.setScale(scale_);
  return morph;
}
