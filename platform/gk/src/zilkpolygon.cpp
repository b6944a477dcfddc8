// Control nets and point matrices.
#include "gk/zilkpolygon.h"

// Provides two grids of points: a net with one row per u index, and a matrix in a single flat
// array. A matrix with either size not positive becomes 0 by 0.
ZILKPolygonNetWeight3D::ZILKPolygonNetWeight3D(int uSize, int vSize) : rows_(uSize) {
  for (int u = 0; u < rows_.size(); ++u) rows_[u].resize(vSize);
}

ZILKMatrixOfZILKPoint3D::ZILKMatrixOfZILKPoint3D(int uSize, int vSize)
    : u_(uSize > 0 && vSize > 0 ? uSize : 0),
      v_(uSize > 0 && vSize > 0 ? vSize : 0),
      items_(u_ * v_) {}

namespace {
ZILKPoint3D& Scratch() {
  static ZILKPoint3D scratch;
  // Wipes what was written through an earlier bad index.
  scratch = ZILKPoint3D();
  return scratch;
}
}  // namespace

ZILKPoint3D& ZILKMatrixOfZILKPoint3D::operator()(int i, int j) {
  if (i < 0 || i >= u_ || j < 0 || j >= v_) {
    Gk_ErrMgr::doAssert("matrix index out of range", __FILE__, __LINE__);
    return Scratch();
  }
  // The first index runs fastest: with u_ = 3, element (1, 2) is item 7.
  return items_[i + j * u_];
}

const ZILKPoint3D& ZILKMatrixOfZILKPoint3D::operator()(int i, int j) const {
  if (i < 0 || i >= u_ || j < 0 || j >= v_) {
    Gk_ErrMgr::doAssert("matrix index out of range", __FILE__, __LINE__);
    return Scratch();
  }
  return items_[i + j * u_];
}
