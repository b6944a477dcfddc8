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

int FaultCode(const Fault& fault) {
  const bool on_face = fault.entity == EntityKind::kFace;
  switch (fault.kind) {
    case FaultKind::kInvalidGeometry:
      return on_face ? kFaultFacesInconsistent : kFaultBadEdgeCurve;
    case FaultKind::kCurveNotOnSurface:
      return kFaultEdgeNotOnSurface;
    case FaultKind::kVertexNotOnGeometry:
      return fault.context == EntityKind::kFace ? kFaultVertexNotOnSurface : kFaultVertexNotOnCurve;
    case FaultKind::kBadEdge:
      return kFaultBadEdgeCurve;
    case FaultKind::kOpenShell:
      return kFaultBadRegion;
    case FaultKind::kBadLoop:
      return kFaultBadLoop;
    case FaultKind::kSelfIntersectingLoop:
      return kFaultFaceSelfIntersects;
    case FaultKind::kLoopsIntersect:
      return kFaultBadLoops;
    case FaultKind::kBadShell:
      return kFaultBadRegionShells;
    case FaultKind::kBadShellNesting:
      return kFaultBadRegionShells;
    case FaultKind::kBadOrientation:
      return on_face ? kFaultFacesInconsistent : kFaultBadRegionShells;
    case FaultKind::kInsideOut:
      return kFaultBodyInsideOut;
    case FaultKind::kSelfIntersection:
      return kFaultFaceFaceInconsistent;
    case FaultKind::kSmallEdge:
      return kFaultRedundantTopology;
    case FaultKind::kBadFace:
      return kFaultFacesInconsistent;
    case FaultKind::kDiscontinuity:
      return kFaultNotG1;
    case FaultKind::kBadTolerance:
      return kFaultEdgeToleranceGap;
    case FaultKind::kRegionInconsistent:
      return kFaultBadRegion;
    case FaultKind::kCheckFailed:
      return fault.entity == EntityKind::kVertex ? kFaultBadVertex
             : on_face                           ? kFaultFacesInconsistent
                                                 : kFaultBadEdgeCurve;
    case FaultKind::kGeomSelfIntersects:
      return kFaultGeomSelfIntersects;
    case FaultKind::kGeomDegenerate:
      return kFaultGeomDegenerate;
    case FaultKind::kEdgesCross:
      return kFaultWireSelfIntersects;
  }
  return kFaultBadRegion;
}

int FaultState(const Fault& fault) {
  return fault.kind == FaultKind::kInsideOut ? kFaultStateReversed : kFaultStateLocal;
}

ZILKMILCheckError ToCheckError(const Fault& fault) {
  ZILKMILCheckError error;
  const bool vertex_in_context = fault.kind == FaultKind::kVertexNotOnGeometry &&
                                 fault.entity == EntityKind::kVertex && fault.context_tag != 0;
  if (vertex_in_context) {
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
