// Degenerate geometry in the stage-1 dispatch: a surface's domain, the edges on the basis of a
// trimmed curve (reversed with it, or their flat faces taken out of the body, which is then sewn
// again) and a flat face under an SP-curve of a sheet.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_def.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/healing/stitcher/ps_stitcher_detail.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_session.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {

namespace {

// The kernel major version from which SP-curve faces are looked at.
constexpr int kDbSPCurveVersion = 15;
// A sheet face under an SP-curve goes when its area over its perimeter is below this.
constexpr double kDbThinFace = 7e-5;
constexpr double kDbLeastPerimeter = 1e-10;

// The faces of the edges whose area is 0, each once.
std::vector<int> DbFlatFaces(const std::vector<int>& edges) {
  std::vector<int> flat;
  std::vector<int> seen;
  for (int edge : edges) {
    for (int face : PS_KERNEL_LIST(ZILKMILEdgeGetFaces, edge)) {
      bool met = false;
      for (int s : seen) met |= s == face;
      if (met) continue;
      seen.push_back(face);
      double area = -1.0, perimeter = -1.0;
      if (Ps_TrimmingUtil::GetMassProps(&face, &area, &perimeter) &&
          Gk_Func::equal(area, 0.0, Gk_Def::FuzzPos))
        flat.push_back(face);
    }
  }
  return flat;
}

// The flat faces on the basis curve's edges go from Body (a solid's region made void first, so
// that faces can go); a body left without faces is marked, one left as a sheet is sewn again.
void DeleteFlatFaces(Ps_Healer& healer, const std::vector<int>& edges) {
  // Measured before the step: the measure runs in a rollback step of its own.
  const std::vector<int> flat = DbFlatFaces(edges);
  bool sheet = healer.BodyType == zilkmil::kBodyTypeSheet;
  if (!flat.empty()) {
    const std::vector<int> regions = PS_KERNEL_LIST(ZILKMILBodyGetLumps, healer.Body);
    Ps_RollbackBracket bracket;
    bracket.RunLocked([&] {
      for (int face : flat) {
        if (!sheet) {
          // The region behind the faces is the body's second (the first is its outside); a
          // body without one has no solid to open, and its faces cannot go.
          if (regions.size() < 2) return;
          PS_KERNEL_CALL_DROPPED(ZILKMILRegionMakeVoid, regions[1]);
          sheet = true;
        }
        PS_KERNEL_CALL_DROPPED(ZILKMILFaceDeleteFromSheetBody, face);
      }
    });
    bracket.Close();
    if (bracket.RolledBack()) sheet = healer.BodyType == zilkmil::kBodyTypeSheet;
  }

  int type = zilkmil::kBodyTypeSolid;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, healer.Body, &type);
  if (type != zilkmil::kBodyTypeWire && PS_KERNEL_LIST(ZILKMILBodyGetFaces, healer.Body).empty())
    healer.NoFacesLeft = true;
  if (sheet && !healer.NoFacesLeft) {
    // Sewn with the sewing options' tolerance series in a locked step of its own; what it gives
    // back is for the next check to judge.
    static_cast<void>(ps_stitcher::Sew({healer.Body}, false));
  }
}

void TrimmedCurve(Ps_Healer& healer, int curve) {
  ZILKMILTrimCurveDef trim;
  if (PS_KERNEL_CALL(ZILKMILGetTrimCurveData, curve, &trim) != zilkmil::kResultOk ||
      trim.basis_curve == 0)
    return;
  const std::vector<int> edges = PS_KERNEL_LIST(ZILKMILGetCurveEdges, trim.basis_curve);
  if (trim.parm_1 > trim.parm_2) {
    // The next check of the healing loop judges the reversal.
    static_cast<void>(ReverseEdgesWithCurves(edges));
    return;
  }
  DeleteFlatFaces(healer, edges);
}

// A thin face of a sheet under an SP-curve goes from the sheet.
void DropThinFacesUnderSPCurve(int curve) {
  if (Ps_KernelMajorVersion() < kDbSPCurveVersion) return;
  int coedge = 0, face = 0, body = 0;
  if (PS_KERNEL_CALL(ZILKMILGetCurveCoedge, curve, &coedge) != zilkmil::kResultOk || coedge == 0 ||
      PS_KERNEL_CALL(ZILKMILCoedgeGetFace, coedge, &face) != zilkmil::kResultOk || face == 0 ||
      PS_KERNEL_CALL(ZILKMILFaceGetBody, face, &body) != zilkmil::kResultOk || body == 0)
    return;
  int type = zilkmil::kBodyTypeSolid;
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, body, &type) != zilkmil::kResultOk ||
      type != zilkmil::kBodyTypeSheet)
    return;
  double area = -1.0, perimeter = -1.0;
  // Unmeasured, the perimeter stays -1 and the face is left alone.
  static_cast<void>(Ps_TrimmingUtil::GetMassProps(&face, &area, &perimeter));
  if (!(perimeter > kDbLeastPerimeter) || !(std::fabs(area / perimeter) < kDbThinFace)) return;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    if (PS_KERNEL_CALL(ZILKMILFaceDeleteFromSheetBody, face) != zilkmil::kResultOk)
      Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}

}  // namespace

bool ReverseEdgesWithCurves(const std::vector<int>& edges) {
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    for (int edge : edges) {
      if (PS_KERNEL_CALL(ZILKMILReverseEdge, edge) != zilkmil::kResultOk) {
        Ps_Rollback::GetErrorStatus() = true;
        return;
      }
      int curve = 0;
      int curveClass = zilkmil::kClassNone;
      ZILKMILVector start, end;
      ZILKMILDomain interval;
      ZILKMILLogical sense = 1;
      if (PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edge, 0, &curve, &curveClass, &start, &end,
                         &interval, &sense) != zilkmil::kResultOk ||
          curve == 0)
        continue;
      int reversed = 0;
      if (PS_KERNEL_CALL(ZILKMILReverseCurve, curve, &reversed) != zilkmil::kResultOk ||
          reversed == 0)
        continue;
      if (PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, edge) != zilkmil::kResultOk ||
          PS_KERNEL_CALL(ZILKMILEdgeAttachCurves, 1, &edge, &reversed) != zilkmil::kResultOk) {
        // Without a milestone to go back to, the copy nothing took goes at least.
        PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &reversed);
        Ps_Rollback::GetErrorStatus() = true;
        return;
      }
    }
  });
  bracket.Close();
  return !bracket.Failed();
}

void DegenerateGeometry(Ps_Healer& healer, const ZILKMILCheckError& fault) {
  const int entity = fault.entity;
  if (Ps_IsSurface(entity)) {
    healer.FixSurfaceDomain(entity);
    return;
  }
  switch (Ps_ClassOf(entity)) {
    case zilkmil::kClassTrimmedCurve:
      TrimmedCurve(healer, entity);
      break;
    case zilkmil::kClassSPCurve:
      DropThinFacesUnderSPCurve(entity);
      break;
    default:
      break;
  }
}

}  // namespace ps_healerdispatch
