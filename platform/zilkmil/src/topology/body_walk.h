// Walks of a body's topology in the library's documented orders.
#pragma once

#include <vector>

#include "store/store.h"

namespace zilkmil::topology {

// Every entity of a body, each once, in the orders of zilkmil_topology.h: regions (exterior
// first), shells region by region, faces / loops / coedges in shell order, edges and vertices in
// creation (tag) order.
struct BodyContents {
  std::vector<int> regions, shells, faces, loops, coedges, edges, vertices;
};
BodyContents WalkBody(const store::Store& store, int body);

// Puts some faces of a body (each once) in the order WalkBody lists them; faces it does not list
// are dropped.
void OrderAsWalked(const store::Store& store, int body, std::vector<int>& faces);

// The geometry entities the body's topology refers to (surfaces, curves, points), each once.
std::vector<int> BodyGeometry(const store::Store& store, const BodyContents& contents);

// The body type (zilkmil::kBodyType...).
int BodyType(const store::Store& store, int body);

// Faces of a shell in side order, each once.
std::vector<int> ShellFaces(const store::Store& store, int shell);

}  // namespace zilkmil::topology
