// The CATIA V4 and V5 body branches of the post-processing: self-crossing wires cut apart, rubber
// faces deleted, and the bodies of a trim-route import taken apart into one sheet per face.
#include <set>
#include <vector>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "representation/postprocess/ps_postprocesschecks.h"
#include "representation/postprocess/ps_postprocessdocument.h"
#include "representation/postprocess/ps_postprocesspieces.h"
#include "representation/postprocess/ps_postprocesssewing.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_entitytag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil.h"

namespace {

using BodyList = Ps_PostprocessPieces::BodyList;

// The pieces of a wire cut where its first self-crossing fault lies; none when the body is not a
// wire, has no such fault, or the pieces were given up (the body then stays as it was).
BodyList CutAtCrossing(int body) {
  if (Ps_PostprocessPieces::TypeOf(body) != zilkmil::kBodyTypeWire) return BodyList();
  Ps_KernelFaults faults;
  if (!Ps_PostprocessChecks::Run(body, Ps_PostprocessChecks::Default(), faults)) return BodyList();
  std::set<int> codes;
  int crossing = -1;
  for (int i = 0; i < faults.Count(); ++i) {
    codes.insert(faults[i].code);
    if (crossing < 0 && faults[i].code == zilkmil::kFaultGeomSelfIntersects) crossing = i;
  }
  if (crossing < 0) return BodyList();
  const BodyList pieces =
      Ps_PostProcessUtil(body).SplitWireAtFaultPoints(faults[crossing].position);
  if (!Ps_PostprocessPieces::Replace(body, codes, pieces)) return BodyList();
  return pieces;
}

// True when the trim route made the bodies: the topology route off and the trim route on.
bool TrimRouteWasTaken() {
  const Gk_Option* topology =
      Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy);
  const Gk_Option* trim =
      Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Trim);
  bool topologyOn = true;
  bool trimOn = false;
  if (topology == nullptr || trim == nullptr || topology->GetValue(topologyOn).IsFailure() ||
      trim->GetValue(trimOn).IsFailure())
    return false;
  return !topologyOn && trimOn;
}

// True when the body holds something besides its faces: a wire edge or a lone vertex. Also true
// when the kernel cannot list its edges or vertices, so that nothing unseen is lost.
bool HoldsMoreThanFaces(int body) {
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, body, edges.count(), edges.out()) != zilkmil::kResultOk)
    return true;
  for (int i = 0; i < edges.Count(); ++i)
    if (Ps_BodyTag::IsWireEdgeTag(edges[i])) return true;
  Ps_KernelArray<int> vertices;
  if (PS_KERNEL_CALL(ZILKMILBodyGetVertices, body, vertices.count(), vertices.out()) !=
      zilkmil::kResultOk)
    return true;
  for (int i = 0; i < vertices.Count(); ++i)
    if (Ps_BodyTag::IsLoneVertexTag(vertices[i])) return true;
  return false;
}

// One sheet per face of the body with the body's attributes, the body deleted, when every face
// gives its sheet and the body holds nothing else; otherwise the sheets made go and the body stays
// (false). A body without faces stays too.
bool SheetPerFace(int body, ZILKDynamicArray<int>& sheets) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, body, faces.count(), faces.out()) != zilkmil::kResultOk ||
      faces.Count() == 0 || HoldsMoreThanFaces(body))
    return false;
  std::vector<int> made;
  bool complete = true;
  for (int i = 0; i < faces.Count() && complete; ++i) {
    int sheet = 0;
    const int face = faces[i];
    complete = PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, 1, &face, &sheet) == zilkmil::kResultOk &&
               sheet != 0;
    if (sheet != 0) made.push_back(sheet);
    // The face's attributes come with its copy; the body's (its name, layer, colour) are given
    // to each sheet that takes its place.
    complete = complete && Ps_AttribTransfer::CopyAttributes(body, sheet);
  }
  if (!complete || !Ps_TagPointer<Ps_EntityTag>(body)->Delete()) {
    for (const int sheet : made) Ps_DeleteIfAlive(sheet);
    return false;
  }
  for (const int sheet : made) sheets.Add(sheet);
  return true;
}

// Deletes the body's faces without a surface, all of them or none: the kernel refuses a solid's
// and may stop half way, and such a body is taken back to what it was.
void DeleteRubberFacesOrNone(int body) {
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILBodyDeleteRubberFaces, body) != zilkmil::kResultOk)
      Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}

}  // namespace

ZILPResult ZILKGenericPostprocessUtils::PostProcessCatiaV4Brep(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return 0;
  const ZILKDynamicArray<Ps_BodyTag*> bodies = Ps_CopyArray(document->GetSolids());
  ZILKDynamicArray<Ps_BodyTag*> kept;
  for (int i = 0; i < bodies.Count(); ++i) {
    const int body = Ps_TagValue(bodies[i]);
    const BodyList pieces = CutAtCrossing(body);
    if (pieces.Count() > 0) {
      for (const std::int64_t piece : pieces)
        kept.Add(Ps_TagPointer<Ps_BodyTag>(static_cast<int>(piece)));
      continue;
    }
    if (Ps_ClassOf(body) != zilkmil::kClassNone) kept.Add(bodies[i]);
    Ps_PostprocessSewing::FireRepairEvent(i);
  }
  document->EmptyBodyVector();
  for (Ps_BodyTag* body : kept) document->AppendBody(body);
  return 0;
}

ZILPResult ZILKGenericPostprocessUtils::PostProcessCatiaV5Brep(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return 0;
  const ZILKDynamicArray<Ps_BodyTag*> bodies = Ps_CopyArray(document->GetSolids());
  for (int i = 0; i < bodies.Count(); ++i) {
    DeleteRubberFacesOrNone(Ps_TagValue(bodies[i]));
    Ps_PostprocessSewing::FireRepairEvent(i);
  }
  if (!TrimRouteWasTaken()) return 0;

  // Points and wires stay as they are; a body that cannot be taken apart whole stays too.
  ZILKDynamicArray<int> sheets;
  ZILKDynamicArray<int> kept;
  for (Ps_BodyTag* entry : bodies) {
    const int body = Ps_TagValue(entry);
    const int type = Ps_PostprocessPieces::TypeOf(body);
    const bool pointOrWire = type == zilkmil::kBodyTypeAcorn || type == zilkmil::kBodyTypeMinimum ||
                             type == zilkmil::kBodyTypeWire;
    if (pointOrWire || !SheetPerFace(body, sheets)) kept.Add(body);
  }
  document->ResetEntities(sheets);
  for (const int body : kept)
    if (!document->AddEntity(body))
      ZILKWarningEvent::Fire("A body could not be listed again after the CATIA V5 post-processing");
  return 0;
}
