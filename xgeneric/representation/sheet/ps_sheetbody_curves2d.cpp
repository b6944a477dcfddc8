// The 2D route of a sheet body's trim curves: a coedge's own 2D curve imported into the parameter
// plane of the face surface, prepared (degenerate curves skipped, B-splines flattened into the
// plane, polylines cut into their segments), embedded in the surface as SP-curves and appended
// (a curve along a pole of the surface too, though its image is a point).
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_system.h"
#include "dravo/zilk_brep_exporter.h"
#include "gk/gk_errmgr.h"
#include "representation/entities/zilkgenericpcurveimporter.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// Tolerance of the B-spline approximation of a whole 2D curve or of one knot span.
constexpr double kApproximationTolerance = 1e-6;

// The kernel's B-spline approximation of the curve over the interval (both option flags off):
// its result, the approximation in approximation.
ZILKMILResult ApproximateExpecting(int curve, const ZILKMILDomain& interval, int& approximation) {
  ZILKMILLogical exact = 0;
  approximation = 0;
  return PS_KERNEL_CALL_EXPECTING(ZILKMILGetBSplineOfCurve, curve, interval, 0, 0,
                                  kApproximationTolerance, &approximation, &exact);
}

// Whether the 2D curve moves in the parameter plane: longer than a degenerate curve.
bool MovesInPlane(int curve) {
  ZILKMILDomain own;
  double length = -1.0;
  return PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &own) == zilkmil::kResultOk &&
         PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, own, &length) == zilkmil::kResultOk &&
         length > kPs_DegenerateCurveLength;
}

}  // namespace

void Ps_SheetBody::AppendTrimCurve(int pcurve, const ZILKMILDomain& interval) {
  m_pcurves.Add(pcurve);
  m_domains.Add(interval);
  m_loopNumbers.Add(m_loopCount);
  m_setNumbers.Add(1);
}

bool Ps_SheetBody::CreateCurves2D(const ZILKIdentifier& pcurve, Gk_Domain& domain,
                                  ZILKBRepExporter* exporter, double edgeTolerance) {
  // A reversed face runs its coedges backwards: the importer reads the curve over the negated
  // domain.
  if (!m_sense) domain = -domain;
  if (exporter == nullptr) return false;
  ZILKGeometryExporter* geometry = nullptr;
  if (exporter->GetGeometryExporter(geometry).IsFailure() || geometry == nullptr) return false;

  int curve = 0;
  {
    ZILKGenericPCurveImporter importer;
    importer.SetDomain(domain);
    if (m_trimContext.GetImportContext() != nullptr)
      importer.SetMorph(m_trimContext.GetImportContext()->getMorph());
    importer.SetParamMap(m_trimContext.GetParamMap());
    importer.SetSense(m_sense);
    const ZILPResult imported = importer.ImportPCurve(pcurve, geometry);
    static_cast<void>(imported);  // the tag below tells whether the import made a curve
    domain = importer.GetDomain();
    curve = importer.GetTag();
  }
  if (curve == 0) {
    Gk_ErrMgr::doAssert("no 2D curve was made for a coedge", __FILE__, __LINE__);
    Ps_System::GetStream() << "Failed to create 2d curve" << ZILKLineEnd();
    return false;
  }
  return EmbedCurve2D(curve, domain, edgeTolerance);
}

