// ZILKMIL topology functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

ZILKMILResult ZILKMILCreateSolidTplgy(int /*n*/, const int* /*classes*/, int /*n_rel*/,
                                      const int* /*parents*/, const int* /*children*/,
                                      const ZILKMILTplgySenseEnm* /*senses*/, int* /*body*/,
                                      int* /*tags*/, ZILKMILBodyFaultsEnm* /*fault*/,
                                      int* /*fault_index*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateSheetTplgy(int /*n*/, const int* /*classes*/, int /*n_rel*/,
                                      const int* /*parents*/, const int* /*children*/,
                                      const ZILKMILTplgySenseEnm* /*senses*/, int* /*body*/,
                                      int* /*tags*/, ZILKMILBodyFaultsEnm* /*fault*/,
                                      int* /*fault_index*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyCreateWireTplgy(int /*n*/, const int* /*classes*/, int /*n_rel*/,
                                         const int* /*parents*/, const int* /*children*/,
                                         const ZILKMILTplgySenseEnm* /*senses*/, int* /*body*/,
                                         int* /*tags*/, ZILKMILBodyFaultsEnm* /*fault*/,
                                         int* /*fault_index*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreatePointMinimumBody(int /*point*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetType(int /*body*/, int* /*body_type*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetLumps(int /*body*/, int* /*n*/, int** /*regions*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetShells(int /*body*/, int* /*n*/, int** /*shells*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetFaces(int /*body*/, int* /*n*/, int** /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetLoops(int /*body*/, int* /*n*/, int** /*loops*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetCoedges(int /*body*/, int* /*n*/, int** /*coedges*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetEdges(int /*body*/, int* /*n*/, int** /*edges*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetVertices(int /*body*/, int* /*n*/, int** /*vertices*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyGetFirstEdge(int /*body*/, int* /*edge*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetNextInBody(int /*edge*/, int* /*next*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRegionGetBody(int /*region*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRegionGetShells(int /*region*/, int* /*n*/, int** /*shells*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRegionIsSolid(int /*region*/, ZILKMILLogical* /*is_solid*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRegionMakeSolid(int /*region*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRegionMakeVoid(int /*region*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILShellGetBody(int /*shell*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILShellGetRegion(int /*shell*/, int* /*region*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILShellGetType(int /*shell*/, int* /*shell_type*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILShellGetSign(int /*shell*/, int* /*sign*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILShellGetWireEdges(int /*shell*/, int* /*n*/, int** /*edges*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetFacesFromShell(int /*shell*/, int* /*n*/, int** /*faces*/,
                                       ZILKMILLogical** /*front*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetBody(int /*face*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetShells(int /*face*/, int /*shells*/[2]) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetLoops(int /*face*/, int* /*n*/, int** /*loops*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetEdges(int /*face*/, int* /*n*/, int** /*edges*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetVertices(int /*face*/, int* /*n*/, int** /*vertices*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetSurface(int /*face*/, int* /*surface*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceGetOrientedSurface(int /*face*/, int* /*surface*/,
                                            ZILKMILLogical* /*sense*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceDeleteFromSheetBody(int /*face*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILLoopGetBody(int /*loop*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILLoopGetFace(int /*loop*/, int* /*face*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILLoopGetCoedges(int /*loop*/, int* /*n*/, int** /*coedges*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILLoopGetVertices(int /*loop*/, int* /*n*/, int** /*vertices*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILLoopGetType(int /*loop*/, ZILKMILLoopTypeEnm* /*loop_type*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILLoopIsIsolated(int /*loop*/, ZILKMILLogical* /*isolated*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILLoopDeleteIsolated(int /*loop*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILLoopRemoveFromSheet(int /*n*/, const int* /*loops*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetBody(int /*coedge*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetEdge(int /*coedge*/, int* /*edge*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetLoop(int /*coedge*/, int* /*loop*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetFace(int /*coedge*/, int* /*face*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetNext(int /*coedge*/, int* /*next*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetPrevious(int /*coedge*/, int* /*previous*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetOutPartner(int /*coedge*/, int* /*partner*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetInPartner(int /*coedge*/, int* /*partner*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeIsForward(int /*coedge*/, ZILKMILLogical* /*forward*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetCurve(int /*coedge*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgeGetGeom(int /*coedge*/, ZILKMILLogical /*want_ends*/, int* /*curve*/,
                                   int* /*curve_class*/, ZILKMILVector* /*start*/,
                                   ZILKMILVector* /*end*/, ZILKMILDomain* /*interval*/,
                                   ZILKMILLogical* /*sense*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetBody(int /*edge*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetVertices(int /*edge*/, int /*vertices*/[2]) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetCoedges(int /*edge*/, int* /*n*/, int** /*coedges*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetFirstCoedge(int /*edge*/, int* /*coedge*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetFaces(int /*edge*/, int* /*n*/, int** /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetType(int /*edge*/, ZILKMILEdgeTypeDef* /*type*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetEdgeType(int /*edge*/, ZILKMILEdgeTypeDef* /*type*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetCurve(int /*edge*/, int* /*curve*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetOrientedCurve(int /*edge*/, int* /*curve*/, ZILKMILLogical* /*sense*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetGeometry(int /*edge*/, ZILKMILLogical /*want_ends*/, int* /*curve*/,
                                     int* /*curve_class*/, ZILKMILVector* /*start*/,
                                     ZILKMILVector* /*end*/, ZILKMILDomain* /*interval*/,
                                     ZILKMILLogical* /*sense*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetDomain(int /*edge*/, ZILKMILDomain* /*interval*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetTolerance(int /*edge*/, double* /*tolerance*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeSetTolerance(int /*edge*/, double /*tolerance*/, int* /*n*/,
                                      int** /*entities*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeResetTolerance(int /*edge*/, int* /*status*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeContainsVector(int /*edge*/, ZILKMILVector /*position*/, int* /*entity*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeEtchPoint(int /*edge*/, int /*point*/, int* /*vertex*/,
                                   int* /*new_edge*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeEulerMergeVertices(int /*edge*/, int /*vertex*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILReverseEdge(int /*edge*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILVertexGetBody(int /*vertex*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILVertexGetPoint(int /*vertex*/, int* /*point*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILVertexGetFaces(int /*vertex*/, int* /*n*/, int** /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILVertexGetOrientedEdges(int /*vertex*/, int* /*n*/, int** /*edges*/,
                                            ZILKMILLogical** /*senses*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILVertexGetTolerance(int /*vertex*/, double* /*tolerance*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILVertexSetTolerance(int /*vertex*/, double /*tolerance*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeAttachCurves(int /*n*/, const int* /*edges*/, const int* /*curves*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFacesAttachSurfaces(int /*n*/, const int* /*faces*/, const int* /*surfaces*/,
                                         const ZILKMILLogical* /*senses*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCoedgesAttachCurves(int /*n*/, const int* /*coedges*/, const int* /*curves*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILVertexAttachPoint(int /*n*/, const int* /*vertices*/, const int* /*points*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILTplgyDeleteGeom(int /*entity*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILReverseBodyOrientation(int /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyChangePartition(int /*body*/, int /*partition*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyDisjoin(int /*body*/, int* /*n*/, int** /*bodies*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILDeleteRedundantTplgy(int /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRegionCombineBodies(int /*region*/, int /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyExtractManifoldBodies(int /*body*/, int* /*n*/, int** /*bodies*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyUnhookFaces(int /*n*/, const int* /*faces*/, int /*repair_1*/,
                                     int /*repair_2*/, ZILKMILLogical /*heal*/, int* /*n_a*/,
                                     int** /*bodies_a*/, int** /*states_a*/, int* /*n_b*/,
                                     int** /*bodies_b*/, int** /*states_b*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceUnslit(int /*face*/, int /*edge*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyDeleteRubberFaces(int /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceMakeSheetBody(int /*n*/, const int* /*faces*/, int* /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
