// Ps_Box2: a toolkit 2D box (parameter rectangle) from and to the kernel's span record.
#pragma once

#include "gk/zilkbox3d.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Box2 : public ZILKBox2D {
 public:
  explicit Ps_Box2(const ZILKMILSpan& s)
      : ZILKBox2D(ZILKPoint2D(s.u_low, s.v_low), ZILKPoint2D(s.u_high, s.v_high)) {}
  Ps_Box2(const Ps_Box2&) = default;
  Ps_Box2& operator=(const Ps_Box2&) = default;
  ~Ps_Box2() override = default;

  operator ZILKMILSpan() const {  // NOLINT: handed straight to kernel calls
    ZILKMILSpan s;
    s.u_low = low()[0];
    s.v_low = low()[1];
    s.u_high = high()[0];
    s.v_high = high()[1];
    return s;
  }
};