bool Ps_SheetBody::EmbedCurve2D(int curve, const Gk_Domain& domain, double edgeTolerance) {
  ZILKMILDomain interval;
  interval.low = domain.low();
  interval.high = domain.high();
  ZILKDynamicArray<int> prepared;
  if (PrepareCurves2D(curve, interval, prepared) == kPs_CurveSkippedAsDegenerate) {
    // Skipped as degenerate: the coedge is done, and its curve ends nowhere.
    Ps_DeleteCurves(1, &curve);
    return true;
  }
  // A polyline none of whose segments could be made leaves nothing to embed (its curve is gone).
  if (prepared.IsEmpty()) return false;
  std::vector<int> curves(prepared.begin(), prepared.end());
  if (!m_sense) std::reverse(curves.begin(), curves.end());

  for (size_t i = 0; i < curves.size(); ++i) {
    const int piece = curves[i];
    // A curve that breaks its tangent inside would make an edge the body check faults (the
    // kernel embeds it whole all the same): it is cut at its breaks, each piece an edge of its
    // own. When the cut fails, it goes the way of any other curve.
    ZILKMILDomain own;
    if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, piece, &own) == zilkmil::kResultOk &&
        Ps_BreaksTangentInside(piece, own) && EmbedCurveAtG1Breaks(piece, m_surface)) {
      Ps_DeleteCurves(1, &piece);
      continue;
    }
    Ps_KernelArray<int> spCurves;
    // A curve straying past the surface's box, as far as its edge's tolerance allows, is embedded
    // brought inside.
    if ((Ps_EmbedInSurface(piece, m_surface, spCurves) == zilkmil::kResultOk &&
         spCurves.Count() > 0) ||
        (Ps_EmbedInSurfaceBox(piece, m_surface, edgeTolerance, spCurves) == zilkmil::kResultOk &&
         spCurves.Count() > 0)) {
      AddPCurves(spCurves.Count(), spCurves.Data(), MovesInPlane(piece));
      Ps_DeleteCurves(1, &piece);  // its shape lives on in the SP-curves
      continue;
    }
    spCurves.Release();
    if (EmbedCurveAtG1Breaks(piece, m_surface)) {
      Ps_DeleteCurves(1, &piece);
      continue;
    }
    // Line fitting deletes the curve it is given, unless it is one straight segment already.
    const bool fittingKeepsPiece = Ps_IsSingleStraightSegment(piece);
    int surface = m_surface;
    if (FitLine2D(piece, &surface)) continue;
    // The coedge fails: what is left of its prepared curves goes, each exactly once; the SP-curves
    // appended for the pieces before stay in the trim data.
    if (fittingKeepsPiece) Ps_DeleteCurves(1, &piece);
    Ps_DeleteCurves(std::vector<int>(curves.begin() + static_cast<long>(i) + 1, curves.end()));
    return false;
  }
  return true;
}

int Ps_SheetBody::PrepareCurves2D(int& curve, ZILKMILDomain& interval,
                                  ZILKDynamicArray<int>& curves) {
  // Degeneracy: only a curve the check calls degenerate is measured, at its first such fault.
  {
    const ZILKMILGeomCheckOpt options;
    Ps_KernelFaults faults;
    ZILKMILResult checked =
        PS_KERNEL_CALL(ZILKMILGeometryCheck, curve, &options, faults.count(), faults.out());
    static_cast<void>(checked);  // a check that could not run finds nothing to skip
    for (int i = 0; i < faults.Count(); ++i) {
      if (faults[i].code != zilkmil::kFaultGeomDegenerate) continue;
      ZILKMILDomain own;
      double length = -1.0;
      if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &own) == zilkmil::kResultOk &&
          PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, own, &length) == zilkmil::kResultOk &&
          length <= kPs_DegenerateCurveLength) {
        Ps_System::GetStream() << "Skipping degen 2d curves" << ZILKLineEnd();
        return kPs_CurveSkippedAsDegenerate;
      }
      break;
    }
  }

  // Into the parameter plane as a B-spline; a curve the kernel cannot approximate stays as it is.
  int approximation = 0;
  ZILKMILResult result = ApproximateExpecting(curve, interval, approximation);
  if (result == zilkmil::kResultOk && approximation != 0) {
    result = FlattenBSpline(approximation, curve);
    ZILKMILDomain flattened;
    if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &flattened) == zilkmil::kResultOk)
      interval = flattened;
  }

  // A polyline is embedded segment by segment: each knot span becomes a curve of its own.
  ZILKMILBSplCrvDef def;
  const bool haveDefinition =
      PS_KERNEL_CALL_EXPECTING(ZILKMILGetBSplineCurve, curve, &def) == zilkmil::kResultOk;
  if (haveDefinition && def.degree == 1 && def.n_knots != 2) {
    for (int i = 0; i + 1 < def.n_knots; ++i) {
      ZILKMILDomain span;
      span.low = def.knot[i];
      span.high = def.knot[i + 1];
      int segment = 0;
      ZILKMILLogical exact = 0;
      result = PS_KERNEL_CALL(ZILKMILGetBSplineOfCurve, curve, span, 0, 0, kApproximationTolerance,
                              &segment, &exact);
      if (result == zilkmil::kResultOk && segment != 0) curves.Add(segment);
    }
    const int whole = curve;
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &whole);
    curve = 0;
  } else {
    curves.Add(curve);
  }
  if (haveDefinition) PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  return result == kPs_CurveSkippedAsDegenerate ? zilkmil::kResultInternalError : result;
}

