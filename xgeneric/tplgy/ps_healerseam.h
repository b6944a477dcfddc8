// Ps_HealerSeam: the stage-1 healer behind the seam through which the body operations reach the
// healer. It is installed when the connector's session opens and removed when it closes.
#pragma once

#include "tplgy/ps_bodytaghealer.h"

class Ps_HealerSeam : public Ps_BodyTagHealer {
 public:
  // A Ps_Healer on the body runs its whole-body check and repair. Success only when the body,
  // under the tag it was given, then checks clean; a failure otherwise, also when a worse repair
  // was rolled back and the body is still invalid. A repair that left the body under a new tag
  // is undone (the caller's tag would name a dead body); when it cannot be, a failure.
  [[nodiscard]] ZILPResult CheckAndRepairBody(int body) override;
  // Not implemented until the stage-1 pipeline and its fault dispatch are there.
  [[nodiscard]] ZILPResult RunHealing(int body) override;

  // Installs the seam's healer (first start of the session).
  static void Install();
  // Removes it when it is the one installed (last stop).
  static void Uninstall();
};
