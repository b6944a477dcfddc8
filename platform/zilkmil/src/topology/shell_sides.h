// The face-side list of a shell, linked through the faces.
#pragma once

#include <vector>

#include "store/store.h"
#include "store/topology_records.h"

namespace zilkmil::topology {

// The shell's sides in list order.
std::vector<store::FaceSide> ShellSides(const store::Store& store, int shell);
// Calls fn(side, face record) for each side of the shell in list order, without building the
// list (the record is null when the side's face is dead; the walk stops after it).
template <class Fn>
void ForEachSide(const store::Store& store, int shell, Fn&& fn) {
  const store::Shell* s = store.Get<store::Shell>(shell);
  if (!s) return;
  const size_t count = static_cast<size_t>(s->n_sides);
  size_t visited = 0;
  for (store::FaceSide at = s->first_side; at.face && visited < count; ++visited) {
    const store::Face* f = store.Get<store::Face>(at.face);
    fn(at, f);
    if (!f) break;
    at = f->next_side[at.front ? 0 : 1];
  }
}
// Appends a side at the end of the shell's list.
void AppendSide(store::Store& store, int shell, store::FaceSide side);
// Removes a side from the shell's list (nothing when it is not there).
void RemoveSide(store::Store& store, int shell, store::FaceSide side);

}  // namespace zilkmil::topology
