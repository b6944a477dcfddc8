// Ps_SheetBody: one source loop taken coedge by coedge into the trim data, from the edges' 3D
// curves or from the coedges' own 2D curves, and the reset of the trim data before a face is
// trimmed again.
#include <algorithm>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "dravo/zilk_brep_exporter.h"
#include "geom/ps_curveoption.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_geometry.h"

double Ps_SheetBody::EdgeTolerance(const ZILKIdentifier& edge, ZILKBRepExporter* exporter) const {
  bool exact = true;
  double tolerance = 0.0;
  if (!edge.IsValid() || exporter->IsEdgeExact(edge, exact, tolerance).IsFailure() || exact ||
      !(tolerance > 0.0))
    return 0.0;
  // In the document's unit: scaled as the curves are.
  const Gk_ImportContext* context = m_trimContext.GetImportContext();
  return context != nullptr ? tolerance * context->getUnitScale() : tolerance;
}

double Ps_SheetBody::HeldEdgeTolerance(const ZILKIdentifier& edge,
                                       ZILKBRepExporter* exporter) const {
  bool exact = true;
  double tolerance = 0.0;
  if (!edge.IsValid() || exporter->IsEdgeExact(edge, exact, tolerance).IsFailure() ||
      !(tolerance > 0.0))
    return 0.0;
  const Gk_ImportContext* context = m_trimContext.GetImportContext();
  return context != nullptr ? tolerance * context->getUnitScale() : tolerance;
}

bool Ps_SheetBody::ImportLoop(const ZILKIdentifier& loop, ZILKBRepExporter* exporter) {
  if (exporter == nullptr) return false;
  // A loop whose coedges cannot be listed is not imported: the face would lose its boundary.
  int coedges = 0;
  if (exporter->GetNumberOfCoedgesFromLoop(loop, coedges).IsFailure()) return false;
  for (int i = 0; i < coedges; ++i) {
    ZILKIdentifier coedge, edge;
    int index = i;
    if (exporter->GetCoedgeFromLoopAt(loop, index, coedge).IsFailure()) return false;
    // An edge that cannot be read leaves its identifier invalid: the coedge then has no 3D curve.
    static_cast<void>(exporter->GetEdgeFromCoedge(coedge, edge));
    m_sourceTolerance = std::max(m_sourceTolerance, HeldEdgeTolerance(edge, exporter));
    double range[2] = {0.0, 0.0};
    const bool ranged = exporter->GetCoedgeDomain(coedge, range).IsSuccess();
    const Gk_Domain domain(range[0], range[1], Gk_Def::FuzzKnot);

    // Every coedge counts for the progress, also one skipped below.
    Ps_OptionDoc::ImportCurvePhase.setDone(m_curveProgress++);

    if (m_edgeGeometry == 2) {
      ZILKIdentifier curve;
      if (exporter->GetEdgeCurve(edge, curve).IsFailure() || !curve.IsValid()) continue;
      bool curveSense = true, coedgeSense = true;
      // An orientation that cannot be read keeps its preset: along.
      static_cast<void>(exporter->GetEdgeCurveOrientation(edge, curveSense));
      // As above: the coedge runs along its edge unless the source says otherwise.
      static_cast<void>(exporter->GetCoedgeEdgeOrientation(coedge, coedgeSense));
      // A coedge of no length (or none that can be read) bounds nothing.
      if (!ranged || Gk_Func::equal(range[0], range[1], Gk_Def::FuzzPos)) continue;
      Gk_Domain interval = domain;
      if (CreateCurves3D(edge, exporter, &interval, curveSense == coedgeSense)) continue;
      // The face may still be trimmed without this coedge when the option lets it; the sheet
      // maker then judges the sheet the stricter way.
      m_curveFailed = true;
      if (!Ps_CurveOption(Ps_OptionDoc::ImportPCurveFailedFaces, false)) return false;
      continue;
    }

    ZILKIdentifier pcurve;
    if (exporter->GetCoedgePCurve(coedge, pcurve).IsFailure() || !pcurve.IsValid() || !ranged)
      continue;
    // The 2D curve may be its edge's, running against the coedge: its curves are then turned
    // round to run the way the loop runs.
    bool pcurveSense = true;
    // An orientation that cannot be read keeps its preset: along.
    static_cast<void>(exporter->GetCoedgePCurveOrientation(coedge, pcurveSense));
    Gk_Domain interval = domain;
    const int listed = m_pcurves.Count();
    if (!CreateCurves2D(pcurve, interval, exporter, EdgeTolerance(edge, exporter))) return false;
    if (!pcurveSense && !ReverseTrimCurvesFrom(listed)) return false;
    // Listed for their edge as the 3D route lists its pcurves, so that the sheet's edges made from
    // them are told to the toolkit (with the source edge's attributes) on this route too.
    if (edge.IsValid() && m_pcurves.Count() > listed) ListEdgePCurves(edge, listed);
  }
  return true;
}

bool Ps_SheetBody::ReverseTrimCurvesFrom(int from) {
  const int count = m_pcurves.Count();
  for (int i = from; i < count; ++i) {
    int reversed = 0;
    ZILKMILDomain own;
    if (PS_KERNEL_CALL(ZILKMILReverseCurve, m_pcurves[i], &reversed) != zilkmil::kResultOk ||
        reversed == 0)
      return false;
    if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, reversed, &own) != zilkmil::kResultOk) {
      Ps_DeleteCurves(1, &reversed);
      return false;
    }
    Ps_DeleteCurves(1, &m_pcurves[i]);
    m_pcurves[i] = reversed;
    // The 2D route's curves are used over their whole domain.
    m_domains[i] = own;
  }
  std::reverse(m_pcurves.begin() + from, m_pcurves.end());
  std::reverse(m_domains.begin() + from, m_domains.end());
  return true;
}

void Ps_SheetBody::ResetTrimCurves() {
  const int surface = m_surface;
  DeleteTrimCurves();
  // The surface the deleted pcurves lay on is used by nothing now that they are gone (each sheet
  // is made on a copy of its own): it goes with them, so that a reset leaves one face surface.
  if (m_surface != surface) Ps_DeleteIfAlive(surface);
  m_pcurves.Clear();
  m_domains.Clear();
  m_loopNumbers.Clear();
  m_setNumbers.Clear();
}
