// ZILKGenericBRepExporter: the topology identifiers and the walk from bodies down to vertices,
// each answer read from the kernel tag classes on request.
#include <cstring>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "gk/gk_span.h"
#include "gk/zilkbox3d.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_entitytag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_lumptag.h"
#include "tplgy/tags/ps_shelltag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

using zilk_result::kFailure;
using zilk_result::kSuccess;

// Tolerances up to this are exact.
constexpr double kExactTolerance = 5e-9;
// A receiver compares what it built against a face's area to a millionth: the kernel's
// integration is asked ten times closer than that.
constexpr double kMassAccuracy = 1.0 - 1e-7;

// An identifier names a kernel entity when its entity value is set; the tag is its low 32 bits.
// A value whose tag is 0 names nothing either: no tag-class member runs on the null entity.
bool Names(const ZILKIdentifier& id) {
  // Both halves matter: a value such as 0x100000000 is not zero as a whole, yet its low 32 bits
  // are, so the second test refuses it.
  return id.IsValid() && Ps_TagValue(id.GetEntity()) != 0;
}

// Turns an identifier back into the tag class pointer whose members read the kernel. Call it after
// Names has accepted the identifier. The class is picked by the caller and is not compared with
// the identifier's type or class name, so each getter has to ask for the class that
// MakeIdentifier's caller wrapped.
template <class Tag>
Tag* TagOf(const ZILKIdentifier& id) {
  return Ps_TagPointer<Tag>(Ps_TagValue(id.GetEntity()));
}

// The kernel's tolerance of a vertex or an edge and whether it is exact; the outputs are written
// only when the kernel answered.
template <class Query>
ZILPResult ReadExactness(Query query, int entity, bool& exact, double& tolerance) {
  double value = 0.0;
  // The kernel writes into a local first, so a failed query leaves the caller's exact and
  // tolerance as they were.
  if (PS_KERNEL_CALL(query, entity, &value) != zilkmil::kResultOk) return kFailure;
  tolerance = value;
  // FuzzReal gives the comparison some slack, so a tolerance sitting right at 5e-9 counts as exact
  // instead of depending on rounding. The raw tolerance is handed out as well, whichever way this
  // falls.
  exact = Gk_Func::lesseq(value, kExactTolerance, Gk_Def::FuzzReal);
  return kSuccess;
}

// Low and high must each have room for three doubles, filled in the order x, y, z.
void PutCorners(const ZILKBox3D& box, double* low, double* high) {
  const ZILKPoint3D l = box.low();
  const ZILKPoint3D h = box.high();
  low[0] = l.x();
  low[1] = l.y();
  low[2] = l.z();
  high[0] = h.x();
  high[1] = h.y();
  high[2] = h.z();
}

}  // namespace

// The one place where topology identifiers are built. The type states the role the entity plays in
// the walk, the class name states which tag class reads it, and the two need not match: a wire is
// typed as a shell, a volume is read as a lump. The tag is not checked, so a null one still yields
// an identifier, which Names then turns away when it is passed back in.
ZILKIdentifier ZILKGenericBRepExporter::MakeIdentifier(const void* tag, const char* type,
                                                       const char* className) {
  return ZILKIdentifier(tag, type, this, className, ZILKIdentifierCastHandle(nullptr));
}

// ---- Bodies ----------------------------------------------------------------------------------

