// ZILKPeerSourceModel: the tables of a peer source, filled from the bodies down.
#include "source/peer_source_model.h"

#include <BRepTools_WireExplorer.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <vector>

namespace {

// Flattens shapes into tables whose rows refer to one another by index, so that an entity can be
// named by an integer. AddShape takes compounds apart, and AddBody walks a body down through
// shells, faces, wires and edges. On the way a shape is first looked up in an indexed map and
// given a row only when it is new, so shared topology keeps one index. The indexed maps count from
// 1 and the tables from 0, hence the shifts by one throughout. PeerSourceValue packs an index for
// callers, and Find unpacks it and checks it against the table.
constexpr int kIndexBits = 40;
// The low 40 bits hold the index plus one and the bits above them the kind: kFace (4) at index 2
// becomes (4 << 40) | 3.
constexpr uintptr_t kIndexMask = (uintptr_t(1) << kIndexBits) - 1;
static_assert(sizeof(uintptr_t) >= 8, "identifier values carry a kind and an index");

// The edges of a face's wire as they run in the face, in the order of the loop: each starts
// where the one before ends (a file may list them in any order). A wire whose edges cannot be
// chained whole (an edge inside the face, a wire that is not one cycle) keeps its stored order.
std::vector<TopoDS_Edge> LoopOrder(const TopoDS_Wire& wire, const TopoDS_Face& face) {
  std::vector<TopoDS_Edge> stored, chained;
  for (TopoDS_Iterator edges(wire); edges.More(); edges.Next()) {
    if (edges.Value().ShapeType() == TopAbs_EDGE) stored.push_back(TopoDS::Edge(edges.Value()));
  }
  try {
    for (BRepTools_WireExplorer edges(wire, face); edges.More(); edges.Next()) {
      chained.push_back(edges.Current());
    }
  } catch (const Standard_Failure&) {
    return stored;
  }
  // The explorer ends early where the chain breaks, so a different count means that uses were
  // lost, and with them coedges.
  if (chained.size() != stored.size()) return stored;
  // The same uses: every stored edge with its orientation met once.
  std::vector<bool> met(stored.size(), false);
  // Equal counts are not proof enough: with A, B stored and A, A chained, the second A finds no
  // unmet match and the stored order is kept. IsEqual compares orientation too, so the two uses of
  // a seam do not stand in for each other.
  for (const TopoDS_Edge& edge : chained) {
    size_t i = 0;
    while (i < stored.size() && (met[i] || !stored[i].IsEqual(edge))) ++i;
    if (i == stored.size()) return stored;
    met[i] = true;
  }
  return chained;
}

}  // namespace

// Adding one keeps the low part above zero for any index from 0 up. An index of -1 gives a low
// part of 0, which PeerSourceDecode refuses.
uintptr_t PeerSourceValue(ZILKPeerSourceKind kind, int index) {
  return (static_cast<uintptr_t>(kind) << kIndexBits) | (static_cast<uintptr_t>(index) + 1);
}

// Checks the form of the value only; whether the index lies within a table is for Find to say. The
// outputs are left untouched on failure.
bool PeerSourceDecode(uintptr_t value, ZILKPeerSourceKind& kind, int& index) {
  const uintptr_t code = value >> kIndexBits;
  const uintptr_t place = value & kIndexMask;
  if (place == 0 || code < static_cast<uintptr_t>(ZILKPeerSourceKind::kBody) ||
      code > static_cast<uintptr_t>(ZILKPeerSourceKind::kAcorn)) {
    return false;
  }
  kind = static_cast<ZILKPeerSourceKind>(code);
  index = static_cast<int>(place - 1);
  return true;
}

ZILKPeerSourceModel::~ZILKPeerSourceModel() {
  if (document_.IsNull()) return;
  // An exception leaving a destructor would end the program, so a failed close is swallowed here.
  try {
    XCAFApp_Application::GetApplication()->Close(document_);
  } catch (const Standard_Failure&) {
    // A document the application no longer knows goes with its last handle.
  }
}

// The index counts from 0 and must be below Count(kVertex); FindKey counts from 1.
TopoDS_Vertex ZILKPeerSourceModel::VertexAt(int index) const {
  return TopoDS::Vertex(vertexMap_.FindKey(index + 1));
}

