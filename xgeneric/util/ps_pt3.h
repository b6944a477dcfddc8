// Ps_Pt3: a toolkit 3D point that converts from and to the kernel's vector and point records.
#pragma once

#include "gk/zilkpoint3d.h"
#include "gk/zilkweightpoint3d.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Pt3 : public ZILKPoint3D {
 public:
  Ps_Pt3(double x, double y, double z) : ZILKPoint3D(x, y, z) {}
  explicit Ps_Pt3(const ZILKMILVector& v) : ZILKPoint3D(v.x, v.y, v.z) {}
  Ps_Pt3(const ZILKPoint3D& p) : ZILKPoint3D(p) {}  // NOLINT: a toolkit point is one
  Ps_Pt3(const Ps_Pt3& p) : ZILKPoint3D(p) {}
  explicit Ps_Pt3(const ZILKWeightPoint3D& p) : ZILKPoint3D(p.GetCoords()) {}
  Ps_Pt3& operator=(const Ps_Pt3& p) = default;
  ~Ps_Pt3() override = default;

  operator ZILKMILVector() const {  // NOLINT: handed straight to kernel calls
    ZILKMILVector v;
    v.x = (*this)[0];
    v.y = (*this)[1];
    v.z = (*this)[2];
    return v;
  }
  operator ZILKMILPointDef() const {  // NOLINT
    ZILKMILPointDef def;
    def.position = static_cast<ZILKMILVector>(*this);
    return def;
  }
};
