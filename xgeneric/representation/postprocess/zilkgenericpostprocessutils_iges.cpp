// The IGES post-processing of a document's bodies.
#include <cstdint>
#include <cstdio>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_string.h"
#include "representation/postprocess/ps_postprocesschecks.h"
#include "representation/postprocess/ps_postprocessiges.h"
#include "representation/postprocess/ps_postprocessparts.h"
#include "representation/postprocess/ps_postprocesssewing.h"
#include "representation/postprocess/ps_postprocesswirecuts.h"
#include "representation/postprocess/ps_postprocesswires.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/tags/ps_entitytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

using IgesBodyList = ZILKDynamicArray<Ps_BodyTag*>;

struct IgesLists {
  IgesBodyList others;
  IgesBodyList wires;
  IgesBodyList points;
};

// Tells the user that the body leaves the document, and why.
void ReportDropped(int body, const char* reason) {
  char text[160];
  std::snprintf(text, sizeof text, "Body %d was left out of the document: %s", body, reason);
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}

// Repairs a wire or mixed body by the first fault of its check. True when the body has been
// dealt with (cut, its pieces in the wires; or dropped); false when it goes to the wires as it is.
bool RepairWire(int body, IgesLists& lists) {
  Ps_KernelFaults faults;
  if (!Ps_PostprocessChecks::Run(body, Ps_PostprocessChecks::Default(), faults) || faults.IsEmpty())
    return false;
  if (faults[0].code == zilkmil::kFaultSPCurveInvalid) {
    if (!Ps_PostProcessUtil(body).IsOutsideSizeBox()) return false;
    // A wire reaching past the size box cannot be saved; it stays in the partition, out of the
    // document, and the user is told.
    ReportDropped(body, "it reaches outside the size box");
    return true;
  }
  Ps_PostprocessPieces::BodyList pieces;
  if (!Ps_PostprocessWireCuts::Cut(body, faults, true, pieces) ||
      !Ps_PostprocessPieces::TakePlace(body, pieces))
    return false;
  for (const std::int64_t piece : pieces)
    lists.wires.Add(Ps_TagPointer<Ps_BodyTag>(static_cast<int>(piece)));
  return true;
}

// A sheet that is a sliver is deleted when slivers are to go and the sheet is to be sewn or
// has faults of its own.
bool IsSheetToDelete(int body, bool removeSlivers, bool sew) {
  if (!removeSlivers) return false;
  if (!sew && ZILKGenericPostprocessUtils::GetBodyFaultCount(body) <= 0) return false;
  return ZILKGenericPostprocessUtils::IsRemovableSliverSheet(
      body, Ps_PostprocessPieces::HasOneLoop(body), false);
}

// Removes the redundant topology of a body the sewing left with problems, kept only when the
// body checks no worse afterwards.
void RemoveRedundantTopology(int body) {
  const int before = ZILKGenericPostprocessUtils::GetBodyFaultCount(body);
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    if (PS_KERNEL_CALL(ZILKMILDeleteRedundantTplgy, body) != zilkmil::kResultOk) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    const int after = ZILKGenericPostprocessUtils::GetBodyFaultCount(body);
    if (after < 0 || (before >= 0 && after > before)) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}

}  // namespace

void Ps_PostprocessIges::Run(Ps_DocumentTag* document, bool assemblyWires) {
  const bool noHealing = Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing);
  const bool removeSlivers = Ps_OptionIsOn(Ps_OptionDoc::RemoveSliverSheets) && !noHealing;
  const bool heal = Ps_OptionIsOn(Ps_OptionDoc::DoHealing) && !noHealing;
  const bool sew = Ps_OptionIsOn(Ps_OptionDoc::SewBody);

  const IgesBodyList bodies = Ps_CopyArray(document->GetSolids());
  IgesLists lists;
  for (int i = 0; i < bodies.Count(); ++i) {
    Ps_BodyTag* const tag = bodies[i];
    const int body = Ps_TagValue(tag);
    // A body whose type cannot be read goes on as an other body.
    const int type = Ps_PostprocessPieces::TypeOf(body);
    switch (type) {
      case zilkmil::kBodyTypeAcorn:
      case zilkmil::kBodyTypeMinimum:  // a point made into a body: a point too
        lists.points.Add(tag);
        break;
      case zilkmil::kBodyTypeWire:
      case zilkmil::kBodyTypeGeneral:
        if (heal && RepairWire(body, lists)) continue;
        lists.wires.Add(tag);
        break;
      case zilkmil::kBodyTypeSheet:
        if (IsSheetToDelete(body, removeSlivers, sew)) {
          // A sliver still placed somewhere stays for its placements, out of the list.
          static_cast<void>(Ps_PostprocessParts::DeleteIfUnplaced(body));
          continue;
        }
        lists.others.Add(tag);
        break;
      default:
        lists.others.Add(tag);
        break;
    }
    Ps_PostprocessSewing::FireRepairEvent(i);
  }

  // The body list is read again at the end, so the parts the repair replaces leave it there.
  if (assemblyWires) Ps_PostprocessWires::RepairAssemblies(document);

  Ps_PostprocessSewing::Outcome sewing;
  if (sew) sewing = Ps_PostprocessSewing::Sew(lists.others);

  document->EmptyBodyVector();
  const bool clean = sew && sewing.result.IsSuccess() &&
                     (sewing.problemGroups || sewing.checkFaults) && !noHealing;
  for (Ps_BodyTag* tag : lists.others) {
    if (clean) RemoveRedundantTopology(Ps_TagValue(tag));
  }
  // A listed body that was also an assembly part may have been replaced by the wire repair.
  for (const IgesBodyList* list : {&lists.others, &lists.wires, &lists.points}) {
    for (Ps_BodyTag* tag : *list) {
      if (Ps_IsAlive(Ps_TagValue(tag))) document->AppendBody(tag);
    }
  }
}

ZILPResult ZILKGenericPostprocessUtils::PostProcessIgesBrep(Ps_DocumentTag* document) {
  if (document != nullptr) Ps_PostprocessIges::Run(document, false);
  return ZILPResult();
}
