// ZILKPeerSourceModel: what a peer document read from a file, as a source of translations: its
// bodies and the topology under them, each entity kept in a table of its kind. An entity's
// identifier value is its kind and its place in that table (PeerSourceValue), so it stays the
// same while the model lives and is never a shape's address: one shape met under several
// locations is several entities.
//
// Bodies: each solid a solid body (one lump, its shells), each shell a sheet body, each face that
// is in no shell a sheet of its own (a shell made of that face alone), each wire or edge a wire
// body, each vertex an acorn body; the members of a compound are bodies each. A coedge is one
// occurrence of an edge in a face's wire: the two uses of a seam are two coedges. A loop's coedges
// are in the order they run round it, each starting where the one before ends.
//
// Shapes are kept located and oriented as met from the body down (a face as it lies in its shell,
// an edge as it runs in its face), so that what is read from them is what the file means.
// Seen only by the library's sources.
#pragma once

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <cstdint>
#include <map>
#include <vector>

// The kinds of entities a peer source names.
enum class ZILKPeerSourceKind : int {
  kBody = 1,
  kLump,
  kShell,
  kFace,
  kLoop,
  kCoedge,
  kEdge,
  kVertex,
  kWire,
  kAcorn,
};

// An identifier's entity value from its kind and its index in the kind's table (never null), and
// back; false when the value names no entity of any kind.
uintptr_t PeerSourceValue(ZILKPeerSourceKind kind, int index);
bool PeerSourceDecode(uintptr_t value, ZILKPeerSourceKind& kind, int& index);

struct ZILKPeerSourceBody {
  TopoDS_Shape shape;       // a solid, shell, face, wire, edge or vertex, placed as in the file
  TDF_Label root;           // the label of the free shape it belongs to; null without XCAF document
  TDF_Label label;          // its own label when it has one (a named sub-shape), else the root's
  std::vector<int> lumps;   // indices of lumps (= solids)
  std::vector<int> shells;  // indices of sheet shells
  std::vector<int> wires;   // indices of wires
  std::vector<int> acorns;  // indices of acorns
};

// A lump is a solid: its index in the solid table.
struct ZILKPeerSourceLump {
  TopoDS_Shape solid;
  std::vector<int> shells;
};

struct ZILKPeerSourceShell {
  TopoDS_Shape shape;  // a TopoDS_Shell, or the face a lone-face sheet is made of
  std::vector<int> faces;
};

struct ZILKPeerSourceFace {
  TopoDS_Face face;  // oriented as in its shell (or body)
  std::vector<int> loops;
};

struct ZILKPeerSourceLoop {
  int face = -1;
  TopoDS_Wire wire;  // oriented as in its face
  std::vector<int> coedges;
};

struct ZILKPeerSourceCoedge {
  int loop = -1;
  int face = -1;
  int edge = -1;
  TopoDS_Edge oriented;  // the edge as it runs in the face: forward when along the edge's curve
};

struct ZILKPeerSourceEdge {
  TopoDS_Edge edge;  // forward
  int start = -1;    // vertex indices; -1 for an edge without that end
  int end = -1;
  std::vector<int> coedges;
};

struct ZILKPeerSourceWire {
  TopoDS_Shape shape;  // a TopoDS_Wire or a lone edge
  std::vector<int> edges;
};

class ZILKPeerSourceModel {
 public:
  ZILKPeerSourceModel() = default;
  ZILKPeerSourceModel(const ZILKPeerSourceModel&) = delete;
  ZILKPeerSourceModel& operator=(const ZILKPeerSourceModel&) = delete;
  // Closes the XCAF document it holds.
  ~ZILKPeerSourceModel();

  // The XCAF document the model was read into (STEP, IGES); the model closes it. Null for .brep.
  void SetDocument(const Handle(TDocStd_Document) & document) { document_ = document; }
  const Handle(TDocStd_Document) & Document() const { return document_; }

