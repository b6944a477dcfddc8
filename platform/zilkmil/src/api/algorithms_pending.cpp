// ZILKMIL algorithms functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

ZILKMILResult ZILKMILFindTplgyClash(int /*n_targets*/, const int* /*targets*/,
                                    const int* /*target_transforms*/, int /*n_tools*/,
                                    const int* /*tools*/, const int* /*tool_transforms*/,
                                    const ZILKMILTplgyClashOpt* /*options*/, int* /*n*/,
                                    ZILKMILTplgyClash** /*clashes*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILMenden(int /*n*/, const int* /*edges*/, int* /*n_edges*/, int** /*edges_out*/,
                            int* /*n_vertices*/, int** /*vertices_out*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodySimplifyGeometry(int /*body*/, ZILKMILLogical /*local*/,
                                          int* /*n_replaced*/, int** /*replaced*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(
    int /*surface*/, const ZILKMILSurfaceTrimDataDef* /*trim*/, double /*tolerance*/,
    const ZILKMILSurfaceMakeTrimmedSheetOpt* /*options*/, int* /*body*/, int* /*check_result*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceSubsetSurface(int /*face*/,
                                       const ZILKMILOutputTrimmedSurfaceOpt* /*options*/,
                                       int* /*surface*/, ZILKMILLogical* /*sense*/,
                                       ZILKMILSurfaceTrimDataDef* /*trim*/, int** /*model_curves*/,
                                       ZILKMILDomain** /*model_intervals*/, int** /*coedges*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceSetApprox(int /*n*/, const int* /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceUnsetApprox(int /*n*/, const int* /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateWireBodyFromCurve(int /*curve*/, ZILKMILDomain /*interval*/,
                                             int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateWireBodyFromCurve_2(int /*n*/, const int* /*curves*/,
                                               const ZILKMILDomain* /*intervals*/,
                                               const ZILKMILCreateWireBodyFromCurveOpt* /*options*/,
                                               int* /*body*/, int* /*n_edges*/, int** /*edges*/,
                                               int** /*indices*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceImprintPoint(int /*face*/, int /*point*/, int* /*vertex*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRegionImprintCurveOn(int /*region*/, int /*curve*/,
                                          ZILKMILDomain /*interval*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceContainsVector(int /*face*/,
                                        const ZILKMILFaceContainsVectorOpt* /*options*/, int* /*n*/,
                                        int** /*containment*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

