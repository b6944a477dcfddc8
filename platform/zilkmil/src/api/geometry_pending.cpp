// ZILKMIL geometry functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;

ZILKMILResult ZILKMILCreatePoint(const ZILKMILPointDef* /*def*/, int* /*point*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetPoint(int /*point*/, ZILKMILPointDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyTransform(int /*body*/, int /*transform*/, double /*tolerance*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAreVectorsParallel(ZILKMILVector /*a*/, ZILKMILVector /*b*/,
                                        ZILKMILLogical* /*parallel*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILPerpVector(ZILKMILVector /*a*/, ZILKMILVector /*ref*/,
                                ZILKMILVector* /*perp*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateLine(const ZILKMILLineDef* /*def*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateCircle(const ZILKMILCircleDef* /*def*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateEllipse(const ZILKMILEllipseDef* /*def*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateBSplineCurve(const ZILKMILBSplCrvDef* /*def*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateBSplineCurve_2(int /*dim*/, int /*order*/, int /*n*/,
                                          const double* /*vertices*/, const double* /*knots*/,
                                          ZILKMILLogical /*periodic*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateTrimCurve(int /*basis*/, double /*low*/, double /*high*/,
                                     int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILPCurveCreate(const ZILKMILPCurveDef* /*def*/, int* /*pcurve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreatePCurveFromCurveAndSurface(int /*curve*/, ZILKMILDomain /*interval*/,
                                                     int /*surface*/, int /*method*/,
                                                     ZILKMILLogical /*sense*/, double /*tolerance*/,
                                                     int* /*n*/, int** /*pcurves*/) {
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

ZILKMILResult ZILKMILGetBSplineOfCurve(int /*curve*/, ZILKMILDomain /*interval*/, int /*method*/,
                                       int /*form*/, double /*tolerance*/, int* /*bcurve*/,
                                       ZILKMILLogical* /*exact*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceUIsoparamCurve(int /*surface*/, double /*u*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceVIsoparamCurve(int /*surface*/, double /*v*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateBSplSrfUIsoparamBSpline(int /*surface*/, double /*u*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateBSplSrfVIsoparamBSpline(int /*surface*/, double /*v*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreatePlane(const ZILKMILPlaneDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateSphere(const ZILKMILSphereDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateCylinder(const ZILKMILCylinderDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateCone(const ZILKMILConeDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateTorus(const ZILKMILTorusDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateSweptSurface(const ZILKMILSweptSurfaceDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateSpunSurface(const ZILKMILSpunSurfaceDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateOffsetSurface(const ZILKMILOffsetSurfaceDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateBSplSurface(const ZILKMILBSplSrfDef* /*def*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateBSplSurface_2(int /*dim*/, int /*u_order*/, int /*v_order*/, int /*nu*/,
                                         int /*nv*/, const double* /*vertices*/,
                                         const double* /*u_knots*/, const double* /*v_knots*/,
                                         ZILKMILLogical /*u_periodic*/,
                                         ZILKMILLogical /*v_periodic*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateLoftedBSplSrfFromBSplCrv(
    int /*n*/, const int* /*curves*/, const ZILKMILBSplCrvMakeLoftedBSplSrfOpt* /*opt*/,
    int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSpinCurveWithOptions(int /*curve*/, ZILKMILSingleAxisDef /*axis*/,
                                          const ZILKMILCurveSpinOpt* /*opt*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceConvertToBSpline(int /*surface*/, ZILKMILSpan /*span*/, int /*method*/,
                                             ZILKMILLogical /*non_rational*/, double /*tolerance*/,
                                             int* /*bsurface*/, ZILKMILLogical* /*exact*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetLine(int /*curve*/, ZILKMILLineDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCircle(int /*curve*/, ZILKMILCircleDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetEllipse(int /*curve*/, ZILKMILEllipseDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetBSplineCurve(int /*curve*/, ZILKMILBSplCrvDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetTrimCurveData(int /*curve*/, ZILKMILTrimCurveDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILPCurveGetData(int /*pcurve*/, ZILKMILPCurveDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetPlane(int /*surface*/, ZILKMILPlaneDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetSphere(int /*surface*/, ZILKMILSphereDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCylinder(int /*surface*/, ZILKMILCylinderDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCone(int /*surface*/, ZILKMILConeDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetTorus(int /*surface*/, ZILKMILTorusDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetBSplineSurface(int /*surface*/, ZILKMILBSplSrfDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetOffsetSurface(int /*surface*/, ZILKMILOffsetSurfaceDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetSweptSurface(int /*surface*/, ZILKMILSweptSurfaceDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetSpunSurface(int /*surface*/, ZILKMILSpunSurfaceDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetBlendSurface(int /*surface*/, ZILKMILBlendSurfDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCurveDomain(int /*curve*/, ZILKMILDomain* /*domain*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCurveParametrization(int /*curve*/, ZILKMILParamDef* /*param*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceGetParametrization(int /*surface*/, ZILKMILParamDef* /*u*/,
                                               ZILKMILParamDef* /*v*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceGetSpan(int /*surface*/, ZILKMILSpan* /*span*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetSpan(int /*face*/, ZILKMILSpan* /*span*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCurveLength(int /*curve*/, ZILKMILDomain /*interval*/, double* /*length*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCurveBox(int /*curve*/, ZILKMILDomain /*interval*/,
                                 ZILKMILVector* /*centre*/, ZILKMILVector /*axes*/[3],
                                 double /*half_lengths*/[3], int* /*n_axes*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceGetBoxWithinParamSpan(int /*surface*/, ZILKMILSpan /*span*/,
                                                  ZILKMILVector* /*centre*/,
                                                  ZILKMILVector /*axes*/[3], double /*extents*/[3],
                                                  int* /*n_axes*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCurveEdges(int /*curve*/, int* /*n*/, int** /*edges*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCurveCoedge(int /*curve*/, int* /*coedge*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetCurveCommonSurfs(int /*curve*/, int* /*n*/, int** /*surfaces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceGetOwningFaces(int /*surface*/, int* /*n*/, int** /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetGeometryOwners(int /*geometry*/, int* /*n*/, int** /*owners*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEvaluateCurve(int /*curve*/, double /*t*/, int /*n_derivs*/,
                                   ZILKMILVector* /*results*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEvaluateCurveWithTangent(int /*curve*/, double /*t*/, int /*n_derivs*/,
                                              ZILKMILVector* /*point*/,
                                              ZILKMILVector* /*tangent*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEvaluateSurface(int /*surface*/, ZILKMILUVPoint /*uv*/, int /*nu*/, int /*nv*/,
                                     ZILKMILLogical /*triangular*/, ZILKMILVector* /*results*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceEvalWithNormal(int /*surface*/, ZILKMILUVPoint /*uv*/, int /*nu*/,
                                           int /*nv*/, ZILKMILLogical /*triangular*/,
                                           ZILKMILVector* /*results*/, ZILKMILVector* /*normal*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceEvalCurvature(int /*surface*/, ZILKMILUVPoint /*uv*/,
                                          ZILKMILVector* /*normal*/, ZILKMILVector* /*direction_1*/,
                                          ZILKMILVector* /*direction_2*/, double* /*curvature_1*/,
                                          double* /*curvature_2*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILInvertCurve(int /*curve*/, ZILKMILVector /*position*/, double* /*t*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILInvertOnSurface(int /*surface*/, ZILKMILVector /*position*/,
                                     ZILKMILUVPoint* /*uv*/) {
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

ZILKMILResult ZILKMILGeomGetMinDistanceFromVector(int /*geometry*/, ZILKMILVector /*position*/,
                                                  const ZILKMILGeomRangeVectorOpt* /*opt*/,
                                                  int* /*range_result*/,
                                                  ZILKMILRangeSingleReport* /*report*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGeomGetMinDistance(int /*geometry_1*/, int /*geometry_2*/,
                                        const ZILKMILGeomRangeOpt* /*opt*/, int* /*range_result*/,
                                        ZILKMILRangeDualReport* /*report*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetMinDistance(int /*entity_1*/, int /*entity_2*/,
                                    const ZILKMILTplgyRangeOpt* /*opt*/, int* /*range_result*/,
                                    ZILKMILRangeDualReport* /*report*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGeometryIsCoincident(int /*geometry_1*/, int /*geometry_2*/,
                                          ZILKMILLogical* /*coincident*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCurveIntersectCurve(int /*curve_1*/, ZILKMILDomain /*interval_1*/,
                                         int /*curve_2*/, ZILKMILDomain /*interval_2*/,
                                         const ZILKMILCurveIntersectCurveOpt* /*opt*/, int* /*n*/,
                                         ZILKMILVector** /*points*/, double** /*parameters_1*/,
                                         double** /*parameters_2*/, int** /*kinds*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILSurfaceIntersectSurface(int /*surface_1*/, int /*surface_2*/,
                                             const ZILKMILSurfaceIntersectSurfaceOpt* /*opt*/,
                                             int* /*n_points*/, ZILKMILVector** /*points*/,
                                             int* /*n_curves*/, int** /*curves*/,
                                             ZILKMILDomain** /*bounds*/, int** /*kinds*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceIntersectCurve(int /*face*/, int /*curve*/, ZILKMILDomain /*interval*/,
                                        int* /*n*/, ZILKMILVector** /*points*/,
                                        double** /*parameters*/, int** /*kinds*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFindG1DiscontinuityOnBSplineCurve(int /*curve*/, int* /*n*/,
                                                       double** /*parameters*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBSurfaceFindG1Discontinuity(int /*surface*/, int* /*n_u*/, double** /*u*/,
                                                 int* /*n_v*/, double** /*v*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetDeviation(int /*edge_1*/, int /*edge_2*/, int /*method*/, int* /*n*/,
                                      double** /*deviations*/, ZILKMILVector** /*points_1*/,
                                      ZILKMILVector** /*points_2*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