int ZILKPeerSourceModel::Count(ZILKPeerSourceKind kind) const {
  switch (kind) {
    case ZILKPeerSourceKind::kBody:
      return static_cast<int>(bodies_.size());
    case ZILKPeerSourceKind::kLump:
      return static_cast<int>(lumps_.size());
    case ZILKPeerSourceKind::kShell:
      return static_cast<int>(shells_.size());
    case ZILKPeerSourceKind::kFace:
      return static_cast<int>(faces_.size());
    case ZILKPeerSourceKind::kLoop:
      return static_cast<int>(loops_.size());
    case ZILKPeerSourceKind::kCoedge:
      return static_cast<int>(coedges_.size());
    case ZILKPeerSourceKind::kEdge:
      return static_cast<int>(edges_.size());
    case ZILKPeerSourceKind::kVertex:
      // Vertices have no table of their own: the map itself is the table.
      return vertexMap_.Extent();
    case ZILKPeerSourceKind::kWire:
      return static_cast<int>(wires_.size());
    case ZILKPeerSourceKind::kAcorn:
      return static_cast<int>(acorns_.size());
  }
  return 0;
}

bool ZILKPeerSourceModel::Find(uintptr_t value, ZILKPeerSourceKind kind, int& index) const {
  ZILKPeerSourceKind found;
  int place = 0;
  if (!PeerSourceDecode(value, found, place) || found != kind || place >= Count(kind)) {
    return false;
  }
  index = place;
  return true;
}

// A lone face is not in shellMap_, so its sheet is found through its face index. A face unknown to
// the model has index -1, which is no key of shellOfLoneFace_, and so gives -1 as well.
int ZILKPeerSourceModel::ShellIndex(const TopoDS_Shape& shell) const {
  if (shell.ShapeType() == TopAbs_FACE) {
    const auto found = shellOfLoneFace_.find(FaceIndex(shell));
    return found == shellOfLoneFace_.end() ? -1 : found->second;
  }
  const int place = shellMap_.FindIndex(shell);
  // Map place and table row can differ, because lone faces take rows in shells_ too: after one
  // lone face at row 0, the first real shell has map place 1 but row 1.
  return place == 0 ? -1 : shellOfMap_[place - 1];
}

void ZILKPeerSourceModel::AddShape(const TopoDS_Shape& shape, const TDF_Label& root) {
  const auto isCompound = [](const TopoDS_Shape& s) {
    return s.ShapeType() == TopAbs_COMPOUND || s.ShapeType() == TopAbs_COMPSOLID;
  };
  if (shape.IsNull()) return;
  if (!isCompound(shape)) {
    AddBody(shape, root);
    return;
  }
  // Members come placed and oriented by their compound, in order, however deep compounds nest
  // (walked without recursion).
  std::vector<TopoDS_Iterator> stack;
  stack.emplace_back(shape);
  while (!stack.empty()) {
    TopoDS_Iterator& members = stack.back();
    if (!members.More()) {
      stack.pop_back();
      continue;
    }
    const TopoDS_Shape member = members.Value();
    // The iterator must move on before anything is pushed: emplace_back may reallocate the stack
    // and leave `members` dangling. The member is copied first, since Next replaces the iterator's
    // current value.
    members.Next();
    if (member.IsNull()) continue;
    if (isCompound(member)) {
      stack.emplace_back(member);
    } else {
      AddBody(member, root);
    }
  }
}

// Bodies are not merged: a solid met twice in a compound gives two bodies that share one lump
// index.
void ZILKPeerSourceModel::AddBody(const TopoDS_Shape& shape, const TDF_Label& root) {
  ZILKPeerSourceBody body;
  body.shape = shape;
  body.root = root;
  body.label = root;
  if (!root.IsNull()) {
    const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(root);
    TDF_Label own;
    if (!tool.IsNull() && tool->FindSubShape(root, shape, own)) body.label = own;
  }
  switch (shape.ShapeType()) {
    case TopAbs_SOLID:
      body.lumps.push_back(Solid(shape));
      break;
    case TopAbs_SHELL:
      body.shells.push_back(Shell(shape));
      break;
    case TopAbs_FACE:
      body.shells.push_back(LoneFace(shape));
      break;
    case TopAbs_WIRE:
    case TopAbs_EDGE:
      body.wires.push_back(Wire(shape));
      break;
    case TopAbs_VERTEX:
      // An acorn gets a row for each vertex body, even when the vertex is already known; the row
      // holds the vertex's index.
      acorns_.push_back(Vertex(shape));
      body.acorns.push_back(static_cast<int>(acorns_.size()) - 1);
      break;
    default:
      return;
  }
  bodies_.push_back(body);
}

