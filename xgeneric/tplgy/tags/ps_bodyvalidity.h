// Ps_BodyValidity: the kernel's body check as a yes/no, for work that must leave a valid body
// valid and goes back to its milestone otherwise, and for the judgment of the bodies an import
// leaves.
#pragma once

class Ps_BodyValidity {
 public:
  // The number of faults the kernel's body check finds; -1 when the check could not run.
  static int FaultCount(int body);
  // True when the body checks without fault.
  static bool IsValid(int body) { return FaultCount(body) == 0; }

  // The same check, with the first fault's code in `firstCode` (0 when there is none): the
  // number of faults, -1 when the check could not run (a null tag too).
  static int FaultCount(int body, int& firstCode);
};
