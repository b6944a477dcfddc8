// The wire creator's shared pieces: transfer options, reports and clean-ups.
#include "representation/creators/zilkgenericwirecreator_support.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilkmil/zilkmil.h"

// Small steps that the wire creator's routes run around their kernel work: reading the transfer
// switches, copying attributes, announcing what was made from which source entity, logging
// failures and deleting leftovers. They keep no state of their own and hand no failure back, so a
// route decides success from its own calls. The deletions take 0 or an empty list as nothing to
// do, which lets a route clean up without tracking how far it got.
Ps_WireTransferOptions Ps_WireTransferOptions::Read() {
  return {Ps_OptionIsOn(Ps_OptionDoc::TransferAttribute),
          Ps_OptionIsOn(Ps_OptionDoc::TransferLayer)};
}

void Ps_WireTransferAttributes(const ZILKIdentifier& source, int tag,
                               ZILKAttributeExporter* attributes,
                               const Ps_WireTransferOptions& transfer) {
  // The layer switch only qualifies this transfer: with attribute false, a true layer moves
  // nothing.
  if (!transfer.attribute) return;
  // Every attribute is tried on its own: one the entity refuses leaves the others in place.
  (void)Ps_AttribTransfer::TransferAttributes(source, tag, attributes, transfer.layer);
}

void Ps_WireReportMade(const ZILKIdentifier& source, int tag, const char* type,
                       const char* className) {
  // The tag's number travels as the pointer value itself; it is not an address to read through.
  const ZILKIdentifier made(reinterpret_cast<void*>(static_cast<uintptr_t>(tag)), type, nullptr,
                            className);
  if (ZILKEndTranslateEntityEvent::Fire(ZILPResult(), source, made))
    ZILKGenericMfgAttributeTransfer::SetAttTag(tag, tag);
}

void Ps_WireNotMade(const std::string& text) {
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
  Ps_WireLog(text);
}

void Ps_WireLog(const std::string& text) {
  Ps_System::GetStream() << text.c_str() << ZILKLineEnd();
}

void Ps_WireDeleteBodies(const int* bodies, int n) {
  if (n > 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, n, bodies);
}

void Ps_WireDeleteFreeCurve(int curve) {
  if (curve == 0) return;
  Ps_KernelArray<int> edges;
  // A failed query counts as in use: the curve goes only when the kernel answers with zero edges.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILGetCurveEdges, curve, edges.count(), edges.out()) !=
          zilkmil::kResultOk ||
      edges.Count() > 0)
    return;
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
}

void Ps_WireDeletePoint(int point) {
  if (point != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &point);
}
