// The two halves of the stage-1 fault dispatch: faults of the body, its edges and vertices, and
// faults of its faces and their geometry. Each hands faults[index] to the repair of its code and
// answers true to go on with the next record, false to end the pass.
#pragma once

#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "tplgy/healing/stage1/ps_healer.h"

namespace ps_healerdispatch {

// Codes 3 (inside out), 4 and 28 (lumps and shells), 6 (vertex off its edge), 7 (reversed edge
// curve), 8 (edge off its faces), 9 (short edge), 16 (degenerate geometry), 17 (vertex off its
// face) and 34 (missing edge curve).
bool DispatchBodyFault(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults,
                       int index);
// Codes 18 (edge off its face), 19 (loop through a vertex twice), 20 (point imprint), 21 (bad
// loops), 22 (small or slit face), 26 (self-intersecting geometry), 27 (degenerate geometry of a
// sheet) and 31 (tangent break).
bool DispatchFaceFault(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults,
                       int index);

}  // namespace ps_healerdispatch
