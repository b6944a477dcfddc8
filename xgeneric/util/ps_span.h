// Ps_Span: a parameter rectangle from and to the kernel's span record (u low, v low, u high,
// v high).
#pragma once

#include "gk/gk_span.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Span : public Gk_Span {
 public:
  explicit Ps_Span(const ZILKMILSpan& s)
      : Gk_Span(Gk_Domain(s.u_low, s.u_high, Gk_Def::FuzzKnot),
                Gk_Domain(s.v_low, s.v_high, Gk_Def::FuzzKnot)) {}
  Ps_Span(const Gk_Span& s) : Gk_Span(s) {}  // NOLINT: a toolkit span is one
  Ps_Span(const Ps_Span&) = default;
  Ps_Span& operator=(const Ps_Span&) = default;

  operator ZILKMILSpan() const {  // NOLINT: handed straight to kernel calls
    ZILKMILSpan s;
    s.u_low = uDomain().low();
    s.v_low = vDomain().low();
    s.u_high = uDomain().high();
    s.v_high = vDomain().high();
    return s;
  }
};
