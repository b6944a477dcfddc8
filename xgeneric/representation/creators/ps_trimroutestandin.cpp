// The trim route's stand-in for the topology creators.
#include "representation/creators/ps_trimroutestandin.h"

#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"

// Answers for a body that topology did not make: the stitch choice, read from two options, here
// only picks the wording of the message, and the caller's cocoon comes back unchanged.
bool Ps_TrimRouteStitches() {
  if (Ps_OptionIsOn(ZILKOptionName::XGeneric_Import_ExplodeIfFailed)) return false;
  const Gk_Option* stitch = Gk_OptionDoc::fetchOption(
      ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Trim_true_Stitch);
  // The null test comes first, so an unregistered option counts as on without being read.
  return stitch == nullptr || Ps_OptionIsOn(stitch);
}

Ps_CocoonTagHandle Ps_TrimRouteStandIn(const Ps_CocoonTagHandle& cocoon) {
  Ps_OptionDoc::ErrorMsg.setString(
      Gk_String(Ps_TrimRouteStitches()
                    ? "Body not made by topology; the trim route (trimmed and sewn sheets) is "
                      "not available: nothing was made of it."
                    : "Body not made by topology; the trim route (trimmed sheets) is not "
                      "available: nothing was made of it."));
  return cocoon;
}
