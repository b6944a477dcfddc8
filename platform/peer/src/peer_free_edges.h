// The free edges of a body (its wires, in the source's terms) as the engine holds such edges: a
// chain of connected edges as a wire, any other edge on its own.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <vector>

// The shapes that hold `edges`, each edge once: every connected group of two or more edges that
// runs as one chain (no vertex met by more than two edge ends) becomes a wire in the chain's
// order; every other edge (alone, or in a branching group) is given as it is. An engine wire
// holds one connected chain: edges packed into one wire otherwise make it invalid.
std::vector<TopoDS_Shape> PeerFreeEdgeShapes(const std::vector<TopoDS_Edge>& edges);
