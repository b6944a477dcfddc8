// Control nets and point matrices.
#include "gk/zilkpolygon.h"

ZILKPolygonNetWeight3D::ZILKPolygonNetWeight3D(int uSize, int vSize) : rows_(uSize) {
  for (int u = 0; u < rows_.size(); ++u) rows_[u].resize(vSize);
}

ZILKMatrixOfZILKPoint3D::ZILKMatrixOfZILKPoint3D(int uSize, int vSize)
    : u_(uSize > 0 && vSize > 0 ? uSize : 0), v_(uSize > 0 && vSize > 0 ? vSize : 0),
      items_(u_ * v_) {}

ZILKPoint3D& ZILKMatrixOfZILKPoint3D::operator()(int i, int j) {
  if (i < 0 || i >= u_ || j < 0 || j >= v_) return items_[-1];  // reports the bad index
  return items_[i + j * u_];
}

const ZILKPoint3D& ZILKMatrixOfZILKPoint3D::operator()(int i, int j) const {
  if (i < 0 || i >= u_ || j < 0 || j >= v_) return items_[-1];
  return items_[i + j * u_];
}
