// Ps_StageOneBodyHealer: the stage-1 healer behind the interface through which the body operations
// reach a healer (Ps_BodyTagHealer). It is installed when the connector's session opens and removed
// when it closes.
#pragma once

#include "tplgy/tags/ps_bodytaghealer.h"

class Ps_StageOneBodyHealer : public Ps_BodyTagHealer {
 public:
  // A Ps_Healer on the body runs its whole-body check and repair. Success only when the body,
  // under the tag it was given, then checks clean; a failure otherwise, also when a worse repair
  // was rolled back and the body is still invalid. A repair that left the body under a new tag
  // is undone (the caller's tag would name a dead body); when it cannot be, a failure.
  [[nodiscard]] ZILPResult CheckAndRepairBody(int body) override;
  // A Ps_Healer's whole pipeline on the body inside one rollback bracket. Success only when the
  // healing answers that the body is clean and it stands alone under the tag it was given: no
  // result or replacement body besides it, not deleted, not renamed. Otherwise the bracket takes
  // the healing back and the answer is a failure; with rollback off, the other bodies the healer
  // made are deleted instead. An abort passing through goes back to the bracket's milestone.
  [[nodiscard]] ZILPResult RunHealing(int body) override;

  // Installs the seam's healer (first start of the session).
  static void Install();
  // Removes it when it is the one installed (last stop).
  static void Uninstall();
};
