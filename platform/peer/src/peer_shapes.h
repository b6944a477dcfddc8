// ZILKPeerShapes: what a peer document received, in the engine's own objects. Seen only by the
// library's sources.
#pragma once

#include <TopLoc_Location.hxx>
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

// One placement of a definition inside an assembly (or at the top of the structure), held by a
// location: a rigid motion.
struct ZILKPeerComponent {
  int definition = -1;  // index into ZILKPeerAssembly::definitions
  TopLoc_Location location;
  std::string name;
};

// A definition of the assembly structure: a part, with the bodies its own translation received
// (written once however often it is placed), or an assembly of components.
struct ZILKPeerDefinition {
  std::string name;
  bool assembly = false;
  std::vector<TopoDS_Shape> bodies;
  std::vector<ZILKPeerAttributes> attributes;
  std::vector<std::vector<std::pair<TopoDS_Shape, ZILKPeerAttributes>>> faceAttributes;
  std::vector<ZILKPeerComponent> components;
};

struct ZILKPeerAssembly {
  std::vector<ZILKPeerDefinition> definitions;
  std::vector<ZILKPeerComponent> roots;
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
  // The assembly structure received, beside the free bodies above; empty without one.
  ZILKPeerAssembly assembly;
  // Bodies the source offered that could not be made: a document missing any is not written.
  int bodiesLeftOut = 0;
};
