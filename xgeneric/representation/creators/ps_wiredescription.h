// Ps_WireDescription: the topology descriptions from which the kernel makes wire bodies: one edge
// on its own (a body, a shell, a face and a loop that runs the edge there and back, the edge and
// its two vertices), or one wire of the source as a chain of edges (a shell, a face and one loop
// running the chain forward and, for a closed wire, a second loop running it back).
#pragma once

#include <vector>

#include "zilkmil/zilkmil_records.h"

struct Ps_WireDescription {
  std::vector<int> classes;
  std::vector<int> parents;
  std::vector<int> children;
  std::vector<ZILKMILTplgySenseEnm> senses;

  int Entities() const { return static_cast<int>(classes.size()); }
  int Relations() const { return static_cast<int>(parents.size()); }
  void Relate(int parent, int child, ZILKMILTplgySenseEnm sense);
};

// The seven entities of one edge: 0 body, 1 shell, 2 face, 3 loop, 4 the edge, 5 its start
// vertex, 6 its end vertex.
constexpr int kPsEdgeWireEdge = 4;
constexpr int kPsEdgeWireStart = 5;
constexpr int kPsEdgeWireEnd = 6;
Ps_WireDescription Ps_EdgeWireDescription();

// One wire of n > 0 edges in wire order: 2n + 4 entities; the edges from Ps_WireFirstEdge on, the
// vertices from Ps_WireFirstVertex on (n + 1 of them for an open wire, n for a closed one, where
// the last edge ends at the first vertex).
Ps_WireDescription Ps_WireChainDescription(int n, bool closed);
inline int Ps_WireFirstEdge(bool closed) {
  return closed ? 4 : 3;
}
inline int Ps_WireFirstVertex(int n, bool closed) {
  return Ps_WireFirstEdge(closed) + n;
}