  // Adds the bodies of a shape: a compound gives its members (and theirs), each a body. `root` is
  // the XCAF label of the free shape, when there is one.
  void AddShape(const TopoDS_Shape& shape, const TDF_Label& root = TDF_Label());
  // A free shape of the XCAF document that is an assembly: its parts are read through the
  // assembly, not as bodies of the model.
  void AddAssembly(const TDF_Label& label) { assemblies_.push_back(label); }
  const std::vector<TDF_Label>& Assemblies() const { return assemblies_; }

  bool Empty() const { return bodies_.empty() && assemblies_.empty(); }

  // The tables, by index.
  const std::vector<ZILKPeerSourceBody>& Bodies() const { return bodies_; }
  const std::vector<ZILKPeerSourceLump>& Lumps() const { return lumps_; }
  const std::vector<ZILKPeerSourceShell>& Shells() const { return shells_; }
  const std::vector<ZILKPeerSourceFace>& Faces() const { return faces_; }
  const std::vector<ZILKPeerSourceLoop>& Loops() const { return loops_; }
  const std::vector<ZILKPeerSourceCoedge>& Coedges() const { return coedges_; }
  const std::vector<ZILKPeerSourceEdge>& Edges() const { return edges_; }
  const TopTools_IndexedMapOfShape& Vertices() const { return vertexMap_; }  // 1-based
  TopoDS_Vertex VertexAt(int index) const;
  const std::vector<ZILKPeerSourceWire>& Wires() const { return wires_; }
  const std::vector<int>& Acorns() const { return acorns_; }  // vertex index of each acorn

  // The number of entities of a kind.
  int Count(ZILKPeerSourceKind kind) const;
  // Whether an identifier's value names an entity of `kind` here; its index when it does.
  bool Find(uintptr_t value, ZILKPeerSourceKind kind, int& index) const;

  // Shape to index (-1 when the model has no such entity): shapes compare as the same entity
  // when they share their TShape and location, whatever their orientation.
  int SolidIndex(const TopoDS_Shape& solid) const { return solidMap_.FindIndex(solid) - 1; }
  int ShellIndex(const TopoDS_Shape& shell) const;  // a shell, or a face standing as a sheet
  int FaceIndex(const TopoDS_Shape& face) const { return faceMap_.FindIndex(face) - 1; }
  int EdgeIndex(const TopoDS_Shape& edge) const { return edgeMap_.FindIndex(edge) - 1; }
  int VertexIndex(const TopoDS_Shape& vertex) const { return vertexMap_.FindIndex(vertex) - 1; }

 private:
  void AddBody(const TopoDS_Shape& shape, const TDF_Label& root);
  int Solid(const TopoDS_Shape& solid);
  int Shell(const TopoDS_Shape& shell);
  int LoneFace(const TopoDS_Shape& face);
  int Face(const TopoDS_Shape& face);
  int Edge(const TopoDS_Shape& edge);
  int Vertex(const TopoDS_Shape& vertex);
  int Wire(const TopoDS_Shape& wire);

  Handle(TDocStd_Document) document_;
  std::vector<TDF_Label> assemblies_;
  std::vector<ZILKPeerSourceBody> bodies_;
  std::vector<ZILKPeerSourceLump> lumps_;
  std::vector<ZILKPeerSourceShell> shells_;
  std::vector<ZILKPeerSourceFace> faces_;
  std::vector<ZILKPeerSourceLoop> loops_;
  std::vector<ZILKPeerSourceCoedge> coedges_;
  std::vector<ZILKPeerSourceEdge> edges_;
  std::vector<ZILKPeerSourceWire> wires_;
  std::vector<int> acorns_;
  TopTools_IndexedMapOfShape solidMap_, shellMap_, faceMap_, edgeMap_, vertexMap_, wireMap_;
  std::vector<int> shellOfMap_;         // shell table index of each shellMap_ entry
  std::map<int, int> shellOfLoneFace_;  // face index -> shell table index
};
