// A face whose boundary touches itself split in two along the iso-parameter line through the
// touch point: the direction is the one in which the face does not go on past the point.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The test points lie this fraction of a unit-sized face's remaining range beyond the point; a
// larger face takes a step that many times smaller than its size.
constexpr long kSxStepDivisor = 100000;

// The loops of the face that the edges run in, by kind.
struct SxLoopKinds {
  ZILKHashList<int> inner;
  ZILKHashList<int> outer;
};

SxLoopKinds LoopKindsOfEdges(int face, const std::vector<int>& edges) {
  SxLoopKinds kinds;
  for (int edge : edges) {
    Ps_KernelArray<int> coedges;
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCoedges, edge, coedges.count(), coedges.out());
    for (int c = 0; c < coedges.Count(); ++c) {
      int loop = 0;
      int owner = 0;
      PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetLoop, coedges[c], &loop);
      if (loop == 0) continue;
      PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetFace, loop, &owner);
      if (owner != face) continue;
      ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeUnclear;
      PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetType, loop, &type);
      if (type == zilkmil::kLoopTypeInner) kinds.inner.Add(loop);
      if (type == zilkmil::kLoopTypeOuter) kinds.outer.Add(loop);
    }
  }
  return kinds;
}

}  // namespace

long ps_remselfinterxn::StepDivisor(const ZILKMILSpan& span) {
  const double size = std::sqrt((span.u_high - span.u_low) * (span.v_high - span.v_low));
  if (!(size > 1.0)) return kSxStepDivisor;
  // A face larger than the divisor itself still takes a step inside its range, never a division
  // by zero.
  return std::max(1L, static_cast<long>(static_cast<double>(kSxStepDivisor) / size));
}

ZILKMILResult Ps_HealerRemFaceSelfInterxn::RemoveByFaceSplit() {
  ZILKHashList<int> all(FirstEdges);
  for (int edge : ps_remselfinterxn::Entries(SecondEdges)) all.Add(edge);
  const SxLoopKinds kinds = LoopKindsOfEdges(Face, ps_remselfinterxn::Entries(all));
  const int innerCount = kinds.inner.Count();
  const bool mixed = kinds.outer.Count() == 1 && (innerCount == 1 || innerCount == 2);

  int surface = 0;
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILFaceGetSurface, Face, &surface);
  if (result != zilkmil::kResultOk) return result;
  ZILKMILUVPoint uv;
  result = PS_KERNEL_CALL(ZILKMILInvertOnSurface, surface, InterxnPoint, &uv);
  if (result != zilkmil::kResultOk) return result;
  ZILKMILSpan span;
  result = PS_KERNEL_CALL(ZILKMILFaceGetSpan, Face, &span);
  if (result != zilkmil::kResultOk) return result;

  const double n = static_cast<double>(ps_remselfinterxn::StepDivisor(span));
  const ZILKMILUVPoint tests[2] = {{uv.u + (span.u_high - uv.u) / n, uv.v},
                                   {uv.u, uv.v + (span.v_high - uv.v) / n}};
  ZILKMILFaceContainsVectorOpt options;
  options.n_uvs = 2;
  options.uvs = tests;
  Ps_KernelArray<int> answers;
  result =
      PS_KERNEL_CALL(ZILKMILFaceContainsVector, Face, &options, answers.count(), answers.out());
  if (result != zilkmil::kResultOk) return result;
  const bool insideU = answers.Count() > 0 && answers[0] != 0;

  const bool alongV = mixed == insideU;
  const double parameter = alongV ? uv.v : uv.u;
  const int direction = alongV ? 1 : 0;

  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    const ZILKMILFaceSplitAtParamOpt splitOptions;
    Ps_KernelArray<int> newEdges;
    Ps_KernelArray<int> newFaces;
    result = PS_KERNEL_CALL(ZILKMILFaceSplitAtParam, Face, parameter, direction, &splitOptions,
                            newEdges.count(), newEdges.out(), newFaces.count(), newFaces.out());
    if (result == zilkmil::kResultOk && newFaces.Count() == 0) result = zilkmil::kResultFailure;
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  // A split that raised is undone whatever it answered.
  if (result == zilkmil::kResultOk && bracket.Failed()) result = zilkmil::kResultFailure;
  return result;
}
