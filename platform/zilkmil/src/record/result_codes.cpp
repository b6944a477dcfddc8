// Mapping of adapter results and faults to the library's codes.
#include "record/result_codes.h"

namespace zilkmil {
namespace record {

ZILKMILResult ToResult(Status status) {
  switch (status) {
    case Status::kOk:
      return kResultOk;
    case Status::kBadArgument:
      return kResultBadArgument;
    case Status::kNotImplemented:
      return kResultNotImplemented;
    case Status::kKernelException:
      return kResultInternalError;
    case Status::kAlgorithmFailed:
      return kResultFailure;
    case Status::kNoSolution:
      return kResultNoConvergence;
    case Status::kOutOfDomain:
      return kResultIntervalOutsideCurve;
    case Status::kDegenerate:
      return kResultBadArgument;
    case Status::kUnsupported:
      return kResultWrongEntityType;
    case Status::kToleranceNotMet:
      return kResultApproxFailed;
    case Status::kFileError:
      return kResultFailure;
    case Status::kAtSingularity:
      return kResultAtSingularity;
    case Status::kBadPeriodicity:
      return kResultBadPeriodicity;
    case Status::kBadTransform:
      return kResultBadTransform;
    case Status::kSpanTooLarge:
      return kResultSpanTooLarge;
    case Status::kCollapsed:
      return kResultDegenerateGeometry;
    case Status::kResultInvalid:
      return kResultInvalidResult;
  }
  return kResultInternalError;
}

// The codes are those the healers pick their repairs by; a status of the engine that fits none of
// them exactly takes the nearest code whose repair leaves a sound part alone (never the edge
// curve reversal of 7, the lump split of 4 or the face-face code 25 by default).
int FaultCode(const Fault& fault) {
  const bool on_face = fault.entity == EntityKind::kFace;
  switch (fault.kind) {
    case FaultKind::kInvalidGeometry:
      return kFaultNotExamined;
    case FaultKind::kCurveNotOnSurface:
    case FaultKind::kMissingPCurve:
      return kFaultEdgeNotOnSurface;
    case FaultKind::kCurveOffPCurves:
    case FaultKind::kBadTolerance:
      return kFaultEdgeOffPCurves;
    case FaultKind::kVertexNotOnGeometry:
      return fault.context == EntityKind::kFace ? kFaultVertexNotOnSurface : kFaultVertexNotOnCurve;
    case FaultKind::kBadEdge:
    case FaultKind::kBadParametrisation:
      return kFaultSPCurveInvalid;
    case FaultKind::kOpenShell:
      return kFaultBadRegion;
    case FaultKind::kBadLoop:
    case FaultKind::kBadFace:
    case FaultKind::kLoopsIntersect:
      return kFaultBadLoops;
    case FaultKind::kSelfIntersectingLoop:
      return kFaultFaceSelfIntersects;
    case FaultKind::kVertexTwice:
      return kFaultLoopVertexTwice;
    case FaultKind::kBadShell:
    case FaultKind::kBadOrientation:
      // A face whose loops the engine cannot orient runs against its surface (or its loops do):
      // its loops are to be classified again. A shell that cannot be oriented is misplaced.
      return on_face ? kFaultBadLoops : kFaultBadRegionShells;
    case FaultKind::kBadShellNesting:
    case FaultKind::kRegionInconsistent:
      return kFaultBadRegionShells;
    case FaultKind::kInsideOut:
      return kFaultBodyInsideOut;
    case FaultKind::kSelfIntersection:
    case FaultKind::kFacesCross:
      return kFaultFacesInconsistent;
    case FaultKind::kSmallEdge:
      return kFaultShortEdge;
    case FaultKind::kDiscontinuity:
      return kFaultNotG1;
    case FaultKind::kMissingCurve:
      return kFaultEdgeNeedsCurve;
    case FaultKind::kCheckFailed:
      return kFaultNotExamined;
    case FaultKind::kGeomSelfIntersects:
      return kFaultGeomSelfIntersects;
    case FaultKind::kGeomDegenerate:
      return kFaultGeomDegenerate;
  }
  return on_face ? kFaultBadLoops : kFaultNotExamined;
}

int FaultState(const Fault& fault) {
  return fault.kind == FaultKind::kInsideOut ? kFaultStateReversed : kFaultStateLocal;
}

ZILKMILCheckError ToCheckError(const Fault& fault) {
  ZILKMILCheckError error;
  // Faults of an entity seen from its owner name the owner first: a vertex off its edge (6) or
  // face (17), an edge off its face's surface (18).
  const bool vertex_in_context = fault.kind == FaultKind::kVertexNotOnGeometry &&
                                 fault.entity == EntityKind::kVertex && fault.context_tag != 0;
  const bool edge_on_face =
      (fault.kind == FaultKind::kCurveNotOnSurface || fault.kind == FaultKind::kMissingPCurve) &&
      fault.entity == EntityKind::kEdge && fault.context == EntityKind::kFace &&
      fault.context_tag != 0;
  if (vertex_in_context || edge_on_face) {
    error.entity = fault.context_tag;
    error.entity_2 = fault.tag;
  } else {
    error.entity = fault.tag;
    error.entity_2 = fault.second_tag;
  }
  error.position = {fault.position.x, fault.position.y, fault.position.z};
  error.code = FaultCode(fault);
  error.state = FaultState(fault);
  return error;
}

}  // namespace record
}  // namespace zilkmil
