// The source's own 2D curves on the coedges of a body made from a topology description. Each is
// imported into the parameters of its face's kernel surface and run over its kernel edge's
// parameters (the kernel's convention: a coedge's 2D curve runs like its edge's curve, parameter
// for parameter), then measured against the edge at the parameters where the body's conversion
// measures it. Only one that lies on the edge within the edge's tolerance there is kept; a coedge
// whose curve is missing, cannot be brought over or lies off keeps none, and the kernel projects
// its edge's curve as it does for a source without 2D curves. Poles (edges without a curve) keep
// none either: their 2D curves follow from their neighbours'.
//
// The curves stay only on a body that the kernel check (the healing's) then finds clean. On one it
// finds faults in they all go again, so that the repairs find the body as they would without them:
// they remake the 2D curves of the faces they mend, and a source's curves around a fault may be
// what they cannot mend.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "dravo/zilk_brep_exporter.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_linmap.h"
#include "representation/creators/zilkgenericbrepcreator2.h"
#include "representation/entities/ps_exportercount.h"
#include "representation/entities/zilkgenericpcurveimporter.h"
#include "zilkmil/zilkmil.h"

namespace {

// Intervals between the parameters a 2D curve is measured at, both ends included: the body's
// conversion measures the same ones, so a curve kept here is not found off there.
constexpr int kDeviationSamples = 23;

// What a 2D curve is measured against: the kernel edge's curve over its interval, and the
// tolerance the edge keeps (at least the session precision).
struct KernelEdge {
  int curve = 0;
  ZILKMILDomain interval{0.0, 0.0};
  bool along = true;  // the edge runs from the interval's low end to its high end
  double tolerance = 0.0;
};

bool ReadKernelEdge(int edge, double precision, KernelEdge& out) {
  int curveClass = 0;
  ZILKMILLogical sense = 1;
  double tolerance = 0.0;
  ZILKMILVector start, end;
  // A pole has no curve to measure against.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeGetGeometry, edge, 1, &out.curve, &curveClass, &start,
                               &end, &out.interval, &sense) != zilkmil::kResultOk ||
      out.curve == 0 || !(out.interval.high > out.interval.low) ||
      PS_KERNEL_CALL(ZILKMILEdgeGetTolerance, edge, &tolerance) != zilkmil::kResultOk)
    return false;
  out.along = sense != 0;
  out.tolerance = std::max(tolerance, precision);
  return true;
}

// The coedge of the kernel edge in the kernel loop that runs the given way along the edge; 0 when
// there is none, or when it holds a curve already.
int KernelCoedge(int edge, int loop, bool forward) {
  Ps_KernelArray<int> coedges;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetCoedges, edge, coedges.count(), coedges.out()) !=
      zilkmil::kResultOk)
    return 0;
  for (int i = 0; i < coedges.Count(); ++i) {
    int owner = 0, held = 0;
    ZILKMILLogical along = 1;
    if (PS_KERNEL_CALL(ZILKMILCoedgeGetLoop, coedges[i], &owner) != zilkmil::kResultOk ||
        owner != loop ||
        PS_KERNEL_CALL(ZILKMILCoedgeIsForward, coedges[i], &along) != zilkmil::kResultOk ||
        (along != 0) != forward)
      continue;
    if (PS_KERNEL_CALL(ZILKMILCoedgeGetCurve, coedges[i], &held) != zilkmil::kResultOk || held != 0)
      return 0;
    return coedges[i];
  }
  return 0;
}

// Whether the curve on the surface (a pcurve) lies on the edge's curve, parameter for
// parameter, within the edge's tolerance at every measured parameter.
bool LiesOnEdge(int pcurve, const KernelEdge& edge) {
  const double low = edge.interval.low, high = edge.interval.high;
  for (int i = 0; i <= kDeviationSamples; ++i) {
    const double t = low + (high - low) * i / kDeviationSamples;
    ZILKMILVector onSurface, onCurve;
    // A parameter either curve cannot be evaluated at is no place to measure: the curve goes.
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILEvaluateCurve, pcurve, t, 0, &onSurface) !=
            zilkmil::kResultOk ||
        PS_KERNEL_CALL_EXPECTING(ZILKMILEvaluateCurve, edge.curve, t, 0, &onCurve) !=
            zilkmil::kResultOk)
      return false;
    const double dx = onSurface.x - onCurve.x, dy = onSurface.y - onCurve.y,
                 dz = onSurface.z - onCurve.z;
    if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= edge.tolerance)) return false;
  }
  return true;
}

