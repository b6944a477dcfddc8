// Ps_SheetBody: the toolkit told which edges of a kept sheet came from which source edge, each
// edge marked with its own tag and given the source edge's attributes (and layers) when asked.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "gk/gk_errmgr.h"
#include "representation/sheet/ps_sheetbody.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The pcurves the edge's coedges carry: the trimmed-sheet maker gives each coedge the pcurve of
// the trim data it was made from. A coedge whose curve cannot be read adds nothing.
void AddCoedgePCurves(int edge, ZILKHashMap<int, int>& edgeOf) {
  Ps_KernelArray<int> coedges;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetCoedges, edge, coedges.count(), coedges.out()) !=
      zilkmil::kResultOk)
    return;
  for (int i = 0; i < coedges.Count(); ++i) {
    int curve = 0;
    int curveClass = zilkmil::kClassNone;
    if (PS_KERNEL_CALL(ZILKMILCoedgeGetCurve, coedges[i], &curve) != zilkmil::kResultOk ||
        curve == 0 ||
        PS_KERNEL_CALL(ZILKMILEntityGetClass, curve, &curveClass) != zilkmil::kResultOk)
      continue;
    if (curveClass == zilkmil::kClassPCurve) edgeOf.Insert(curve, edge);
  }
}

// The SP-curve of each edge of the sheet that has one, and the pcurves of its coedges, to the
// first edge (in the kernel's edge order) that carries it. An edge whose geometry cannot be read
// stays out.
ZILKHashMap<int, int> EdgesBySPCurve(int sheet) {
  ZILKHashMap<int, int> edgeOf;
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, sheet, edges.count(), edges.out()) != zilkmil::kResultOk)
    return edgeOf;
  for (int i = 0; i < edges.Count(); ++i) {
    int curve = 0;
    int curveClass = zilkmil::kClassNone;
    ZILKMILVector start, end;
    ZILKMILDomain interval;
    ZILKMILLogical sense = 1;
    ZILKMILResult result = zilkmil::kResultFailure;
    Ps_RollbackBracket bracket;
    bracket.RunLocked([&] {
      result = PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edges[i], 1, &curve, &curveClass, &start,
                              &end, &interval, &sense);
    });
    const bool failed = bracket.Failed();
    bracket.Close();
    if (failed || result != zilkmil::kResultOk) continue;
    if (curve != 0 && curveClass == zilkmil::kClassSPCurve) edgeOf.Insert(curve, edges[i]);
    AddCoedgePCurves(edges[i], edgeOf);
  }
  return edgeOf;
}

}  // namespace

void Ps_SheetBody::FireTranslateEntityEvent(int sheet) {
  ZILKHashMap<int, int> edgeOf = EdgesBySPCurve(sheet);

  ZILKAttributeExporter* attributes = nullptr;
  if (m_exporter != nullptr && m_exporter->GetAttributeExporter(attributes).IsFailure())
    attributes = nullptr;
  const bool transferAttributes = Ps_OptionIsOn(Ps_OptionDoc::TransferAttribute);
  const bool transferLayers = Ps_OptionIsOn(Ps_OptionDoc::TransferLayer);

  m_edgeCurveMap.ResetCursor();
  ZILKIdentifier source;
  ZILKDynamicArray<int> pcurves;
  while (m_edgeCurveMap.GetNext(source, pcurves)) {
    ZILKIdentifiers targets;
    for (const int pcurve : pcurves) {
      int copy = 0;
      int edge = 0;
      if (!m_pcurveCopyMap.Get(pcurve, copy) || !edgeOf.Get(copy, edge)) continue;
      if (!ZILKGenericMfgAttributeTransfer::SetAttTag(edge, edge))
        Gk_ErrMgr::doAssert("the edge's own tag was not recorded on it", __FILE__, __LINE__);
      const ZILKIdentifier target(reinterpret_cast<const void*>(static_cast<intptr_t>(edge)),
                                  ZILKBRepExporter::ZILKBRepTypeEdge, nullptr, "Ps_EdgeTag",
                                  ZILKIdentifierCastHandle());
      // Without an attribute exporter there is nothing to transfer; that is no failure.
      if (transferAttributes &&
          !Ps_AttribTransfer::TransferAttributes(source, edge, attributes, transferLayers) &&
          attributes != nullptr)
        Gk_ErrMgr::doAssert("the source edge's attributes were not transferred", __FILE__,
                            __LINE__);
      targets.Add(target);
    }
    // Every source edge is answered, also one of which no edge was kept.
    ZILKEndTranslateEntityEvent::Fire(ZILPResult(), source, targets);
  }
}
