// The stage-1 dispatch of faults of the faces and their geometry.
#include "tplgy/ps_healer_dispatch_detail.h"

namespace ps_healerdispatch {

bool DispatchFaceFault(Ps_Healer& /*healer*/, Ps_Healer::HealingLoop& /*loop*/,
                       const Ps_FaultList& /*faults*/, int /*index*/) {
  return true;
}

}  // namespace ps_healerdispatch
