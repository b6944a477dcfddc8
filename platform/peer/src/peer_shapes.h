// ZILKPeerShapes: what a peer document received, in the engine's own objects. Seen only by the
// library's sources.
#pragma once

#include <TopoDS_Shape.hxx>
#include <string>
#include <vector>

struct ZILKPeerShapes {
  // One shape per body received (a solid, a compound of shells, wires or vertices), already in
  // the document's unit.
  std::vector<TopoDS_Shape> bodies;
  // The name of each body, empty when it has none.
  std::vector<std::string> names;
  // The source unit's length in metres (1 when the source published none).
  double sourceMetres = 1.0;
};
