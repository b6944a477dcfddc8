// Splitting a body into its connected pieces.
#pragma once

#include <vector>

#include "store/store.h"

namespace zilkmil::topology {

// Splits the body into one body per connected group of shells (shells that share a face, an
// edge, a vertex or a solid region stay together). The first piece keeps the body; the list
// gives the body first, then the new bodies.
std::vector<int> Disjoin(store::Store& store, int body);

}  // namespace zilkmil::topology
