// Fills a derivative matrix entry by entry from a function of (i, j).
#pragma once

#include "gk/zilkpolygon.h"

namespace gk_detail {

template <class F>
void Fill(ZILKMatrixOfZILKPoint3D* ders, F f) {
  if (ders == nullptr) return;
  for (int i = 0; i < ders->uSize(); ++i)
    for (int j = 0; j < ders->vSize(); ++j) (*ders)(i, j) = f(i, j);
}

inline ZILKPoint3D Unit(const ZILKPoint3D& v) {
  const double l = v.Length();
  return l > 0.0 ? v * (1.0 / l) : ZILKPoint3D();
}

}  // namespace gk_detail
