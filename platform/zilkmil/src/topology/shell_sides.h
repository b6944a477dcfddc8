// The face-side list of a shell, linked through the faces.
#pragma once

#include <vector>

#include "store/store.h"
#include "store/topology_records.h"

namespace zilkmil::topology {

// The shell's sides in list order.
std::vector<store::FaceSide> ShellSides(const store::Store& store, int shell);
// Appends a side at the end of the shell's list.
void AppendSide(store::Store& store, int shell, store::FaceSide side);
// Removes a side from the shell's list (nothing when it is not there).
void RemoveSide(store::Store& store, int shell, store::FaceSide side);
// Turns every side of the body's faces over (front becomes back), keeping the lists' order.
void FlipSides(store::Store& store, const std::vector<int>& faces, const std::vector<int>& shells);

}  // namespace zilkmil::topology