int Ps_SheetBody::FlattenBSpline(int approximation, int& curve) {
  ZILKMILBSplCrvDef def;
  if (PS_KERNEL_CALL(ZILKMILGetBSplineCurve, approximation, &def) != zilkmil::kResultOk) {
    Ps_DeleteCurves(1, &approximation);
    return zilkmil::kResultFailure;
  }
  ZILKMILResult result = zilkmil::kResultOk;
  if (def.vertex_dim == 2 || (def.vertex_dim == 3 && def.is_rational)) {
    // Already in the parameter plane: the approximation takes the curve's place.
    Ps_DeleteCurves(1, &curve);
    curve = approximation;
  } else {
    // A curve in z = 0 held in space: keep x and y (and the weight of a rational one).
    const bool rational = def.vertex_dim != 3;
    const int dim = rational ? 3 : 2;
    std::vector<double> vertices;
    vertices.reserve(static_cast<size_t>(def.n_vertices) * dim);
    for (int i = 0; i < def.n_vertices; ++i) {
      const double* v = def.vertex + static_cast<size_t>(i) * def.vertex_dim;
      vertices.push_back(v[0]);
      vertices.push_back(v[1]);
      if (rational) vertices.push_back(v[def.vertex_dim - 1]);
    }
    ZILKMILBSplCrvDef planar = def;
    planar.vertex_dim = dim;
    planar.is_rational = rational ? 1 : 0;
    planar.vertex = vertices.data();
    int made = 0;
    // Under the build's continuity check a curve that breaks its tangent is refused: no surprise,
    // as such a curve is kept as it is and cut at its breaks when it is embedded.
    result = PS_KERNEL_CALL_EXPECTING(ZILKMILCreateBSplineCurve, &planar, &made);
    if (result != zilkmil::kResultOk && result != zilkmil::kResultNotG1Continuous)
      Gk_ErrMgr::doAssert("the flattened 2D curve was not made", __FILE__, __LINE__);
    if (result == zilkmil::kResultOk && made != 0) {
      Ps_DeleteCurves(1, &curve);
      curve = made;
    } else if (result == zilkmil::kResultOk) {
      result = zilkmil::kResultFailure;
    }
    // Without a flattened curve the curve stays as it was; the approximation goes either way.
    Ps_DeleteCurves(1, &approximation);
  }
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  return result;
}

void Ps_SheetBody::AddPCurves(int count, const int* spCurves, bool movesInPlane) {
  if (count <= 0 || spCurves == nullptr) return;
  for (int k = 0; k < count; ++k) {
    // A reversed face takes the batch backwards.
    const int spCurve = spCurves[m_sense ? k : count - 1 - k];
    ZILKMILDomain interval;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, spCurve, &interval);
    const int fault = Ps_FirstGeometryFault(spCurve);
    // An image collapsed to a point while the curve moves in the parameter plane runs along a
    // pole of the surface: the loop needs it there to close, and the sheet maker makes it the
    // pole's edge.
    const bool pole = fault == zilkmil::kFaultGeomDegenerate && movesInPlane;
    if (fault != 0 && !pole)
      Ps_System::GetStream() << "Invalid Spcurve - fault " << fault << ZILKLineEnd();
    if (fault == zilkmil::kFaultSPCurveInvalid ||
        (fault == zilkmil::kFaultGeomDegenerate && !pole)) {
      // Kept out of the trim data, so nobody else would ever delete it.
      Ps_DeleteCurves(1, &spCurve);
      continue;
    }
    AppendTrimCurve(spCurve, interval);
  }
}
