// ZILKMIL geometry functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;

ZILKMILResult ZILKMILPCurveCreate(const ZILKMILPCurveDef* /*def*/, int* /*pcurve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCurveEmbedOnSurface(int /*curve*/, int /*surface*/, int* /*n*/,
                                         int** /*spcurves*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILReverseCurve(int /*curve*/, int* /*reversed*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSpinCurveWithOptions(int /*curve*/, ZILKMILSingleAxisDef /*axis*/,
                                          const ZILKMILCurveSpinOpt* /*opt*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILPCurveGetData(int /*pcurve*/, ZILKMILPCurveDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetSpan(int /*face*/, ZILKMILSpan* /*span*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCurveGetPoints(int /*curve*/, ZILKMILDomain /*interval*/, int /*method*/,
                                    double /*chord_tolerance*/, double /*angle_tolerance*/,
                                    double /*max_length*/, int* /*n*/, ZILKMILVector** /*points*/,
                                    double** /*parameters*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetMinDistance(int /*entity_1*/, int /*entity_2*/,
                                    const ZILKMILTplgyRangeOpt* /*opt*/, int* /*range_result*/,
                                    ZILKMILRangeDualReport* /*report*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceIntersectCurve(int /*face*/, int /*curve*/, ZILKMILDomain /*interval*/,
                                        int* /*n*/, ZILKMILVector** /*points*/,
                                        double** /*parameters*/, int** /*kinds*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetDeviation(int /*edge_1*/, int /*edge_2*/, int /*method*/, int* /*n*/,
                                      double** /*deviations*/, ZILKMILVector** /*points_1*/,
                                      ZILKMILVector** /*points_2*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
