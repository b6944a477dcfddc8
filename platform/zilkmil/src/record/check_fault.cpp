// Names of the check faults.
#include "record/check_fault.h"

namespace zilkmil {
namespace record {

// Maps each fault kind to its own fixed phrase through a single switch, with no state and no
// allocation. The returned pointer refers to a string literal, so it stays valid for the whole run
// and the caller must not free it. The switch has no default, which lets a compiler that warns
// about unhandled enumerators point out a new kind without a name. Phrases are distinct but may
// contain one another: "bad shell" is also the start of "bad shell nesting", so compare whole
// strings.
const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kInvalidGeometry:
      return "invalid geometry";
    case FaultKind::kCurveNotOnSurface:
      return "curve not on surface";
    case FaultKind::kVertexNotOnGeometry:
      return "vertex not on geometry";
    case FaultKind::kBadEdge:
      return "bad edge";
    case FaultKind::kOpenShell:
      return "open shell";
    case FaultKind::kBadLoop:
      return "bad loop";
    case FaultKind::kSelfIntersectingLoop:
      return "self-intersecting loop";
    case FaultKind::kLoopsIntersect:
      return "loops intersect";
    case FaultKind::kBadShell:
      return "bad shell";
    case FaultKind::kBadShellNesting:
      return "bad shell nesting";
    case FaultKind::kBadOrientation:
      return "bad orientation";
    case FaultKind::kInsideOut:
      return "inside out";
    case FaultKind::kSelfIntersection:
      return "self-intersection";
    case FaultKind::kSmallEdge:
      return "small edge";
    case FaultKind::kBadFace:
      return "bad face";
    case FaultKind::kDiscontinuity:
      return "discontinuity";
    case FaultKind::kBadTolerance:
      return "bad tolerance";
    case FaultKind::kRegionInconsistent:
      return "region inconsistent";
    case FaultKind::kCheckFailed:
      return "check failed";
    case FaultKind::kGeomSelfIntersects:
      return "geometry self-intersects";
    case FaultKind::kGeomDegenerate:
      return "geometry degenerate";
    case FaultKind::kMissingCurve:
      return "missing curve";
    case FaultKind::kMissingPCurve:
      return "missing pcurve";
    case FaultKind::kCurveOffPCurves:
      return "curve off pcurves";
    case FaultKind::kBadParametrisation:
      return "bad parametrisation";
    case FaultKind::kVertexTwice:
      return "vertex twice";
    case FaultKind::kFacesCross:
      return "faces cross";
  }
  // Reached for a number cast to FaultKind that matches no enumerator, so callers get printable
  // text instead of null.
  return "unknown";
}

}  // namespace record
}  // namespace zilkmil
