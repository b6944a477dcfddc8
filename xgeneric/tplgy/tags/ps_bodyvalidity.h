// Ps_BodyValidity: the kernel's body check as a yes/no, for work that must leave a valid body
// valid and goes back to its milestone otherwise; and the check the repairs of an import judge
// the bodies they leave by.
#pragma once

#include "ProtectedInterfaces/ps_checkoptions.h"

class Ps_BodyValidity {
 public:
  // The number of faults the kernel's body check finds; -1 when the check could not run.
  static int FaultCount(int body);
  // True when the body checks without fault.
  static bool IsValid(int body) { return FaultCount(body) == 0; }

  // The check of what the repairs of an import leave: the kernel's defaults, with the geometry
  // check only under "/XGeneric/StringentChecks".
  static Ps_BodyCheckOptions RepairOptions();
  // The faults that check finds in the body, with the first one's code in `firstCode` (0 when
  // there is none); -1 when the check could not run (a null tag too).
  static int RepairFaultCount(int body, int& firstCode);
};
