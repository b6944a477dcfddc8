// A fault that a check finds in a body, face, edge or geometry: what is wrong, where, and with
// which entities.
#pragma once

#include "record/body_data.h"

namespace zilkmil {
namespace record {

enum class FaultKind : int {
  kInvalidGeometry,       // geometry the engine cannot evaluate, or a face without surface
  kCurveNotOnSurface,     // edge curve and face surface part beyond the edge tolerance
  kVertexNotOnGeometry,   // a vertex farther from its edge's curve or face than its tolerance
  kBadEdge,               // parameter range, degenerate flag or a missing pcurve
  kOpenShell,             // a solid's shell with a free edge
  kBadLoop,               // empty, not connected, or a loop whose coedges do not chain
  kSelfIntersectingLoop,  // a loop crossing itself in the face's parameter space
  kLoopsIntersect,        // two loops of one face cross, or are nested wrongly
  kBadShell,              // empty, redundant face, non-manifold or unorientable shell
  kBadShellNesting,       // shells of a solid nested wrongly
  kBadOrientation,        // a face or shell the wrong way round in its owner
  kInsideOut,             // a solid region bounding negative volume
  kSelfIntersection,      // faces of the body intersect one another
  kSmallEdge,             // an edge shorter than its vertices' tolerances
  kBadFace,               // a face the engine cannot rebuild from its loops
  kDiscontinuity,         // geometry with a tangent break (not G1)
  kBadTolerance,          // a tolerance smaller than an owner's, or negative
  kRegionInconsistent,    // region structure: exterior not void, wrong kind for the body type
  kCheckFailed,           // the checker itself could not run on this entity
  kGeomSelfIntersects,    // a curve or surface crossing itself (geometry check)
  kGeomDegenerate,        // a curve or surface collapsed somewhere (geometry check)
  kMissingCurve,          // an edge without the 3D curve it needs
  kMissingPCurve,         // a coedge of a face without a pcurve the engine can make
  kCurveOffPCurves,       // a tolerant edge whose curve and pcurves part beyond its tolerance
  kBadParametrisation,    // a reversed or empty range, a degenerate flag on a curve edge
  kVertexTwice,           // a loop passing one vertex twice (entity: the face)
  kFacesCross,            // two faces whose insides cross or overlap (second: the other face)
};

struct Fault {
  FaultKind kind = FaultKind::kCheckFailed;
  EntityKind entity = EntityKind::kBody;
  int tag = 0;         // the faulty entity (0 when it has no tag)
  int second_tag = 0;  // the other entity involved (an intersecting face), or 0
  Point3 position;     // where the fault is, as near as it can be told
  // For faults found on an entity in the context of another (a vertex off its edge's curve or
  // its face's surface): the kind of the context entity, whose tag is then in `context_tag`.
  EntityKind context = EntityKind::kBody;
  int context_tag = 0;
};

// Short stable name for logs and test messages.
const char* FaultKindName(FaultKind kind);

}  // namespace record
}  // namespace zilkmil
