// The stage-1 dispatch of a face whose boundary meets itself: a small or slit face (fault 22).
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/healing/shared/ps_wholebodypasses.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_face_detail.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_session.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {
namespace {

// A face with this many loops or more is not searched for spikes: the search grows with the
// square of its edges.
constexpr int kDfSpikeLoopLimit = 575;
// Below this area a two-edge face is a slit, by the kernel's major version: from version 15 its
// faces are measured more coarsely.
constexpr double kDfSlitAreaBefore15 = 1e-8;
constexpr double kDfSlitAreaFrom15 = 4e-8;
constexpr int kDfCoarserSlitVersion = 15;

int SlitCount(ZILKMILResult (*query)(int, int*, int**), int entity, int* first = nullptr) {
  Ps_KernelArray<int> tags;
  PS_KERNEL_CALL_DROPPED(query, entity, tags.count(), tags.out());
  if (first != nullptr) *first = tags.Count() > 0 ? tags[0] : 0;
  return tags.Count();
}

// The face's area. A face the kernel finds too degenerate to measure has none; a measure that
// fails otherwise or raises cannot show the face to be small: it counts as 1.
double FaceArea(int face) {
  double area = 1.0;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    ZILKMILTplgyMassPropsOpt request;
    request.mass = 1;
    double amount = 0.0, mass = 0.0, periphery = 0.0;
    double inertia[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    ZILKMILVector centre;
    const ZILKMILResult measured =
        PS_KERNEL_CALL(ZILKMILGetMassProps, 1, &face, 0.0, &request, &amount, &mass, &centre,
                       inertia, &periphery, ZILKMILLogical(0));
    if (measured == zilkmil::kResultOk) area = amount;
    if (measured == zilkmil::kResultMassPropsDegenerate) area = 0.0;
  });
  bracket.Close();
  return area;
}

// A sheet's spikes: when its own check finds the face's loops bad, they are repaired; then the
// vertices of neighbouring edges that lie on top of each other are merged.
void CureSpikesOfFace(Ps_Healer& healer, int face) {
  if (SlitCount(ZILKMILFaceGetLoops, face) >= kDfSpikeLoopLimit) return;
  int sliverAnswer = 0;
  if (Ps_PostProcessUtil(healer.Body).IsSliverSheet(&sliverAnswer)) return;
  Ps_KernelFaults faults;
  const Ps_BodyCheckOptions options =
      Ps_BodyCheckOptions().Limit(1).WithoutGeometry().WithCorruption();
  // A check that fails lists no faults: only the merge below runs.
  static_cast<void>(ps_healerpipeline::CheckBody(healer.Body, options, faults));
  if (faults.Count() == 1 && faults[0].code == zilkmil::kFaultBadLoops) {
    // The merge below runs whatever the loop repair answers.
    static_cast<void>(healer.RepairFaceLoops(face));
  }
  faults.Release();
  // The next check of the healing loop judges the merge.
  static_cast<void>(Ps_PostProcessUtil(healer.Body).MergeCoincidentVertices());
}

// A two-edge face too small to keep, whose boundary the check finds faulty, is unslit into its
// neighbours and the redundant topology of the faces around it goes with it; the rest of the body
// keeps its topology, and no face merges away (its name and colour would go with it). A refused
// clean-up undoes both.
void UnslitTinyFace(Ps_Healer& healer, int face) {
  Ps_KernelFaults faults;
  const Ps_FaceCheckOptions options = Ps_FaceCheckOptions().WithoutGeometry().WithoutEdges();
  // A check that fails lists no faults: the face is left as it is.
  static_cast<void>(ps_healerpipeline::CheckFace(face, options, faults));
  if (faults.Has(zilkmil::kFaultBadLoops)) return;
  faults.Release();
  const double limit =
      Ps_KernelMajorVersion() >= kDfCoarserSlitVersion ? kDfSlitAreaFrom15 : kDfSlitAreaBefore15;
  if (FaceArea(face) >= limit) return;
  int firstEdge = 0;
  if (SlitCount(ZILKMILFaceGetEdges, face, &firstEdge) != 2) return;
  ZILKMILVector position;
  if (!Ps_Healer::FaceHasFault(face, position)) return;
  const std::vector<int> around = Ps_FacesAround({face});
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    // What the unslit answers shows in the clean-up after it and in the next check.
    PS_KERNEL_CALL_DROPPED(ZILKMILFaceUnslit, face, firstEdge);
    if (!Ps_RedundantTopologyOfFacesDeleted(healer.Body, around))
      Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}

}  // namespace

bool SmallOrSlitFace(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults,
                     int index) {
  const ZILKMILCheckError& fault = faults[index];
  const int face = fault.entity;
  const bool first = index == 0;
  // The sliver removal looks at the whole list: when it took the slivers out, the other records
  // name faces that may be gone.
  if (first && healer.DeleteSliverFaces(Ps_Faults::Copy(faults))) return false;
  if (first && healer.BodyType == zilkmil::kBodyTypeSheet &&
      Ps_OptionIsOn(Ps_OptionDoc::CureSpikes)) {
    CureSpikesOfFace(healer, face);
  } else if (Ps_Healer::CollapseShortEdgeAtPoint(face, fault.position, true)) {
    if (loop.pass == 3) loop.pass = 2;
    return true;
  }
  // What the vertex tolerance repair answers shows in the checks below.
  static_cast<void>(healer.FixFaceVertexTolerance(fault));
  Ps_Healer::ResetFaceTolerances(face);
  UnslitTinyFace(healer, face);
  ZILKMILVector position;
  if (Ps_Healer::FaceHasFault(face, position)) Ps_Healer::SplitFaceAtVerticesTouch(face, position);
  return true;
}

}  // namespace ps_healerdispatch
