// The check-driven wire repairs of assembly parts: a wire part cut into pieces that take its
// place in every placement, all or none, and the assemblies' parts repaired so.
#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/postprocess/ps_postprocesschecks.h"
#include "representation/postprocess/ps_postprocessdocument.h"
#include "representation/postprocess/ps_postprocessparts.h"
#include "representation/postprocess/ps_postprocesswirecuts.h"
#include "representation/postprocess/ps_postprocesswires.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The parts an assembly places directly, in a list of its own (the repairs change the assembly);
// false when the kernel cannot list them.
bool PwPartsOf(int assembly, ZILKDynamicArray<int>& parts) {
  Ps_KernelArray<int> listed;
  if (PS_KERNEL_CALL(ZILKMILAssemblyGetParts, assembly, listed.count(), listed.out()) !=
      zilkmil::kResultOk)
    return false;
  parts = Ps_CopyArray(listed);
  return true;
}

}  // namespace

bool ZILKGenericPostprocessUtils::RepairWireBody(int part) {
  int type = -1;
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, part, &type) != zilkmil::kResultOk) return false;
  if (type != zilkmil::kBodyTypeWire && type != zilkmil::kBodyTypeGeneral) return false;

  Ps_KernelFaults faults;
  if (!Ps_PostprocessChecks::Run(part, Ps_PostprocessChecks::Default(), faults) || faults.IsEmpty())
    return false;
  Ps_PostprocessPieces::BodyList cut;
  if (!Ps_PostprocessWireCuts::Cut(part, faults, true, cut)) return false;
  ZILKDynamicArray<int> pieces;
  for (const std::int64_t piece : cut) pieces.Add(static_cast<int>(piece));
  if (ReplacePartByPieces(part, pieces)) return true;
  // The part keeps its places: the pieces made for it go.
  for (const int piece : pieces)
    // A piece an instance still places (one that refused to go back) stays with it.
    if (piece != part) static_cast<void>(Ps_PostprocessParts::DeleteIfUnplaced(piece));
  return false;
}

bool ZILKGenericPostprocessUtils::RepairEntityWires(int entity) {
  switch (Ps_ClassOf(entity)) {
    case zilkmil::kClassBody:
      return RepairWireBody(entity);
    case zilkmil::kClassAssembly:
      return RepairAssemblyWires(entity);
    default:
      return false;
  }
}

bool ZILKGenericPostprocessUtils::RepairAssemblyWires(int assembly) {
  ZILKDynamicArray<int> parts;
  if (!PwPartsOf(assembly, parts) || parts.IsEmpty()) return false;
  for (const int part : parts) {
    const int partClass = Ps_ClassOf(part);
    if (partClass == zilkmil::kClassBody) {
      static_cast<void>(RepairWireBody(part));  // a part without a repair stays as it is
    } else if (partClass == zilkmil::kClassAssembly) {
      // A sub-assembly without parts stays as it is.
      static_cast<void>(RepairAssemblyWires(part));
    }
  }
  return true;
}

bool ZILKGenericPostprocessUtils::ReplacePartByPieces(int part,
                                                      const ZILKDynamicArray<int>& pieces) {
  if (part == 0 || pieces.IsEmpty()) return false;
  ZILKDynamicArray<int> instances;
  if (!Ps_ReferringInstances(part, instances) || instances.IsEmpty()) return false;
  int placed = 0;
  if (!Ps_PostprocessParts::Replace(part, instances, pieces, &placed)) return false;
  // Left in the partition, the part would be saved loose beside its pieces.
  for (const int piece : pieces)
    if (piece == part) return true;
  if (Ps_PostprocessParts::DeleteIfUnplaced(part)) return true;
  // The part cannot go: its instances place it again, and what was made for them goes.
  static_cast<void>(Ps_PostprocessParts::PutBack(part, instances, pieces, placed));
  return false;
}

ZILPResult ZILKGenericPostprocessUtils::PostProcessIgesAssembly(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return ZILPResult(0);
  Ps_PostprocessWires::RepairAssemblies(document);
  document->RemoveEmptyAssemblies();
  return ZILPResult(0);
}

void Ps_PostprocessWires::RepairAssemblies(Ps_DocumentTag* document) {
  if (document == nullptr || Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing)) return;
  const ZILKDynamicArray<Ps_AssemblyTag*> assemblies = Ps_CopyArray(document->GetAssemblies());
  for (Ps_AssemblyTag* listed : assemblies) {
    // Only an assembly has parts: anything else listed among the assemblies is passed over.
    const int assembly = Ps_TagValue(listed);
    if (Ps_ClassOf(assembly) != zilkmil::kClassAssembly) continue;
    ZILKDynamicArray<int> parts;
    if (!PwPartsOf(assembly, parts)) continue;
    for (const int part : parts)
      // A part without a repair stays as it is.
      static_cast<void>(ZILKGenericPostprocessUtils::RepairEntityWires(part));
  }
  Ps_PostprocessParts::DropDeadBodies(document);
}
