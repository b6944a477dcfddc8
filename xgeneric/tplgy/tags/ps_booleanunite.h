// Ps_BooleanUnite: the kernel boolean that unites tool bodies into a target body, set up as the
// containment resolution and the body merge need it (faces merged, disjoint results allowed,
// the result checked), run inside a rollback bracket.
#pragma once

#include "zilkmil/zilkmil_options.h"

class Ps_BooleanUnite {
 public:
  Ps_BooleanUnite();
  Ps_BooleanUnite(const Ps_BooleanUnite&) = delete;
  Ps_BooleanUnite& operator=(const Ps_BooleanUnite&) = delete;

  // Unites the tools into the target. True when the kernel answered 0 with exactly one body
  // and the bracket saw no failure; otherwise the error manager is told, the model goes back to
  // the bracket's milestone (rollback enabled) and the tools are still bodies of their own.
  [[nodiscard]] bool Run(int target, int nTools, const int* tools) const;

  const ZILKMILBodyBooleanOpt& GetOptions() const { return options_; }

 private:
  ZILKMILBooleanConfigOpt config_;
  ZILKMILBodyBooleanOpt options_;
};