int ZILKPeerSourceModel::Solid(const TopoDS_Shape& solid) {
  const int known = solidMap_.FindIndex(solid);
  if (known != 0) return known - 1;
  // Map and table grow together, so map place k is row k - 1. SolidIndex relies on this; adding to
  // one without the other would shift later answers.
  solidMap_.Add(solid);
  const int index = static_cast<int>(lumps_.size());
  lumps_.push_back({solid, {}});
  for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_SHELL) continue;
    const int shell = Shell(it.Value());
    lumps_[index].shells.push_back(shell);
  }
  return index;
}

int ZILKPeerSourceModel::Shell(const TopoDS_Shape& shell) {
  const int known = shellMap_.FindIndex(shell);
  if (known != 0) return shellOfMap_[known - 1];
  shellMap_.Add(shell);
  const int index = static_cast<int>(shells_.size());
  shellOfMap_.push_back(index);
  shells_.push_back({shell, {}});
  for (TopoDS_Iterator it(shell); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_FACE) continue;
    const int face = Face(it.Value());
    shells_[index].faces.push_back(face);
  }
  return index;
}

// The face is entered first, because its index is the key of the sheet. The same lone face met
// again gives the same sheet, while a face that also lies in a real shell still gets a sheet of
// its own.
int ZILKPeerSourceModel::LoneFace(const TopoDS_Shape& face) {
  const int faceIndex = Face(face);
  const auto known = shellOfLoneFace_.find(faceIndex);
  if (known != shellOfLoneFace_.end()) return known->second;
  const int index = static_cast<int>(shells_.size());
  shells_.push_back({face, {faceIndex}});
  shellOfLoneFace_.emplace(faceIndex, index);
  return index;
}

int ZILKPeerSourceModel::Face(const TopoDS_Shape& face) {
  // The map ignores orientation, so a face met again reversed answers the row made at the first
  // meeting, with the loops and coedges of that orientation.
  const int known = faceMap_.FindIndex(face);
  if (known != 0) return known - 1;
  faceMap_.Add(face);
  const int index = static_cast<int>(faces_.size());
  faces_.push_back({TopoDS::Face(face), {}});
  // The iterator composes orientations: wires and edges come as they run in the oriented face.
  for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
    if (wires.Value().ShapeType() != TopAbs_WIRE) continue;
    const int loop = static_cast<int>(loops_.size());
    loops_.push_back({index, TopoDS::Wire(wires.Value()), {}});
    faces_[index].loops.push_back(loop);
    // A coedge is made for each use, not for each edge: a cylinder's side whose wire runs circle,
    // seam, circle, seam gives four coedges on three edges, and the seam's edge lists two of them.
    for (const TopoDS_Edge& used : LoopOrder(TopoDS::Wire(wires.Value()), faces_[index].face)) {
      const int edge = Edge(used);
      const int coedge = static_cast<int>(coedges_.size());
      coedges_.push_back({loop, index, edge, used});
      loops_[loop].coedges.push_back(coedge);
      edges_[edge].coedges.push_back(coedge);
    }
  }
  return index;
}

int ZILKPeerSourceModel::Edge(const TopoDS_Shape& edge) {
  const int known = edgeMap_.FindIndex(edge);
  if (known != 0) return known - 1;
  edgeMap_.Add(edge);
  const int index = static_cast<int>(edges_.size());
  ZILKPeerSourceEdge made;
  // Turned forward so that start and end follow the edge's curve, whichever way the first use ran;
  // the direction of a use is kept in its coedge. A closed edge gets the same index at both ends.
  made.edge = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
  TopoDS_Vertex first, last;
  TopExp::Vertices(made.edge, first, last);
  edges_.push_back(made);
  const int start = first.IsNull() ? -1 : Vertex(first);
  const int end = last.IsNull() ? -1 : Vertex(last);
  edges_[index].start = start;
  edges_[index].end = end;
  return index;
}

int ZILKPeerSourceModel::Vertex(const TopoDS_Shape& vertex) {
  const int known = vertexMap_.FindIndex(vertex);
  if (known != 0) return known - 1;
  return vertexMap_.Add(vertex) - 1;
}

int ZILKPeerSourceModel::Wire(const TopoDS_Shape& wire) {
  const int known = wireMap_.FindIndex(wire);
  if (known != 0) return known - 1;
  wireMap_.Add(wire);
  const int index = static_cast<int>(wires_.size());
  wires_.push_back({wire, {}});
  // A lone edge is handled apart, since iterating it would give its vertices. Edges of a wire body
  // keep their stored order and get no coedges here.
  if (wire.ShapeType() == TopAbs_EDGE) {
    const int edge = Edge(wire);
    wires_[index].edges.push_back(edge);
    return index;
  }
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_EDGE) continue;
    const int edge = Edge(it.Value());
    wires_[index].edges.push_back(edge);
  }
  return index;
}
