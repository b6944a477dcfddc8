// The dispatch of one fault of the stage-1 fault loop to the repair of its fault code.
#include "tplgy/ps_healer.h"

bool Ps_Healer::DispatchFault(HealingLoop& /*loop*/, const Ps_FaultList& /*faults*/,
                              int /*index*/) {
  // No fault code has its repair here yet: the record is left for the next pass, and a body whose
  // faults stay ends the loop through the stall test or the pass limit, faulty.
  return true;
}
