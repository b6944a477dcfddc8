// Ring edges etched with vertices; closed B-spline edges re-fitted over their own interval.
#include "tplgy/tags/ps_edgerepair.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "tplgy/tags/ps_edgegeometry.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"

namespace {

ZILKMILResult ReadGeometry(int edge, Ps_EdgeGeometry& g) {
  return ZILKMILEdgeGetGeometry(edge, 1, &g.curve, &g.curveClass, &g.start, &g.end, &g.interval,
                                &g.sense);
}

// Etches a vertex on the edge at parameter t of its curve; the point is kept only when it became
// the new vertex's point.
void EtchAt(int edge, int curve, double t) {
  ZILKMILVector position;
  if (ZILKMILEvaluateCurve(curve, t, 0, &position) != zilkmil::kResultOk) return;
  ZILKMILPointDef def;
  def.position = position;
  int point = 0;
  if (ZILKMILCreatePoint(&def, &point) != zilkmil::kResultOk || point == 0) return;
  int vertex = 0, newEdge = 0;
  const ZILKMILResult etched = ZILKMILEdgeEtchPoint(edge, point, &vertex, &newEdge);
  int vertexPoint = 0;
  // A point the new vertex may hold is never deleted on a guess.
  if (etched == zilkmil::kResultOk && vertex != 0 &&
      PS_KERNEL_CALL(ZILKMILVertexGetPoint, vertex, &vertexPoint) != zilkmil::kResultOk)
    return;
  if (vertexPoint != point) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &point);
}

}  // namespace

int Ps_EdgeRepair::SplitRingEdges(int body) {
  if (!Ps_OptionIsOn(Ps_OptionDoc::SplitRingEdge)) return 0;
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
  for (int i = 0; i < edges.Count(); ++i) {
    unsigned char etched = 0;
    // An edge that cannot be split stays whole; the others are still split.
    (void)SplitRingEdge(Ps_TagPointer<Ps_EdgeTag>(edges[i]), &etched);
  }
  return 0;
}

int Ps_EdgeRepair::SplitRingEdge(Ps_EdgeTag* edgeTag, unsigned char* etched) {
  const int edge = Ps_TagValue(edgeTag);
  if (etched != nullptr) *etched = 0;
  ZILKMILEdgeTypeDef type;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetEdgeType, edge, &type);
  if (type.kind != zilkmil::kEdgeKindRing) return 0;
  if (etched != nullptr) *etched = 1;
  Ps_EdgeGeometry g;
  if (ReadGeometry(edge, g) != zilkmil::kResultOk || g.curve == 0) return 0;
  EtchAt(edge, g.curve, g.interval.low);
  EtchAt(edge, g.curve, (g.interval.low + g.interval.high) * 0.5);
  return 0;
}

ZILKMILResult Ps_EdgeRepair::RefitClosedBSplineEdge(Ps_EdgeTag* edgeTag, unsigned char* refitted) {
  const int edge = Ps_TagValue(edgeTag);
  if (refitted != nullptr) *refitted = 0;
  ZILKMILEdgeTypeDef type;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetEdgeType, edge, &type);
  if (type.kind != zilkmil::kEdgeKindClosed) return zilkmil::kResultOk;
  int curve = 0;
  if (ZILKMILResult r = ZILKMILEdgeGetCurve(edge, &curve)) return r;
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, curve, &curveClass);
  if (curveClass != zilkmil::kClassBSplineCurve) return zilkmil::kResultOk;

  Ps_EdgeGeometry g;
  if (ZILKMILResult r = ReadGeometry(edge, g)) return r;
  ZILKMILBSplCrvDef def;
  const ZILKMILResult definition = ZILKMILGetBSplineCurve(curve, &def);
  if (definition != zilkmil::kResultOk) return definition;
  const bool periodicAndClosed = def.is_periodic != 0 && def.is_closed != 0;
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  if (!periodicAndClosed) return definition;

  // Re-fit only an interval that runs past one end of the curve's domain.
  ZILKMILDomain domain;
  if (ZILKMILResult r = ZILKMILGetCurveDomain(curve, &domain)) return r;
  const Gk_Domain dc(domain.low, domain.high, Gk_Def::FuzzReal);
  const Gk_Domain de(g.interval.low, g.interval.high, Gk_Def::FuzzReal);
  const bool f = dc.isContained(de.low());
  const bool gHigh = dc.isContained(de.high());
  const bool h = Gk_Func::equal(de.high(), dc.high(), Gk_Def::FuzzPos);
  const bool l = Gk_Func::equal(de.low(), dc.low(), Gk_Def::FuzzPos);
  if (!((f && (gHigh || !h)) || (!f && gHigh && !l))) return zilkmil::kResultOk;
  if (refitted != nullptr) *refitted = 1;

  int fitted = 0;
  ZILKMILLogical exact = 0;
  const ZILKMILResult fit =
      ZILKMILGetBSplineOfCurve(curve, g.interval, 0, 0, 1e-4, &fitted, &exact);
  if (fit != zilkmil::kResultOk) return fit;
  if (fitted == 0) return zilkmil::kResultFailure;
  int users = 0;
  {
    Ps_KernelArray<int> edges;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveEdges, curve, edges.count(), edges.out());
    users = edges.Count();
  }

  ZILKMILResult answer = zilkmil::kResultOk;
  bool attached = false;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    if (g.sense == 0) {
      // The edge runs against its curve: the new curve must run the same way as the old one.
      int reversed = 0;
      const ZILKMILResult reversal = ZILKMILReverseCurve(fitted, &reversed);
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &fitted);
      if (reversal != zilkmil::kResultOk || reversed == 0) {
        if (reversed != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &reversed);
        answer = reversal != zilkmil::kResultOk ? reversal : zilkmil::kResultFailure;
        fitted = 0;
        return;
      }
      fitted = reversed;
    }
    if (ZILKMILTplgyDeleteGeom(edge) != zilkmil::kResultOk ||
        ZILKMILEdgeAttachCurves(1, &edge, &fitted) != zilkmil::kResultOk) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    attached = true;
    if (users == 1) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
  });
  const bool failed = bracket.Failed();
  bracket.Close();
  // A fit that did not become the edge's curve is not left behind as free geometry.
  if ((failed || !attached) && fitted != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &fitted);
  return answer;
}
