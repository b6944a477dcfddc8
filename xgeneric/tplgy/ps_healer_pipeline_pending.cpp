// Stand-ins for the repairs of the whole-body passes and the stall handling that are not yet part
// of the healer: each does what its repair does when it finds nothing to do.
#include "tplgy/ps_healer_pipeline_detail.h"

namespace ps_healerpipeline {

bool RemakeFaceSurfaceG1(Ps_Healer& /*healer*/, int /*face*/, bool /*lenient*/) {
  return false;
}

ZILKMILResult RepairAllVerticesAndEdges(Ps_Healer& /*healer*/) {
  return zilkmil::kResultOk;
}

int AttachMissingCurve(Ps_Healer& /*healer*/, int /*edge*/) {
  return 0;
}

bool SplitWireEdgesAtG1Discontinuities(Ps_Healer& healer) {
  return healer.BodyType == zilkmil::kBodyTypeWire;
}

ZILKMILResult SplitAtG1Discontinuity(Ps_Healer& /*healer*/, int /*body*/) {
  return zilkmil::kResultOk;
}

void FixDegenerateSurface(Ps_Healer& /*healer*/, int /*surface*/) {}

bool ReplaceSurfaceByLoft(Ps_Healer& /*healer*/, int /*surface*/, const ZILKMILVector& /*point*/,
                          bool /*strictCheck*/, bool /*checkedCurves*/) {
  return false;
}

}  // namespace ps_healerpipeline