ZILPResult ZILKGenericBRepExporter::GetNumberOfBodies(int& count) {
  // Without a document the count keeps whatever the caller put there and the answer is still
  // success, so the caller has to initialise it.
  if (document_ != nullptr) count = document_->GetNumberOfSolids();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetBodyAt(int index, ZILKIdentifier& body) {
  // As with the count, no document means success with the body identifier left untouched. The
  // index is passed on unchecked and refers to the same list that GetNumberOfBodies counts.
  if (document_ == nullptr) return kSuccess;
  body = MakeIdentifier(document_->GetSolidAt(index), ZILKBRepTypeBody, "Ps_BodyTag");
  return kSuccess;
}

// Nothing to prepare, because the getters read the kernel when they are asked and build up no
// per-body state here.
ZILPResult ZILKGenericBRepExporter::PreProcessBody(const ZILKIdentifier&) {
  return kSuccess;
}

// The counterpart of PreProcessBody: with nothing set up there, nothing has to be undone here.
ZILPResult ZILKGenericBRepExporter::PostProcessBody(const ZILKIdentifier&) {
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfLumpsFromBody(const ZILKIdentifier& body,
                                                             int& count) {
  if (!Names(body)) return kFailure;
  const Ps_BodyTag* tag = TagOf<Ps_BodyTag>(body);
  const int type = tag->GetBodyType();
  // The body type decides which way down the walk goes. Solid and general bodies are entered
  // through lumps; a sheet body fails here and is entered through GetNumberOfShellsFromBody
  // instead. On failure the count is not written, so it must not be read as zero.
  if (type != zilkmil::kBodyTypeSolid && type != zilkmil::kBodyTypeGeneral) return kFailure;
  count = tag->GetNumberOfLumps();
  return kSuccess;
}

// Does not repeat the body type test of GetNumberOfLumpsFromBody, nor check the index; call it
// after that count succeeded and stay within it.
ZILPResult ZILKGenericBRepExporter::GetLumpFromBodyAt(const ZILKIdentifier& body, int index,
                                                      ZILKIdentifier& lump) {
  if (!Names(body)) return kFailure;
  lump = MakeIdentifier(TagOf<Ps_BodyTag>(body)->GetLumpAt(index), ZILKBRepTypeLump, "Ps_LumpTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfShellsFromBody(const ZILKIdentifier& body,
                                                              int& count) {
  if (!Names(body)) return kFailure;
  const Ps_BodyTag* tag = TagOf<Ps_BodyTag>(body);
  // The complement of the test in GetNumberOfLumpsFromBody: no body type passes both, so shells
  // that hang below a lump are not reported a second time directly under the body.
  if (tag->GetBodyType() != zilkmil::kBodyTypeSheet) return kFailure;
  count = tag->GetNumberOfShells();
  return kSuccess;
}

// Serves the sheet route, though the type is tested in the count alone. Shells of solid and
// general bodies are reached through GetShellFromVolumeAt.
ZILPResult ZILKGenericBRepExporter::GetShellFromBodyAt(const ZILKIdentifier& body, int index,
                                                       ZILKIdentifier& shell) {
  if (!Names(body)) return kFailure;
  shell =
      MakeIdentifier(TagOf<Ps_BodyTag>(body)->GetShellAt(index), ZILKBRepTypeShell, "Ps_ShellTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfWiresFromBody(const ZILKIdentifier& body,
                                                             int& count) {
  if (!Names(body)) return kFailure;
  // No body type test here, unlike lumps and shells: wires are asked for whatever the body is, so
  // a general body can report wires next to its lumps.
  count = TagOf<Ps_BodyTag>(body)->GetNumberOfWires();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetWireFromBodyAt(const ZILKIdentifier& body, int index,
                                                      ZILKIdentifier& wire) {
  if (!Names(body)) return kFailure;
  // A wire is handed out as a shell, in type as well as class. The wire getters below therefore
  // read it through Ps_ShellTag, and changing the class name here means changing them too.
  wire =
      MakeIdentifier(TagOf<Ps_BodyTag>(body)->GetWireAt(index), ZILKBRepTypeShell, "Ps_ShellTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfAcornsFromBody(const ZILKIdentifier& body,
                                                              int& count) {
  if (!Names(body)) return kFailure;
  // All loose vertices of a body are gathered into a single acorn. A body with five of them
  // answers 1 here, and GetNumberOfVerticesFromAcorn then answers 5; a body with none answers 0.
  count = TagOf<Ps_BodyTag>(body)->GetNumberOfAcornVertices() > 0 ? 1 : 0;
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetAcornFromBodyAt(const ZILKIdentifier& body, int,
                                                       ZILKIdentifier& acorn) {
  if (!Names(body)) return kFailure;
  // The acorn has no entity of its own: it is the body again, which is why the acorn getters read
  // it through Ps_BodyTag. With at most one acorn per body the index has no meaning and is
  // ignored.
  acorn = MakeIdentifier(body.GetEntity(), ZILKBRepTypeBody, "Ps_BodyTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfFacesFromBody(const ZILKIdentifier& body,
                                                             int& count) {
  // Faces are not offered directly under a body; they are reached through its shells. The zero is
  // written before the identifier is tested, so the count is defined on failure too, and a bad
  // identifier answers kInvalidInput rather than the kFailure used by the other counts.
  count = 0;
  return Names(body) ? kSuccess : zilk_result::kInvalidInput;
}

// Agrees with the zero count above: no index is valid, so the request fails and the face is left
// alone.
ZILPResult ZILKGenericBRepExporter::GetFaceFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) {
  return kFailure;
}

// ---- Lumps, volumes and shells ---------------------------------------------------------------

ZILPResult ZILKGenericBRepExporter::GetNumberOfVolumesFromLump(const ZILKIdentifier&, int& count) {
  // A volume is a step the receiver's hierarchy has and the tag classes here do not, so a lump
  // stands for exactly one. The lump is not tested here; GetVolumeFromLumpAt does that.
  count = 1;
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetVolumeFromLumpAt(const ZILKIdentifier& lump, int,
                                                        ZILKIdentifier& volume) {
  if (!Names(lump)) return kFailure;
  // Same entity as the lump under another type. The class name stays Ps_LumpTag because the volume
  // getters below read the entity as a lump.
  volume = MakeIdentifier(lump.GetEntity(), ZILKBRepTypeVolume, "Ps_LumpTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfShellsFromVolume(const ZILKIdentifier& volume,
                                                                int& count) {
  if (!Names(volume)) return kFailure;
  count = TagOf<Ps_LumpTag>(volume)->GetNumberOfShells();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetShellFromVolumeAt(const ZILKIdentifier& volume, int index,
                                                         ZILKIdentifier& shell) {
  if (!Names(volume)) return kFailure;
  // The shell gets the same type and class as one taken from a sheet body, so the face getters
  // need not know which route led to it.
  shell = MakeIdentifier(TagOf<Ps_LumpTag>(volume)->GetShellAt(index), ZILKBRepTypeShell,
                         "Ps_ShellTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfFacesFromShell(const ZILKIdentifier& shell,
                                                              int& count) {
  if (!Names(shell)) return kFailure;
  count = TagOf<Ps_ShellTag>(shell)->GetNumberOfFaces();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetFaceFromShellAt(const ZILKIdentifier& shell, int index,
                                                       ZILKIdentifier& face) {
  if (!Names(shell)) return kFailure;
  face =
      MakeIdentifier(TagOf<Ps_ShellTag>(shell)->GetFaceAt(index), ZILKBRepTypeFace, "Ps_FaceTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfEdgesFromWire(const ZILKIdentifier& wire,
                                                             int& count) {
  if (!Names(wire)) return kFailure;
  // The wire is a Ps_ShellTag, and its edges come from the wire edge list, separate from the faces
  // GetNumberOfFacesFromShell counts on the same class.
  count = TagOf<Ps_ShellTag>(wire)->GetNumberOfWireEdges();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeFromWireAt(const ZILKIdentifier& wire, int& index,
                                                      ZILKIdentifier& edge) {
  if (!Names(wire)) return kFailure;
  edge = MakeIdentifier(TagOf<Ps_ShellTag>(wire)->GetWireEdgeAt(index), ZILKBRepTypeEdge,
                        "Ps_EdgeTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfVerticesFromAcorn(const ZILKIdentifier& acorn,
                                                                 int& count) {
  if (!Names(acorn)) return kFailure;
  // The acorn identifier carries the body's entity, so this is the very count that
  // GetNumberOfAcornsFromBody reduced to 0 or 1.
  count = TagOf<Ps_BodyTag>(acorn)->GetNumberOfAcornVertices();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetVertexFromAcornAt(const ZILKIdentifier& acorn, int& index,
                                                         ZILKIdentifier& vertex) {
  if (!Names(acorn)) return kFailure;
  vertex = MakeIdentifier(TagOf<Ps_BodyTag>(acorn)->GetAcornVertexAt(index), ZILKBRepTypeVertex,
                          "Ps_VertexTag");
  return kSuccess;
}

// ---- Faces and loops -------------------------------------------------------------------------

ZILPResult ZILKGenericBRepExporter::GetFaceSurfaceOrientation(const ZILKIdentifier& face,
                                                              bool& forward) {
  if (!Names(face)) return kFailure;
  forward = TagOf<Ps_FaceTag>(face)->IsForward();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetFaceSpan(const ZILKIdentifier& face, double* u, double* v) {
  if (!Names(face)) return kFailure;
  // The span writes straight into the caller's arrays, so both must be real storage and not null.
  TagOf<Ps_FaceTag>(face)->GetSpan().GetDoubles(u, v);
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfLoopsFromFace(const ZILKIdentifier& face,
                                                             int& count) {
  if (!Names(face)) return kFailure;
  count = TagOf<Ps_FaceTag>(face)->GetNumberOfLoops();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetLoopFromFaceAt(const ZILKIdentifier& face, int& index,
                                                      ZILKIdentifier& loop) {
  if (!Names(face)) return kFailure;
  loop = MakeIdentifier(TagOf<Ps_FaceTag>(face)->GetLoopAt(index), ZILKBRepTypeLoop, "Ps_LoopTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeGeometryPreferenceFromFace(
    const ZILKIdentifier& face, ZILKEdgeGeometryPreference& preference) {
  if (!Names(face)) {
    // Unlike the other getters, this one writes its output on failure as well, so a caller that
    // ignores the result still holds a defined value.
    preference = ZILKEdgeGeometryNoPreference;
    return kFailure;
  }
  // The answer does not depend on the face: 3D edge geometry is preferred for every named one,
  // which points the receiver at GetEdgeCurve rather than at GetCoedgePCurve.
  preference = ZILKEdgeGeometry3D;
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfCoedgesFromLoop(const ZILKIdentifier& loop,
                                                               int& count) {
  if (!Names(loop)) return kFailure;
  count = TagOf<Ps_LoopTag>(loop)->GetNumberOfCoedges();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetCoedgeFromLoopAt(const ZILKIdentifier& loop, int& index,
                                                        ZILKIdentifier& coedge) {
  if (!Names(loop)) return kFailure;
  coedge = MakeIdentifier(TagOf<Ps_LoopTag>(loop)->GetCoedgeAt(index), ZILKBRepTypeCoedge,
                          "Ps_CoedgeTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::IsLoopDegenerate(const ZILKIdentifier& loop, bool& degenerate) {
  if (!Names(loop)) return kFailure;
  // An isolated loop is the kind reported as degenerate. Ask this before walking the coedges: for
  // such a loop the vertex from GetVertexFromDegenerateLoop is what describes it.
  degenerate = TagOf<Ps_LoopTag>(loop)->IsIsolated();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::IsLoopOuter(const ZILKIdentifier& loop, bool& outer) {
  if (!Names(loop)) return kFailure;
  outer = TagOf<Ps_LoopTag>(loop)->IsOuter();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetFaceFromLoop(const ZILKIdentifier& loop,
                                                    ZILKIdentifier& face) {
  if (!Names(loop)) return kFailure;
  face = MakeIdentifier(TagOf<Ps_LoopTag>(loop)->GetFace(), ZILKBRepTypeFace, "Ps_FaceTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetVertexFromDegenerateLoop(const ZILKIdentifier& loop,
                                                                ZILKIdentifier& vertex) {
  if (!Names(loop)) return kFailure;
  // Meant for loops that IsLoopDegenerate answered true for; that is not tested again here.
  vertex = MakeIdentifier(TagOf<Ps_LoopTag>(loop)->GetVertex(), ZILKBRepTypeVertex, "Ps_VertexTag");
  return kSuccess;
}

// ---- Coedges ---------------------------------------------------------------------------------

ZILPResult ZILKGenericBRepExporter::GetCoedgeEdgeOrientation(const ZILKIdentifier& coedge,
                                                             bool& forward) {
  if (!Names(coedge)) return kFailure;
  forward = TagOf<Ps_CoedgeTag>(coedge)->IsForward();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeFromCoedge(const ZILKIdentifier& coedge,
                                                      ZILKIdentifier& edge) {
  if (!Names(coedge)) return kFailure;
  edge = MakeIdentifier(TagOf<Ps_CoedgeTag>(coedge)->GetEdge(), ZILKBRepTypeEdge, "Ps_EdgeTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetLoopFromCoedge(const ZILKIdentifier& coedge,
                                                      ZILKIdentifier& loop) {
  if (!Names(coedge)) return kFailure;
  loop = MakeIdentifier(TagOf<Ps_CoedgeTag>(coedge)->GetLoop(), ZILKBRepTypeLoop, "Ps_LoopTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetCoedgeDomain(const ZILKIdentifier& coedge, double* domain) {
  if (!Names(coedge)) return kFailure;
  // The domain array needs room for two doubles, low then high: a domain from 0 to 2.5 is stored
  // as domain[0] = 0 and domain[1] = 2.5.
  const Gk_Domain d = TagOf<Ps_CoedgeTag>(coedge)->GetDomain();
  domain[0] = d.low();
  domain[1] = d.high();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetCoedgePartner(const ZILKIdentifier& coedge,
                                                     ZILKIdentifier& partner) {
  if (!Names(coedge)) return kFailure;
  // The partner is wrapped without a look at what GetPartner returned, so success says that the
  // coedge was named, not that a partner exists. Test the identifier before walking on.
  partner =
      MakeIdentifier(TagOf<Ps_CoedgeTag>(coedge)->GetPartner(), ZILKBRepTypeCoedge, "Ps_CoedgeTag");
  return kSuccess;
}

// ---- Edges and vertices ----------------------------------------------------------------------

ZILPResult ZILKGenericBRepExporter::GetNumberOfCoedgesFromEdge(const ZILKIdentifier& edge,
                                                               int& count) {
  if (!Names(edge)) return kFailure;
  count = TagOf<Ps_EdgeTag>(edge)->GetNumberOfCoedges();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetCoedgeFromEdgeAt(const ZILKIdentifier& edge, int& index,
                                                        ZILKIdentifier& coedge) {
  if (!Names(edge)) return kFailure;
  coedge = MakeIdentifier(TagOf<Ps_EdgeTag>(edge)->GetCoedgeAt(index), ZILKBRepTypeCoedge,
                          "Ps_CoedgeTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeStartVertex(const ZILKIdentifier& edge,
                                                       ZILKIdentifier& vertex) {
  if (!Names(edge)) return kFailure;
  vertex =
      MakeIdentifier(TagOf<Ps_EdgeTag>(edge)->GetStartVertex(), ZILKBRepTypeVertex, "Ps_VertexTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeEndVertex(const ZILKIdentifier& edge,
                                                     ZILKIdentifier& vertex) {
  if (!Names(edge)) return kFailure;
  vertex =
      MakeIdentifier(TagOf<Ps_EdgeTag>(edge)->GetEndVertex(), ZILKBRepTypeVertex, "Ps_VertexTag");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeDomain(const ZILKIdentifier& edge, double* domain) {
  if (!Names(edge)) return kFailure;
  // Same layout as GetCoedgeDomain, but read from the edge itself; the two are separate queries
  // and one should not be used in place of the other.
  const Gk_Domain d = TagOf<Ps_EdgeTag>(edge)->GetDomain();
  domain[0] = d.low();
  domain[1] = d.high();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeCurveOrientation(const ZILKIdentifier& edge,
                                                            bool& forward) {
  if (!Names(edge)) return kFailure;
  forward = TagOf<Ps_EdgeTag>(edge)->IsForward();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::IsVertexExact(const ZILKIdentifier& vertex, bool& exact,
                                                  double& tolerance) {
  if (!Names(vertex)) return kFailure;
  // Goes to the kernel by number instead of through Ps_VertexTag, so the plain tag value is
  // passed. Kernel failure comes back as kFailure, and so is distinct from a vertex that is merely
  // not exact.
  return ReadExactness(ZILKMILVertexGetTolerance, Ps_TagValue(vertex.GetEntity()), exact,
                       tolerance);
}

ZILPResult ZILKGenericBRepExporter::IsEdgeExact(const ZILKIdentifier& edge, bool& exact,
                                                double& tolerance) {
  if (!Names(edge)) return kFailure;
  return ReadExactness(ZILKMILEdgeGetTolerance, Ps_TagValue(edge.GetEntity()), exact, tolerance);
}

ZILPResult ZILKGenericBRepExporter::GetNumberOfEdgesFromVertex(const ZILKIdentifier& vertex,
                                                               int& count) {
  if (!Names(vertex)) return kFailure;
  count = TagOf<Ps_VertexTag>(vertex)->GetNumberOfEdges();
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeFromVertexAt(const ZILKIdentifier& vertex, int& index,
                                                        ZILKIdentifier& edge) {
  if (!Names(vertex)) return kFailure;
  edge =
      MakeIdentifier(TagOf<Ps_VertexTag>(vertex)->GetEdgeAt(index), ZILKBRepTypeEdge, "Ps_EdgeTag");
  return kSuccess;
}

// ---- Boxes, copies and body kinds ------------------------------------------------------------

ZILPResult ZILKGenericBRepExporter::GetBoundingBox(const ZILKIdentifier& entity, double* low,
                                                   double* high) {
  if (!Names(entity)) return kFailure;
  // The strings are compared by content, and both have to match. Wires carry the same type and
  // class as shells, so they take the same branch as shells do.
  const bool shell = std::strcmp(entity.GetType(), "ZILKBRepTypeShell") == 0 &&
                     std::strcmp(entity.GetClassName(), "Ps_ShellTag") == 0;
  if (!shell) {
    ZILKMILBox bounds;
    // The kernel boxes whatever entity the tag names. An acorn identifier holds its body's tag, so
    // its box is that of the whole body, not of the loose vertices alone.
    if (PS_KERNEL_CALL(ZILKMILBounds, Ps_TagValue(entity.GetEntity()), &bounds) !=
        zilkmil::kResultOk) {
      return kFailure;
    }
    low[0] = bounds.x_low;
    low[1] = bounds.y_low;
    low[2] = bounds.z_low;
    high[0] = bounds.x_high;
    high[1] = bounds.y_high;
    high[2] = bounds.z_high;
    return kSuccess;
  }
  const Ps_ShellTag* tag = TagOf<Ps_ShellTag>(entity);
  // The owning body is needed to find out whether the shell is alone in it; without a body that
  // cannot be decided and the request fails.
  const Ps_BodyTag* body = TagOf<Ps_EntityTag>(entity)->GetBody();
  if (body == nullptr) return kFailure;
  ZILKBox3D box;
  // When the body has a single shell, the body's own box is taken and no faces are visited. With
  // several, that box would also cover the other shells and be too large for this one.
  if (body->GetNumberOfShells() > 1) {
    // One shell of several: the union of its own faces' boxes.
    for (const Ps_FaceTag* face : tag->GetFaces()) {
      // A null entry adds nothing and is passed over, whereas a face whose box cannot be read
      // fails the whole request below, since a union without it could be too small.
      if (face == nullptr) continue;
      ZILKBox3D faceBox;
      // The face goes back through its tag value to the entity class, the same way TagOf makes its
      // pointers.
      if (Ps_TagPointer<Ps_EntityTag>(Ps_TagValue(face))->GetBoundingBox(faceBox).IsFailure()) {
        return kFailure;
      }
      // Grows the box to cover both: faces spanning 0 to 2 and 1 to 5 in x leave 0 to 5.
      box.ExtendTo(faceBox);
    }
  } else if (body->GetBoundingBox(box).IsFailure()) {
    return kFailure;
  }
  // Reached by both shell routes once the box is complete, so no failure above leaves half-written
  // corners behind.
  PutCorners(box, low, high);
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetFaceArea(const ZILKIdentifier& face, double& area) {
  if (!Names(face)) return kFailure;
  // The kernel takes a count and an array of tags; a named local gives it an address to read, as
  // an array of one.
  const int tag = Ps_TagValue(face.GetEntity());
  ZILKMILTplgyMassPropsOpt request;  // the amount alone
  double measured = -1.0, mass = 0.0;
  ZILKMILVector centre;
  // The accuracy passed is 0.9999999. For a face of area 100, a receiver comparing to a millionth
  // allows 1e-4, while this asks for about 1e-5. Mass and centre have to be supplied as outputs
  // but are dropped.
  if (PS_KERNEL_CALL(ZILKMILGetMassProps, 1, &tag, kMassAccuracy, &request, &measured, &mass,
                     &centre, nullptr, nullptr, ZILKMILLogical(0)) != zilkmil::kResultOk) {
    return kFailure;
  }
  // Written after the kernel succeeded, so the starting value of -1 does not reach the caller.
  area = measured;
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::Copy(const ZILKIdentifier& body, ZILKIdentifier& copy) {
  if (!Names(body)) return kFailure;
  // Makes a new body, separate from the one passed in. This method keeps no note of it, so the
  // returned identifier is the caller's handle on the copy.
  const Ps_BodyTag* made = TagOf<Ps_BodyTag>(body)->Copy();
  if (made == nullptr) return kFailure;
  copy = MakeIdentifier(made, ZILKBRepTypeBody, "Ps_BodyTag");
  return kSuccess;
}

bool ZILKGenericBRepExporter::IsWireBody(const ZILKIdentifier& body) {
  // There is no result code to report a bad identifier with, and it answers true. Test the
  // identifier first where true is to mean that a body was really examined.
  if (!Names(body)) return true;
  return TagOf<Ps_BodyTag>(body)->HasWires();
}

bool ZILKGenericBRepExporter::IsAcornBody(const ZILKIdentifier& body) {
  // The same convention as IsWireBody, so an identifier that names nothing answers true to both
  // questions and the two cannot be treated as excluding each other.
  if (!Names(body)) return true;
  return TagOf<Ps_BodyTag>(body)->IsAcornBody();
}
