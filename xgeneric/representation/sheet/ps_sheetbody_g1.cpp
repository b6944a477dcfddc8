// A curve that cannot be embedded or projected in one piece, cut at its G1 breaks: each piece is
// approximated on its own and embedded (2D route) or projected (3D route) into the face surface.
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "gk/gk_def.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// Approximation tolerances of a piece, tried in turn.
constexpr double kPieceApproximation[] = {1e-6, 1e-5, 1e-4};
// Projection tolerances of a piece, tried in turn.
constexpr double kPieceProjection[] = {1e-6, 1e-5, 1e-4, 1e-3};

// The intervals between the curve's G1 breaks, from its start to its end; false when the kernel
// finds no break (or cannot look).
bool G1Pieces(int curve, std::vector<ZILKMILDomain>& pieces) {
  pieces.clear();
  Ps_KernelArray<double> breaks;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILFindG1DiscontinuityOnBSplineCurve, curve, breaks.count(),
                               breaks.out()) != zilkmil::kResultOk ||
      breaks.Count() == 0)
    return false;
  ZILKMILDomain domain;
  if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &domain) != zilkmil::kResultOk) return false;
  // Ascending, so that every piece runs forwards (a periodic curve's seam break may come last).
  std::vector<double> p(breaks.Data(), breaks.Data() + breaks.Count());
  std::sort(p.begin(), p.end());
  const double s = domain.low, e = domain.high;
  // 1-based positions of the last break below the start and of the last break below the end.
  int first = 0, last = 0;
  for (int i = 0; i < static_cast<int>(p.size()); ++i) {
    if (p[i] < s) first = i + 1;
    if (p[i] < e) last = i + 1;
  }
  for (int i = first; i <= last; ++i) {
    ZILKMILDomain piece;
    piece.low = i == first ? s : p[i - 1];
    piece.high = i == last ? e : p[i];
    pieces.push_back(piece);
  }
  return true;
}

// The kernel's B-spline approximation of the curve over the piece at the first tolerance that
// works; 0 when none does.
int ApproximatePiece(int curve, const ZILKMILDomain& piece) {
  for (double tolerance : kPieceApproximation) {
    int approximation = 0;
    ZILKMILLogical exact = 0;
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILGetBSplineOfCurve, curve, piece, 0, 0, tolerance,
                                 &approximation, &exact) == zilkmil::kResultOk &&
        approximation != 0)
      return approximation;
  }
  return 0;
}

}  // namespace

bool Ps_SheetBody::EmbedCurveAtG1Breaks(int curve, int surface) {
  std::vector<ZILKMILDomain> pieces;
  if (!G1Pieces(curve, pieces)) return false;
  std::vector<int> collected;
  for (const ZILKMILDomain& piece : pieces) {
    const int approximation = ApproximatePiece(curve, piece);
    if (approximation == 0) {
      // The SP-curves of the pieces before will not be appended: they go.
      Ps_DeleteCurves(collected);
      return false;
    }
    Ps_KernelArray<int> spCurves;
    const ZILKMILResult embedded = Ps_EmbedInSurface(approximation, surface, spCurves);
    // The approximation's shape lives on in its SP-curves, if any: it is not kept.
    Ps_DeleteCurves(1, &approximation);
    if (embedded == zilkmil::kResultEmbedFailed) continue;  // the piece is dropped
    if (embedded != zilkmil::kResultOk) {
      Ps_DeleteCurves(collected);
      return false;
    }
    collected.insert(collected.end(), spCurves.Data(), spCurves.Data() + spCurves.Count());
  }
  AddPCurves(static_cast<int>(collected.size()), collected.data());
  return true;
}

bool Ps_SheetBody::ProjectCurveAtG1Breaks(int curve, int surface) {
  std::vector<ZILKMILDomain> pieces;
  if (!G1Pieces(curve, pieces)) return false;
  for (const ZILKMILDomain& piece : pieces) {
    if (Gk_Func::equal(piece.low, piece.high, Gk_Def::FuzzReal)) continue;
    const int approximation = ApproximatePiece(curve, piece);
    if (approximation == 0) return false;
    bool failed = false;
    for (double tolerance : kPieceProjection) {
      Ps_KernelArray<int> pcurves;
      const ZILKMILResult result =
          Ps_ProjectOnSurface(approximation, piece, surface, tolerance, pcurves);
      if (result == zilkmil::kResultEmbedFailed) continue;  // a looser tolerance next
      if (result != zilkmil::kResultOk) {
        failed = true;
        break;
      }
      const int n = pcurves.Count();
      for (int k = 0; k < n; ++k) {
        const int pcurve = pcurves[m_sense ? k : n - 1 - k];
        ZILKMILDomain interval;
        PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, pcurve, &interval);
        const int fault = Ps_FirstGeometryFault(pcurve);
        if (fault != 0)
          Ps_System::GetStream() << "Invalid Spcurve - fault " << fault << ZILKLineEnd();
        if (fault == zilkmil::kFaultGeomDegenerate) {
          Ps_DeleteCurves(1, &pcurve);  // kept out: nobody else would delete it
          continue;
        }
        AppendTrimCurve(pcurve, interval);
      }
      break;
    }
    // The approximation is not kept, whatever became of the piece.
    Ps_DeleteCurves(1, &approximation);
    if (failed) return false;
  }
  Ps_DeleteCurves(1, &curve);
  return true;
}
