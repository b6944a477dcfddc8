// ZILKPeerBRepExporter: the topology queries answered from the peer source model's tables.
#include "zilkpeer/zilk_peer_brep_exporter.h"

#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <map>

#include "source/peer_face_span.h"
#include "source/peer_source_geometry.h"
#include "source/peer_source_model.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilkpeer/zilk_peer_geometry_exporter.h"

namespace {

using Kind = ZILKPeerSourceKind;

// Wires and acorns answer with the body's type string, so the type alone cannot tell the three
// apart. The kind packed in the entity value can, and so can the class name from ClassOf.
const char* TypeOf(Kind kind) {
  switch (kind) {
    case Kind::kBody:
      return ZILKBRepExporter::ZILKBRepTypeBody;
    case Kind::kLump:
      return ZILKBRepExporter::ZILKBRepTypeLump;
    case Kind::kShell:
      return ZILKBRepExporter::ZILKBRepTypeShell;
    case Kind::kFace:
      return ZILKBRepExporter::ZILKBRepTypeFace;
    case Kind::kLoop:
      return ZILKBRepExporter::ZILKBRepTypeLoop;
    case Kind::kCoedge:
      return ZILKBRepExporter::ZILKBRepTypeCoedge;
    case Kind::kEdge:
      return ZILKBRepExporter::ZILKBRepTypeEdge;
    case Kind::kVertex:
      return ZILKBRepExporter::ZILKBRepTypeVertex;
    case Kind::kWire:
    case Kind::kAcorn:
      return ZILKBRepExporter::ZILKBRepTypeBody;
  }
  // The switch has no default, so a compiler that checks enum switches can point out a kind added
  // without a case. Only a value outside the listed kinds gets here.
  return "";
}

// Unlike TypeOf, this gives each kind a name of its own. A loop is a TopoDS_Wire, while the wire
// kind, edges held by a body outside any face, is PeerWire: the two must not be mixed up.
const char* ClassOf(Kind kind) {
  switch (kind) {
    case Kind::kBody:
      return "PeerBody";
    case Kind::kLump:
      return "TopoDS_Solid";
    case Kind::kShell:
      return "TopoDS_Shell";
    case Kind::kFace:
      return "TopoDS_Face";
    case Kind::kLoop:
      return "TopoDS_Wire";
    case Kind::kCoedge:
      return "PeerCoedge";
    case Kind::kEdge:
      return "TopoDS_Edge";
    case Kind::kVertex:
      return "TopoDS_Vertex";
    case Kind::kWire:
      return "PeerWire";
    case Kind::kAcorn:
      return "PeerAcorn";
  }
  return "";
}

// An index into a list of indices, as an entity of `kind`; kFailure outside the list.
ZILPResult PeerAt(const std::vector<int>& list, int index, Kind kind, ZILKRepresentation* owner,
                  ZILKIdentifier& id) {
  // The size is cast to int so that a negative index compares as negative and not as a huge
  // unsigned number. On failure `id` keeps what the caller had in it.
  if (index < 0 || index >= static_cast<int>(list.size())) return zilk_result::kFailure;
  // `index` is a place in the list, and what stands there is the entity's index in the model's
  // table: with a list of {7, 9}, index 1 names entity 9. The pointer is a packed kind and index,
  // which PeerSourceDecode takes apart again, and must not be dereferenced.
  id = ZILKIdentifier(reinterpret_cast<const void*>(PeerSourceValue(kind, list[index])),
                      TypeOf(kind), owner, ClassOf(kind));
  return zilk_result::kSuccess;
}

// Takes an index into the model's table, not a place in a list as PeerAt does, and checks no
// range: that is the caller's part.
ZILKIdentifier PeerId(Kind kind, int index, ZILKRepresentation* owner) {
  return ZILKIdentifier(reinterpret_cast<const void*>(PeerSourceValue(kind, index)), TypeOf(kind),
                        owner, ClassOf(kind));
}

// Narrows to the int the interface counts in. It cannot fail, so a query that has found its entity
// can return this call directly.
ZILPResult PeerCount(size_t size, int& count) {
  count = static_cast<int>(size);
  return zilk_result::kSuccess;
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here, so
// geometry_ has to be declared before reader_, which is built on it. The document is dereferenced
// at once and must not be null.
ZILKPeerBRepExporter::ZILKPeerBRepExporter(ZILKPeerDocument* document)
    : ZILKDefaultBRepExporter(document),
      model_(document->SourceModel()),
      geometry_(new PeerSourceGeometry()),
      reader_(new ZILKPeerGeometryExporter(*geometry_)) {}

ZILKPeerBRepExporter::~ZILKPeerBRepExporter() = default;

// The exporter stays owned by this object, so the caller must neither delete it nor keep it
// longer. It reads the geometry that GetFaceSurface, GetCoedgePCurve, GetEdgeCurve and
// GetVertexPoint add to geometry_ as they are asked.
ZILPResult ZILKPeerBRepExporter::GetGeometryExporter(ZILKGeometryExporter*& exporter) {
  exporter = reader_.get();
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetNumberOfBodies(int& count) {
  return PeerCount(model_.Bodies().size(), count);
}

ZILPResult ZILKPeerBRepExporter::GetBodyAt(int index, ZILKIdentifier& body) {
  // Bodies are the roots: the index asked for is already the index in the model's table, so the
  // range is checked against the table's count and no list stands between.
  if (index < 0 || index >= model_.Count(Kind::kBody)) return zilk_result::kFailure;
  body = PeerId(Kind::kBody, index, this);
  return zilk_result::kSuccess;
}

// The pattern of the queries below: Find turns the identifier's entity value into a table index
// for the kind asked for, and when it finds none the query fails with its output untouched.
ZILPResult ZILKPeerBRepExporter::GetNumberOfLumpsFromBody(const ZILKIdentifier& body, int& count) {
  int b = 0;
  if (!model_.Find(body.GetEntityValue(), Kind::kBody, b)) return zilk_result::kFailure;
  return PeerCount(model_.Bodies()[b].lumps.size(), count);
}
// Valid indices run from 0 to one less than the count from GetNumberOfLumpsFromBody, since both
// read the same list; the order is the list's.
ZILPResult ZILKPeerBRepExporter::GetLumpFromBodyAt(const ZILKIdentifier& body, int index,
                                                   ZILKIdentifier& lump) {
  int b = 0;
  if (!model_.Find(body.GetEntityValue(), Kind::kBody, b)) return zilk_result::kFailure;
  return PeerAt(model_.Bodies()[b].lumps, index, Kind::kLump, this, lump);
}
// These come from the body's own list of shells, which is kept apart from the list each lump has
// for GetShellFromVolumeAt.
ZILPResult ZILKPeerBRepExporter::GetNumberOfShellsFromBody(const ZILKIdentifier& body, int& count) {
  int b = 0;
  if (!model_.Find(body.GetEntityValue(), Kind::kBody, b)) return zilk_result::kFailure;
  return PeerCount(model_.Bodies()[b].shells.size(), count);
}
ZILPResult ZILKPeerBRepExporter::GetShellFromBodyAt(const ZILKIdentifier& body, int index,
                                                    ZILKIdentifier& shell) {
  int b = 0;
  if (!model_.Find(body.GetEntityValue(), Kind::kBody, b)) return zilk_result::kFailure;
  return PeerAt(model_.Bodies()[b].shells, index, Kind::kShell, this, shell);
}
ZILPResult ZILKPeerBRepExporter::GetNumberOfWiresFromBody(const ZILKIdentifier& body, int& count) {
  int b = 0;
  if (!model_.Find(body.GetEntityValue(), Kind::kBody, b)) return zilk_result::kFailure;
  return PeerCount(model_.Bodies()[b].wires.size(), count);
}
ZILPResult ZILKPeerBRepExporter::GetWireFromBodyAt(const ZILKIdentifier& body, int index,
                                                   ZILKIdentifier& wire) {
  int b = 0;
  if (!model_.Find(body.GetEntityValue(), Kind::kBody, b)) return zilk_result::kFailure;
  return PeerAt(model_.Bodies()[b].wires, index, Kind::kWire, this, wire);
}
// An acorn is a lone vertex of a body. The body lists acorn indices, and each acorn's record is
// nothing but the index of its vertex.
ZILPResult ZILKPeerBRepExporter::GetNumberOfAcornsFromBody(const ZILKIdentifier& body, int& count) {
  int b = 0;
  if (!model_.Find(body.GetEntityValue(), Kind::kBody, b)) return zilk_result::kFailure;
  return PeerCount(model_.Bodies()[b].acorns.size(), count);
}
ZILPResult ZILKPeerBRepExporter::GetAcornFromBodyAt(const ZILKIdentifier& body, int index,
                                                    ZILKIdentifier& acorn) {
  int b = 0;
  if (!model_.Find(body.GetEntityValue(), Kind::kBody, b)) return zilk_result::kFailure;
  return PeerAt(model_.Bodies()[b].acorns, index, Kind::kAcorn, this, acorn);
}

// A volume is its lump: the base names it with the lump's entity value.
ZILPResult ZILKPeerBRepExporter::GetNumberOfShellsFromVolume(const ZILKIdentifier& volume,
                                                             int& count) {
  int l = 0;
  if (!model_.Find(volume.GetEntityValue(), Kind::kLump, l)) return zilk_result::kFailure;
  return PeerCount(model_.Lumps()[l].shells.size(), count);
}
ZILPResult ZILKPeerBRepExporter::GetShellFromVolumeAt(const ZILKIdentifier& volume, int index,
                                                      ZILKIdentifier& shell) {
  int l = 0;
  if (!model_.Find(volume.GetEntityValue(), Kind::kLump, l)) return zilk_result::kFailure;
  return PeerAt(model_.Lumps()[l].shells, index, Kind::kShell, this, shell);
}

ZILPResult ZILKPeerBRepExporter::GetNumberOfFacesFromShell(const ZILKIdentifier& shell,
                                                           int& count) {
  int s = 0;
  if (!model_.Find(shell.GetEntityValue(), Kind::kShell, s)) return zilk_result::kFailure;
  return PeerCount(model_.Shells()[s].faces.size(), count);
}
ZILPResult ZILKPeerBRepExporter::GetFaceFromShellAt(const ZILKIdentifier& shell, int index,
                                                    ZILKIdentifier& face) {
  int s = 0;
  if (!model_.Find(shell.GetEntityValue(), Kind::kShell, s)) return zilk_result::kFailure;
  return PeerAt(model_.Shells()[s].faces, index, Kind::kFace, this, face);
}

// Counts how often the shell's loops use each edge and calls the shell open when one is used less
// than twice. A box uses its 12 edges twice each and is closed; take one face away and four edges
// drop to one use, so it is open.
ZILPResult ZILKPeerBRepExporter::IsShellOpen(const ZILKIdentifier& shell, bool& open) {
  int s = 0;
  if (!model_.Find(shell.GetEntityValue(), Kind::kShell, s)) return zilk_result::kFailure;
  // Keyed by edge index and filled from this shell's faces alone, so a use by a face of another
  // shell does not close an edge here. A seam counts twice through its two coedges in the same
  // face, which keeps a full cylinder's side from looking open.
  std::map<int, int> uses;
  for (int face : model_.Shells()[s].faces) {
    for (int loop : model_.Faces()[face].loops) {
      for (int coedge : model_.Loops()[loop].coedges) ++uses[model_.Coedges()[coedge].edge];
    }
  }
  // Stays so for a shell without faces, since the map is then empty.
  open = false;
  for (const auto& use : uses) {
    // A degenerated edge, such as the one at a sphere's pole, has a single use but shrinks to a
    // point and leaves no gap, so it must not make the shell open.
    if (use.second < 2 && !BRep_Tool::Degenerated(model_.Edges()[use.first].edge)) open = true;
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetNumberOfEdgesFromWire(const ZILKIdentifier& wire, int& count) {
  int w = 0;
  if (!model_.Find(wire.GetEntityValue(), Kind::kWire, w)) return zilk_result::kFailure;
  return PeerCount(model_.Wires()[w].edges.size(), count);
}
// The index comes by reference because the signature has it so; it is only read here. A wire lists
// its edges directly, with no coedges between.
ZILPResult ZILKPeerBRepExporter::GetEdgeFromWireAt(const ZILKIdentifier& wire, int& index,
                                                   ZILKIdentifier& edge) {
  int w = 0;
  if (!model_.Find(wire.GetEntityValue(), Kind::kWire, w)) return zilk_result::kFailure;
  return PeerAt(model_.Wires()[w].edges, index, Kind::kEdge, this, edge);
}
ZILPResult ZILKPeerBRepExporter::GetNumberOfVerticesFromAcorn(const ZILKIdentifier& acorn,
                                                              int& count) {
  int a = 0;
  if (!model_.Find(acorn.GetEntityValue(), Kind::kAcorn, a)) return zilk_result::kFailure;
  // The count is fixed, but the acorn is still looked up first so that an unknown identifier fails
  // instead of answering 1.
  count = 1;
  return zilk_result::kSuccess;
}
ZILPResult ZILKPeerBRepExporter::GetVertexFromAcornAt(const ZILKIdentifier& acorn, int& index,
                                                      ZILKIdentifier& vertex) {
  int a = 0;
  if (!model_.Find(acorn.GetEntityValue(), Kind::kAcorn, a)) return zilk_result::kFailure;
  // The one vertex is wrapped in a list of its own so that PeerAt does the range check: index 0
  // gives the vertex, any other fails.
  return PeerAt({model_.Acorns()[a]}, index, Kind::kVertex, this, vertex);
}

ZILPResult ZILKPeerBRepExporter::GetFaceSurfaceOrientation(const ZILKIdentifier& face,
                                                           bool& forward) {
  int f = 0;
  if (!model_.Find(face.GetEntityValue(), Kind::kFace, f)) return zilk_result::kFailure;
  // Orientation has four values in this library. Internal and external faces count as forward
  // here; only a reversed one turns against its surface.
  forward = model_.Faces()[f].face.Orientation() != TopAbs_REVERSED;
  return zilk_result::kSuccess;
}

// Adds the face's surface to geometry_ and hands back the identifier under which the exporter from
// GetGeometryExporter can read it.
ZILPResult ZILKPeerBRepExporter::GetFaceSurface(const ZILKIdentifier& face,
                                                ZILKIdentifier& surface) {
  int f = 0;
  if (!model_.Find(face.GetEntityValue(), Kind::kFace, f)) return zilk_result::kFailure;
  try {
    surface = geometry_->AddFaceSurface(model_.Faces()[f].face);
  } catch (const Standard_Failure&) {
    // If the call throws, the assignment never happens and the caller's earlier identifier would
    // still be there. Clearing it lets the validity test below answer for both ways of failing,
    // and keeps the exception from crossing an interface that speaks in result codes.
    surface = ZILKIdentifier();
  }
  return surface.IsValid() ? zilk_result::kSuccess : zilk_result::kFailure;
}

// The face is looked up before the pointers are tested, so an unknown face with null arrays gives
// kFailure and not kNullArgument. After a failure the arrays' contents are not to be relied on.
ZILPResult ZILKPeerBRepExporter::GetFaceSpan(const ZILKIdentifier& face, double* u, double* v) {
  int f = 0;
  if (!model_.Find(face.GetEntityValue(), Kind::kFace, f)) return zilk_result::kFailure;
  if (u == nullptr || v == nullptr) return zilk_result::kNullArgument;
  try {
    PeerFaceSpan(model_.Faces()[f].face, u, v);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetNumberOfLoopsFromFace(const ZILKIdentifier& face, int& count) {
  int f = 0;
  if (!model_.Find(face.GetEntityValue(), Kind::kFace, f)) return zilk_result::kFailure;
  return PeerCount(model_.Faces()[f].loops.size(), count);
}
ZILPResult ZILKPeerBRepExporter::GetLoopFromFaceAt(const ZILKIdentifier& face, int& index,
                                                   ZILKIdentifier& loop) {
  int f = 0;
  if (!model_.Find(face.GetEntityValue(), Kind::kFace, f)) return zilk_result::kFailure;
  return PeerAt(model_.Faces()[f].loops, index, Kind::kLoop, this, loop);
}

// Prefers the 2D curves only when no edge of the face is used by another face. A face of a closed
// box shares its edges and gets no preference; a single trimmed sheet gets 2D.
ZILPResult ZILKPeerBRepExporter::GetEdgeGeometryPreferenceFromFace(
    const ZILKIdentifier& face, ZILKEdgeGeometryPreference& preference) {
  // Set before the lookup, so the output is defined on failure too, and the early return in the
  // loop can rely on it.
  preference = ZILKEdgeGeometryNoPreference;
  int f = 0;
  if (!model_.Find(face.GetEntityValue(), Kind::kFace, f)) return zilk_result::kFailure;
  for (int loop : model_.Faces()[f].loops) {
    for (int coedge : model_.Loops()[loop].coedges) {
      const int edge = model_.Coedges()[coedge].edge;
      // A negative index means the coedge has no edge in the table, so there are no uses to look
      // at.
      if (edge < 0) continue;
      for (int use : model_.Edges()[edge].coedges) {
        // Compares faces, not coedges: the two uses of a seam lie in the same face and do not make
        // the edge shared. The first use by another face settles the answer.
        if (model_.Coedges()[use].face != f) return zilk_result::kSuccess;
      }
    }
  }
  // Reached when no shared edge was found, which includes a face without loops.
  preference = ZILKEdgeGeometry2D;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetNumberOfCoedgesFromLoop(const ZILKIdentifier& loop,
                                                            int& count) {
  int l = 0;
  if (!model_.Find(loop.GetEntityValue(), Kind::kLoop, l)) return zilk_result::kFailure;
  return PeerCount(model_.Loops()[l].coedges.size(), count);
}
ZILPResult ZILKPeerBRepExporter::GetCoedgeFromLoopAt(const ZILKIdentifier& loop, int& index,
                                                     ZILKIdentifier& coedge) {
  int l = 0;
  if (!model_.Find(loop.GetEntityValue(), Kind::kLoop, l)) return zilk_result::kFailure;
  return PeerAt(model_.Loops()[l].coedges, index, Kind::kCoedge, this, coedge);
}

ZILPResult ZILKPeerBRepExporter::IsLoopOuter(const ZILKIdentifier& loop, bool& outer) {
  int l = 0;
  if (!model_.Find(loop.GetEntityValue(), Kind::kLoop, l)) return zilk_result::kFailure;
  const ZILKPeerSourceLoop& record = model_.Loops()[l];
  try {
    // The outer wire is worked out from the face at each call. IsSame ignores orientation, which
    // matters because the wire found may be turned differently from the one recorded; IsEqual
    // would then miss it.
    outer = BRepTools::OuterWire(model_.Faces()[record.face].face).IsSame(record.wire);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetFaceFromLoop(const ZILKIdentifier& loop, ZILKIdentifier& face) {
  int l = 0;
  if (!model_.Find(loop.GetEntityValue(), Kind::kLoop, l)) return zilk_result::kFailure;
  face = PeerId(Kind::kFace, model_.Loops()[l].face, this);
  return zilk_result::kSuccess;
}

// Tells whether this use runs along its edge or against it. The orientation is that of `oriented`,
// the edge as the loop holds it, not that of the shared edge record.
ZILPResult ZILKPeerBRepExporter::GetCoedgeEdgeOrientation(const ZILKIdentifier& coedge,
                                                          bool& forward) {
  int c = 0;
  if (!model_.Find(coedge.GetEntityValue(), Kind::kCoedge, c)) return zilk_result::kFailure;
  forward = model_.Coedges()[c].oriented.Orientation() != TopAbs_REVERSED;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetEdgeFromCoedge(const ZILKIdentifier& coedge,
                                                   ZILKIdentifier& edge) {
  int c = 0;
  if (!model_.Find(coedge.GetEntityValue(), Kind::kCoedge, c)) return zilk_result::kFailure;
  edge = PeerId(Kind::kEdge, model_.Coedges()[c].edge, this);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetLoopFromCoedge(const ZILKIdentifier& coedge,
                                                   ZILKIdentifier& loop) {
  int c = 0;
  if (!model_.Find(coedge.GetEntityValue(), Kind::kCoedge, c)) return zilk_result::kFailure;
  loop = PeerId(Kind::kLoop, model_.Coedges()[c].loop, this);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetCoedgePCurve(const ZILKIdentifier& coedge,
                                                 ZILKIdentifier& pcurve) {
  int c = 0;
  if (!model_.Find(coedge.GetEntityValue(), Kind::kCoedge, c)) return zilk_result::kFailure;
  const ZILKPeerSourceCoedge& record = model_.Coedges()[c];
  try {
    // The oriented edge is passed, not the shared one: on a seam the same edge has two 2D curves
    // on the face, and the orientation is what tells them apart.
    pcurve = geometry_->AddCoedgePCurve(record.oriented, model_.Faces()[record.face].face);
  } catch (const Standard_Failure&) {
    // An exception ends as kNotFound as well, so the caller cannot tell it from an edge that
    // simply has no 2D curve.
    pcurve = ZILKIdentifier();
  }
  // An edge may have no 2D curve on a plane: the reader works it out.
  return pcurve.IsValid() ? zilk_result::kSuccess : zilk_result::kNotFound;
}

ZILPResult ZILKPeerBRepExporter::GetCoedgePCurveOrientation(const ZILKIdentifier& coedge,
                                                            bool& forward) {
  // In this library a 2D curve runs the same way as its edge's 3D curve, so a coedge turned
  // against the edge is turned against the 2D curve too.
  return GetCoedgeEdgeOrientation(coedge, forward);
}

ZILPResult ZILKPeerBRepExporter::GetCoedgeDomain(const ZILKIdentifier& coedge, double* domain) {
  int c = 0;
  if (!model_.Find(coedge.GetEntityValue(), Kind::kCoedge, c)) return zilk_result::kFailure;
  if (domain == nullptr) return zilk_result::kNullArgument;
  const ZILKPeerSourceCoedge& record = model_.Coedges()[c];
  try {
    // Asks for the edge's range on this face, the one that goes with the curve from
    // GetCoedgePCurve; GetEdgeDomain gives the range of the edge by itself. `domain` needs room
    // for two values, first and last.
    BRep_Tool::Range(record.oriented, model_.Faces()[record.face].face, domain[0], domain[1]);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
  return zilk_result::kSuccess;
}

// Counts the uses of the edge that the model's table lists for it, in whatever faces they lie: two
// for an ordinary edge between two faces, and two in one face for a seam.
ZILPResult ZILKPeerBRepExporter::GetNumberOfCoedgesFromEdge(const ZILKIdentifier& edge,
                                                            int& count) {
  int e = 0;
  if (!model_.Find(edge.GetEntityValue(), Kind::kEdge, e)) return zilk_result::kFailure;
  return PeerCount(model_.Edges()[e].coedges.size(), count);
}
ZILPResult ZILKPeerBRepExporter::GetCoedgeFromEdgeAt(const ZILKIdentifier& edge, int& index,
                                                     ZILKIdentifier& coedge) {
  int e = 0;
  if (!model_.Find(edge.GetEntityValue(), Kind::kEdge, e)) return zilk_result::kFailure;
  return PeerAt(model_.Edges()[e].coedges, index, Kind::kCoedge, this, coedge);
}

// Start and end belong to the edge and not to a use of it, so a caller that follows a reversed
// coedge goes from the end vertex to the start vertex.
ZILPResult ZILKPeerBRepExporter::GetEdgeStartVertex(const ZILKIdentifier& edge,
                                                    ZILKIdentifier& vertex) {
  int e = 0;
  if (!model_.Find(edge.GetEntityValue(), Kind::kEdge, e)) return zilk_result::kFailure;
  const int start = model_.Edges()[e].start;
  // A negative index marks an edge without a vertex at this end; it must not reach PeerId, which
  // would pack it as it is.
  if (start < 0) return zilk_result::kFailure;
  vertex = PeerId(Kind::kVertex, start, this);
  return zilk_result::kSuccess;
}
ZILPResult ZILKPeerBRepExporter::GetEdgeEndVertex(const ZILKIdentifier& edge,
                                                  ZILKIdentifier& vertex) {
  int e = 0;
  if (!model_.Find(edge.GetEntityValue(), Kind::kEdge, e)) return zilk_result::kFailure;
  const int end = model_.Edges()[e].end;
  if (end < 0) return zilk_result::kFailure;
  vertex = PeerId(Kind::kVertex, end, this);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetEdgeDomain(const ZILKIdentifier& edge, double* domain) {
  int e = 0;
  if (!model_.Find(edge.GetEntityValue(), Kind::kEdge, e)) return zilk_result::kFailure;
  if (domain == nullptr) return zilk_result::kNullArgument;
  // Writes the first and last parameter on the edge's curve, so `domain` needs room for two
  // values.
  BRep_Tool::Range(model_.Edges()[e].edge, domain[0], domain[1]);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetEdgeCurve(const ZILKIdentifier& edge, ZILKIdentifier& curve) {
  int e = 0;
  if (!model_.Find(edge.GetEntityValue(), Kind::kEdge, e)) return zilk_result::kFailure;
  const TopoDS_Edge& shape = model_.Edges()[e].edge;
  // Cleared first so that the kNotFound return below does not leave an earlier curve in the
  // caller's hands.
  curve = ZILKIdentifier();
  // A degenerated edge has no 3D curve by nature. kNotFound keeps that apart from kFailure, which
  // means a curve was expected and could not be had.
  if (BRep_Tool::Degenerated(shape)) return zilk_result::kNotFound;
  try {
    curve = geometry_->AddEdgeCurve(shape);
  } catch (const Standard_Failure&) {
    curve = ZILKIdentifier();
  }
  return curve.IsValid() ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKPeerBRepExporter::GetEdgeCurveOrientation(const ZILKIdentifier& edge,
                                                         bool& forward) {
  int e = 0;
  if (!model_.Find(edge.GetEntityValue(), Kind::kEdge, e)) return zilk_result::kFailure;
  // The same for every edge found: the edge is taken to run along its curve, and a use in the
  // other direction is told by GetCoedgeEdgeOrientation.
  forward = true;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetVertexPoint(const ZILKIdentifier& vertex,
                                                ZILKIdentifier& point) {
  int v = 0;
  if (!model_.Find(vertex.GetEntityValue(), Kind::kVertex, v)) return zilk_result::kFailure;
  try {
    // As with surfaces and curves, the point goes into geometry_ and the identifier is read
    // through the geometry exporter.
    point = geometry_->AddVertexPoint(model_.VertexAt(v));
  } catch (const Standard_Failure&) {
    point = ZILKIdentifier();
  }
  return point.IsValid() ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKPeerBRepExporter::IsVertexExact(const ZILKIdentifier& vertex, bool& exact,
                                               double& tolerance) {
  int v = 0;
  if (!model_.Find(vertex.GetEntityValue(), Kind::kVertex, v)) return zilk_result::kFailure;
  tolerance = BRep_Tool::Tolerance(model_.VertexAt(v));
  // Confusion is 1e-7, the tolerance this library gives by default, so the comparison has to
  // include equality: a vertex at 1e-7 is exact, one at 1e-5 is not.
  exact = tolerance <= Precision::Confusion();
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::IsEdgeExact(const ZILKIdentifier& edge, bool& exact,
                                             double& tolerance) {
  int e = 0;
  if (!model_.Find(edge.GetEntityValue(), Kind::kEdge, e)) return zilk_result::kFailure;
  tolerance = BRep_Tool::Tolerance(model_.Edges()[e].edge);
  // The same limit as for vertices, so edges and vertices are judged alike.
  exact = tolerance <= Precision::Confusion();
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerBRepExporter::GetBoundingBox(const ZILKIdentifier& entity, double* low,
                                                double* high) {
  // Here the pointers are tested before the entity, so null arrays give kNullArgument even for an
  // unknown entity.
  if (low == nullptr || high == nullptr) return zilk_result::kNullArgument;
  ZILKPeerSourceKind kind;
  int index = 0;
  // The order matters: `kind` has no value until the decoding succeeds, and Find then checks that
  // the table really holds such an entity before its index is used below.
  if (!PeerSourceDecode(entity.GetEntityValue(), kind, index) ||
      !model_.Find(entity.GetEntityValue(), kind, index)) {
    return zilk_result::kFailure;
  }
  TopoDS_Shape shape;
  switch (kind) {
    case Kind::kBody:
      shape = model_.Bodies()[index].shape;
      break;
    case Kind::kShell:
      shape = model_.Shells()[index].shape;
      break;
    case Kind::kFace:
      shape = model_.Faces()[index].face;
      break;
    case Kind::kEdge:
      shape = model_.Edges()[index].edge;
      break;
    default:
      // The entity exists, but its kind gets no box here: lumps, loops, coedges, vertices, wires
      // and acorns end this way, apart from kFailure for an unknown one.
      return zilk_result::kNotImplemented;
  }
  try {
    Bnd_Box box;
    // The box takes in the shape's tolerances, so it can be somewhat larger than the exact
    // geometry.
    BRepBndLib::Add(shape, box);
    // A shape without geometry leaves the box void, and reading the corners of a void box throws.
    if (box.IsVoid()) return zilk_result::kFailure;
    // Fills three values in each array, x, y and z, the smallest in `low` and the largest in
    // `high`.
    box.Get(low[0], low[1], low[2], high[0], high[1], high[2]);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
  return zilk_result::kSuccess;
}
