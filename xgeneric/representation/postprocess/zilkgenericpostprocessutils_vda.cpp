// The VDA body branch of the post-processing: sliver sheets deleted, sliver faces taken out of
// sheets, sheets remade from their surfaces, and wires cut apart by the fault their check finds.
#include <set>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/postprocess/ps_postprocesschecks.h"
#include "representation/postprocess/ps_postprocessdocument.h"
#include "representation/postprocess/ps_postprocesspieces.h"
#include "representation/postprocess/ps_postprocesssewing.h"
#include "representation/postprocess/ps_postprocesswirecuts.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_entitytag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil.h"

namespace {

using BodyList = Ps_PostprocessPieces::BodyList;

bool Delete(int body) {
  return Ps_TagPointer<Ps_EntityTag>(body)->Delete();
}

// The sliver faces of a sheet taken out; true with the resulting bodies in `out`. Results with a
// kind of fault the sheet did not have are taken back, and the sheet stays as it was.
bool RemoveSliverFaces(int body, BodyList& out) {
  std::set<int> codes;
  if (!Ps_PostprocessPieces::FaultCodes(body, codes)) return false;
  BodyList results;
  bool removed = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    removed = Ps_PostProcessUtil(body).RemoveSliverFaces(&results);
    for (const std::int64_t entry : results) {
      std::set<int> found;
      bool sound = Ps_PostprocessPieces::FaultCodes(static_cast<int>(entry), found);
      for (const int code : found) sound = sound && codes.count(code) > 0;
      if (!sound) Ps_Rollback::GetErrorStatus() = true;
    }
  });
  bracket.Close();
  if (!removed) return false;
  if (bracket.Failed() && bracket.RolledBack()) return false;
  // Without a milestone the subtraction cannot be taken back: its results are what is left.
  if (bracket.Failed())
    ZILKWarningEvent::Fire("The sliver faces of a sheet were removed with new faults");
  if (!Ps_PostprocessPieces::Holds(results, body) && Ps_IsAlive(body) && !Delete(body))
    ZILKWarningEvent::Fire("A sheet whose sliver faces were removed could not be deleted");
  out.Add(results);
  return true;
}

// The sheet remade from its face's surface with the sheet's and the face's attributes; the sheet
// to go on with, the old one deleted. The old sheet when no sound new one was made.
int RemakeFromSurface(int body) {
  Ps_PostProcessUtil util(body);
  if (!util.RemakeSheetFromSurface()) return body;
  const int sheet = util.GetBody();
  const std::vector<int> oldFaces = Ps_BodyFaces(body);
  const std::vector<int> newFaces = Ps_BodyFaces(sheet);
  const bool kept = oldFaces.size() == 1 && newFaces.size() == 1 &&
                    Ps_AttribTransfer::CopyAttributes(body, sheet) &&
                    Ps_AttribTransfer::CopyAttributes(oldFaces[0], newFaces[0]);
  if (kept && Delete(body)) return sheet;
  Ps_DeleteIfAlive(sheet);
  return body;
}

// A wire repaired by the first fault of its check (Ps_PostprocessWireCuts::Cut). True with the
// pieces in `out` and the body deleted; false, the body as it was, when there was nothing to do
// or the pieces were given up.
bool RepairWire(int body, BodyList& out) {
  Ps_KernelFaults faults;
  if (!Ps_PostprocessChecks::Run(body, Ps_PostprocessChecks::Default(), faults)) return false;
  BodyList pieces;
  if (!Ps_PostprocessWireCuts::Cut(body, faults, false, pieces) ||
      !Ps_PostprocessPieces::TakePlace(body, pieces))
    return false;
  out.Add(pieces);
  return true;
}

}  // namespace

ZILPResult ZILKGenericPostprocessUtils::PostProcessVdaBrep(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return 0;
  const ZILKDynamicArray<Ps_BodyTag*> bodies = Ps_CopyArray(document->GetSolids());
  BodyList out;
  for (int i = 0; i < bodies.Count(); ++i) {
    int body = Ps_TagValue(bodies[i]);
    const int type = Ps_PostprocessPieces::TypeOf(body);
    if (type == zilkmil::kBodyTypeSheet) {
      if (ZILKGenericPostprocessUtils::IsRemovableSliverSheet(
              body, Ps_PostprocessPieces::HasOneLoop(body), true) &&
          Delete(body))
        continue;
      if (RemoveSliverFaces(body, out)) continue;
      body = RemakeFromSurface(body);
    } else if (type == zilkmil::kBodyTypeWire || type == zilkmil::kBodyTypeGeneral) {
      if (RepairWire(body, out)) continue;
    }
    out.Add(body);
    Ps_PostprocessSewing::FireRepairEvent(i);
  }
  document->EmptyBodyVector();
  for (const std::int64_t body : out)
    document->AppendBody(Ps_TagPointer<Ps_BodyTag>(static_cast<int>(body)));
  return 0;
}
