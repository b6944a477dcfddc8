// ZILKPeerShapes: what a peer document received, in the engine's own objects. Seen only by the
// library's sources.
#pragma once

#include <TopoDS_Shape.hxx>
#include <string>
#include <utility>
#include <vector>

// What the source's attribute exporter says of a body or a face.
struct ZILKPeerAttributes {
  std::string name;
  bool hasColour = false;
  double rgb[3] = {0, 0, 0};
  std::string layer;  // the layer's name, else its number; empty without layer

  bool Empty() const { return name.empty() && !hasColour && layer.empty(); }
};

struct ZILKPeerShapes {
  // One shape per body received (a solid, a compound of shells, wires or vertices), already in
  // the document's unit.
  std::vector<TopoDS_Shape> bodies;
  // The attributes of each body, and of those of its faces that carry any.
  std::vector<ZILKPeerAttributes> attributes;
  std::vector<std::vector<std::pair<TopoDS_Shape, ZILKPeerAttributes>>> faceAttributes;
  // The length of the shapes' unit in metres: STEP files are written in it.
  double sourceMetres = 1.0;
};