void DeleteCurve(int curve) {
  if (curve != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
}

// Whether the body of the coedge checks clean under the healing's check (whose answer the kernel
// keeps for the body as it is, so the import's own check of it costs nothing more).
bool BodyOfCoedgeChecksClean(int coedge) {
  int body = 0;
  if (PS_KERNEL_CALL(ZILKMILCoedgeGetBody, coedge, &body) != zilkmil::kResultOk || body == 0)
    return false;
  const Ps_BodyCheckOptions options;
  Ps_KernelFaults faults;
  return PS_KERNEL_CALL_EXPECTING(ZILKMILCheckBody, body, options.Data(), faults.count(),
                                  faults.out()) == zilkmil::kResultOk &&
         faults.IsEmpty();
}

// Takes the 2D curves off the coedges again and deletes them. A refusal (reported by the call)
// leaves that curve on a body the repairs then take as it is.
void DetachCurves(const std::vector<std::pair<int, int>>& attached) {
  for (const auto& [coedge, pcurve] : attached)
    if (PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, coedge) == zilkmil::kResultOk) DeleteCurve(pcurve);
}

}  // namespace

void ZILKGenericBRepCreator2::AttachSourcePCurves(const std::vector<SurfacedFace>& faces,
                                                  ZILKGeometryExporter* geometry) {
  double precision = 0.0;
  if (geometry == nullptr || faces.empty() ||
      PS_KERNEL_CALL(ZILKMILSessionAskPrecision, &precision) != zilkmil::kResultOk)
    return;
  std::vector<std::pair<int, int>> attached;  // coedge, its 2D curve
  for (const SurfacedFace& face : faces) {
    const int loops = Ps_ExporterCount(
        [&](int& n) { return exporter_->GetNumberOfLoopsFromFace(face.source, n); });
    for (int l = 0; l < loops; ++l) {
      ZILKIdentifier loop;
      int at = l;
      if (exporter_->GetLoopFromFaceAt(face.source, at, loop).IsFailure()) continue;
      const int loopIndex = IndexOf(loopMap_, loop);
      if (loopIndex < 0) continue;
      const int coedges =
          Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfCoedgesFromLoop(loop, n); });
      for (int c = 0; c < coedges; ++c) {
        ZILKIdentifier coedge, edge, pcurve;
        int place = c;
        bool forward = true;
        double range[2] = {0.0, 0.0};
        if (exporter_->GetCoedgeFromLoopAt(loop, place, coedge).IsFailure() ||
            exporter_->GetEdgeFromCoedge(coedge, edge).IsFailure() ||
            exporter_->GetCoedgeEdgeOrientation(coedge, forward).IsFailure() ||
            exporter_->GetCoedgePCurve(coedge, pcurve).IsFailure() || !pcurve.IsValid() ||
            exporter_->GetCoedgeDomain(coedge, range).IsFailure() || !(range[1] > range[0]))
          continue;
        const int edgeIndex = IndexOf(edgeMap_, edge);
        KernelEdge kernelEdge;
        if (edgeIndex < 0 || !ReadKernelEdge(tags_[edgeIndex], precision, kernelEdge)) continue;
        const int kernelCoedge = KernelCoedge(tags_[edgeIndex], tags_[loopIndex], forward);
        if (kernelCoedge == 0) continue;

        // The source's edge runs from the start of its range to the end, as the kernel edge runs
        // from its start vertex: the range goes onto the kernel interval that way.
        const double low = kernelEdge.interval.low, high = kernelEdge.interval.high;
        const double scale = (high - low) / (range[1] - range[0]);
        const Gk_LinMap toKernel =
            kernelEdge.along ? Gk_LinMap(scale, low - scale * range[0])
                             : Gk_LinMap(-scale, high + scale * range[0]);
        int planeCurve = 0;
        {
          ZILKGenericPCurveImporter importer;
          importer.SetDomain(Gk_Domain(range[0], range[1], Gk_Def::FuzzKnot));
          if (context_ != nullptr) importer.SetMorph(context_->getMorph());
          importer.SetParamMap(face.map);
          importer.SetParameterMap(toKernel);
          // The curve made is judged by its tag; a source curve that cannot be read is missing.
          (void)importer.ImportPCurve(pcurve, geometry);
          planeCurve = importer.GetTag();
        }
        if (planeCurve == 0) continue;
        // The pcurve takes the 2D curve's shape; the 2D curve itself goes.
        ZILKMILPCurveDef def;
        def.curve_2d = planeCurve;
        def.surface = face.surface;
        int made = 0;
        // A curve that leaves a bounded direction of the surface's parameters is refused: the
        // edge is projected.
        const bool onSurface =
            PS_KERNEL_CALL_EXPECTING(ZILKMILPCurveCreate, &def, &made) == zilkmil::kResultOk;
        DeleteCurve(planeCurve);
        if (!onSurface || made == 0) continue;
        if (LiesOnEdge(made, kernelEdge) &&
            PS_KERNEL_CALL_EXPECTING(ZILKMILCoedgesAttachCurves, 1, &kernelCoedge, &made) ==
                zilkmil::kResultOk) {
          attached.emplace_back(kernelCoedge, made);
          continue;
        }
        // Not kept: it goes again, so that nothing is left free.
        DeleteCurve(made);
      }
    }
  }
  if (attached.empty() || BodyOfCoedgeChecksClean(attached.front().first)) return;
  DetachCurves(attached);
}
