// Ps_BodyTagHealer: the seam through which body operations reach the healer. The healing
// subsystem installs its implementation; until one is installed every call answers
// "not implemented", never success.
#pragma once

#include "zilkbase/zilp_result.h"

class Ps_BodyTagHealer {
 public:
  virtual ~Ps_BodyTagHealer() = default;

  // Body check, kernel repair under a rollback milestone and re-check.
  [[nodiscard]] virtual ZILPResult CheckAndRepairBody(int body) = 0;
  // The healer's whole pipeline on the body.
  [[nodiscard]] virtual ZILPResult RunHealing(int body) = 0;

  // The installed healer (not owned), or null.
  static Ps_BodyTagHealer* Installed();
  // Installs the healer (null removes it); answers the one installed before.
  static Ps_BodyTagHealer* Install(Ps_BodyTagHealer* healer);

  [[nodiscard]] static ZILPResult CheckAndRepair(int body);
  [[nodiscard]] static ZILPResult Heal(int body);
};
