// The curve-geometry repair of wire and mixed bodies, chosen by their first check fault.
#include "tplgy/healing/shared/ps_curvegeomrepair.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_kernelrecordarray.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"

namespace {

Ps_PostProcessUtil::BodyList Alone(int body) {
  Ps_PostProcessUtil::BodyList list;
  list.Add(body);
  return list;
}

}  // namespace

Ps_PostProcessUtil::BodyList Ps_FixCurveGeomErrors(Ps_BodyTag* bodyTag) {
  const int body = Ps_TagValue(bodyTag);
  if (Ps_OptionDoc::FixCurveGeomErrors != nullptr &&
      !Ps_OptionIsOn(Ps_OptionDoc::FixCurveGeomErrors))
    return Alone(body);

  int type = -1;
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, body, &type) != zilkmil::kResultOk) return Alone(body);
  if (type != zilkmil::kBodyTypeWire && type != zilkmil::kBodyTypeGeneral) return Alone(body);

  // A check that fails counts as a check without faults.
  ZILKMILBodyCheckOpt options;
  Ps_KernelRecordArray<ZILKMILCheckError> faults;
  if (PS_KERNEL_CALL(ZILKMILCheckBody, body, &options, faults.count(), faults.out()) !=
          zilkmil::kResultOk ||
      faults.Count() == 0)
    return Alone(body);

  const ZILKMILCheckError first = faults[0];
  Ps_PostProcessUtil util(body);
  Ps_PostProcessUtil::BodyList bodies;
  switch (first.code) {
    case zilkmil::kFaultVertexNotOnCurve:
      util.RemakeWireAsBSpline(bodies);
      break;
    case zilkmil::kFaultWireSelfIntersects:
      util.SplitWireIntoEdges(bodies);
      break;
    case zilkmil::kFaultGeomSelfIntersects:
      util.SplitWireAtPoint(first.position, bodies);
      break;
    case zilkmil::kFaultNotG1:
      util.SplitWireAtG1Discontinuities(first.entity, bodies, 1e-4);
      break;
    case zilkmil::kFaultSPCurveInvalid:
      return util.IsOutsideSizeBox() ? Ps_PostProcessUtil::BodyList() : Alone(body);
    default:
      return Alone(body);
  }
  // The pieces carry what the body carried (name, colour, layer, ...).
  for (const std::int64_t piece : bodies) {
    if (piece == body) continue;
    // The copy reports each attribute a piece refuses; the piece is kept without it.
    static_cast<void>(Ps_AttribTransfer::CopyAttributes(body, static_cast<int>(piece)));
  }
  return bodies;
}
