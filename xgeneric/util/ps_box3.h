// Ps_Box3: a toolkit 3D box made from the kernel's box record.
#pragma once

#include "gk/zilkbox3d.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Box3 : public ZILKBox3D {
 public:
  explicit Ps_Box3(const ZILKMILBox& b)
      : ZILKBox3D(ZILKPoint3D(b.x_low, b.y_low, b.z_low),
                  ZILKPoint3D(b.x_high, b.y_high, b.z_high)) {}
  Ps_Box3(const Ps_Box3&) = default;
  Ps_Box3& operator=(const Ps_Box3&) = default;
  ~Ps_Box3() override = default;
};
