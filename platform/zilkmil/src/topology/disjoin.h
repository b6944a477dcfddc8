// Splitting a body into its connected pieces.
#pragma once

#include <vector>

#include "store/store.h"

namespace zilkmil::topology {

// Splits the body into one body per connected group of shells (shells that share a face, an
// edge, a vertex or a solid region stay together). The first piece keeps the body; the list
// gives the body first, then the new bodies.
std::vector<int> Disjoin(store::Store& store, int body);

// Splits off the connected groups of shells that hold a face of `lifted` (each group its own new
// body, in shell order); every other shell stays in the body, connected or not. *rest is the body
// when anything stays, else 0 (the first lifted group then keeps the body).
std::vector<int> DisjoinLifted(store::Store& store, int body, const std::vector<int>& lifted,
                               int* rest);

}  // namespace zilkmil::topology
