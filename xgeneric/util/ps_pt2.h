// Ps_Pt2: a toolkit 2D point that converts from and to the kernel's parameter-point record.
#pragma once

#include "gk/zilkpoint2d.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Pt2 : public ZILKPoint2D {
 public:
  Ps_Pt2(const ZILKPoint2D& p) : ZILKPoint2D(p) {}  // NOLINT: a toolkit point is one
  Ps_Pt2(const Ps_Pt2& p) : ZILKPoint2D(p) {}
  Ps_Pt2(double u, double v) : ZILKPoint2D(u, v) {}
  explicit Ps_Pt2(const ZILKMILUVPoint& uv) : ZILKPoint2D(uv.u, uv.v) {}
  // The z of the kernel vector is dropped.
  explicit Ps_Pt2(const ZILKMILVector& v) : ZILKPoint2D(v.x, v.y) {}
  Ps_Pt2& operator=(const Ps_Pt2& p) = default;
  ~Ps_Pt2() override = default;

  operator ZILKMILUVPoint() const {  // NOLINT: handed straight to kernel calls
    ZILKMILUVPoint uv;
    uv.u = (*this)[0];
    uv.v = (*this)[1];
    return uv;
  }
};
