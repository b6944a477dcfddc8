// The conversions of the axis system and of transformations between the toolkit and the kernel.
#include <cmath>
#include <vector>

#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "util/ps_coordinate_sys.h"
#include "util/ps_morph.h"

// Converts axis systems and transformations between the toolkit's classes and the kernel's
// records. Ps_Coordinate_Sys keeps a location and two directions, which the constructor from
// points and Morph bring to unit length; the constructor from a record takes the axis as it comes.
// Ps_Morph splits a 4x4 kernel matrix into a 3x3 part, a translation and a scale, and its
// conversion operator puts them together again.
Ps_Coordinate_Sys::Ps_Coordinate_Sys(const ZILKPoint3D& location, const ZILKPoint3D& axis,
                                     const ZILKPoint3D& reference)
    : location_(location), axis_(axis), reference_(reference) {
  axis_.Normalize();
  reference_.Normalize();
}

Ps_Coordinate_Sys::Ps_Coordinate_Sys(const ZILKMILDualAxisDef& def)
    : location_(def.location), axis_(def.axis), reference_(def.ref_direction) {
  // Takes the part along the axis out of the reference, which relies on a unit axis: axis (0,0,1)
  // and reference (1,0,0.001) give (1,0,0).
  reference_ = Ps_Pt3(reference_ - axis_ * (reference_ * axis_));
}

Ps_Coordinate_Sys::operator ZILKMILDualAxisDef() const {
  ZILKMILDualAxisDef def;
  def.location = static_cast<ZILKMILVector>(location_);
  def.axis = static_cast<ZILKMILVector>(axis_);
  def.ref_direction = static_cast<ZILKMILVector>(reference_);
  return def;
}

void Ps_Coordinate_Sys::Morph(const ZILKMorph3D& morph) {
  location_.Transform(morph, false);
  axis_.Transform(morph, true);
  // A scaling morph changes the length of a direction, so each one is normalised again.
  axis_.Normalize();
  reference_.Transform(morph, true);
  reference_.Normalize();
}

Ps_Morph::Ps_Morph(const ZILKMILMorphDef& def) : ZILKMorph3D() {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) affine_.SetElement(i, j, def.matrix[i][j]);
    translation_[i] = def.matrix[i][3];
  }
  // The kernel's corner element is the reciprocal of the scale: 0.5 there gives a scale of 2.
  scale_ = 1.0 / def.matrix[3][3];
  const ZILKPoint3D perspective(def.matrix[3][0], def.matrix[3][1], def.matrix[3][2]);
  // The fields filled above have no place for a perspective row. The negated comparison also
  // catches a NaN length.
  if (!(perspective.Length() < Gk_Def::FuzzPos)) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  }
}

Ps_Morph::Ps_Morph(ZILKAssemblyComponentTransform transform) : ZILKMorph3D() {
  std::vector<double> buffer(12, 0.0);
  if (transform.Get(buffer.data()).IsSuccess()) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        // The buffer holds the matrix column by column: row 0, column 2 is read from buffer[6].
        // The translation follows in 9 to 11.
        affine_.SetElement(row, column, buffer[column * 3 + row]);
      }
    }
    for (int k = 0; k < 3; ++k) translation_[k] = buffer[9 + k];
  }
  (void)transform.GetScale(scale_);  // always answers the transform's scale
}

Ps_Morph::operator ZILKMILMorphDef() const {
  ZILKMILMorphDef def;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) def.matrix[i][j] = affine_.GetElement(i, j);
    def.matrix[i][3] = translation_[i];
    def.matrix[3][i] = 0.0;
  }
  // Inverse of the reading constructor: a scale of 2 is written as 0.5.
  def.matrix[3][3] = 1.0 / scale_;
  return def;
}
