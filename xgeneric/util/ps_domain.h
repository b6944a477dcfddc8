// Ps_Domain: a parameter interval from the kernel's domain record, with its limited ends.
#pragma once

#include "gk/gk_domain.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Domain : public Gk_Domain {
 public:
  explicit Ps_Domain(const ZILKMILDomain& d) : Gk_Domain(d.low, d.high, Gk_Def::FuzzReal) {}
  // End condition: 1 only the low end limited, 2 only the high end, 3 both, 0 neither.
  Ps_Domain(const ZILKMILDomain& d, ZILKMILParamLimitEnm lowKind, ZILKMILParamLimitEnm highKind)
      : Gk_Domain(d.low, d.high, Gk_Def::FuzzReal, kNoEnd) {
    if (lowKind != 0) setEndCondition(kLowEnd);
    if (highKind != 0) setEndCondition(lowKind != 0 ? kBothEnds : kHighEnd);
  }
  Ps_Domain(const Gk_Domain& d) : Gk_Domain(d) {}  // NOLINT: a toolkit interval is one
  Ps_Domain(const Ps_Domain&) = default;
  Ps_Domain& operator=(const Ps_Domain&) = default;
};
