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
  // The length of the shapes' unit in metres: STEP files are written in it.
  double sourceMetres = 1.0;
};
