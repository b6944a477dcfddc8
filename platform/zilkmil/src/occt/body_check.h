// Checks of bodies, faces and edges: the engine's analyzers plus our own region, shell and loop
// consistency checks, reported as fault records.
#pragma once

#include <vector>

#include "occt/body_data.h"
#include "occt/status.h"

namespace zilkmil {
namespace occt {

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

struct CheckOptions {
  int max_faults = 1000;
  bool topology = true;  // the engine's topology and geometry analyzer
  // Faces against faces through the engine's boolean argument analyzer. Off by default: it is
  // the costly one (about 10 s on a 300-face B-spline body) and it flags touching sub-shapes of
  // one face that the topology analyzer accepts; callers that need it ask for it.
  bool self_intersection = false;
  bool small_edges = false;
  bool continuity = false;  // C0 geometry
  bool regions = true;      // our region, shell and loop consistency checks
};

// Checks a whole body. `faults` is replaced (empty: the body is valid).
[[nodiscard]] Status CheckBody(const BodyData& body, const CheckOptions& options,
                               std::vector<Fault>& faults);

// Checks one face of a body (by index) with its loops, edges and vertices.
[[nodiscard]] Status CheckFace(const BodyData& body, int face_index, const CheckOptions& options,
                               std::vector<Fault>& faults);

// Checks the faces `face_indices` of a body on their own: each face with its loops, edges and
// vertices (the engine's analyzer and the record's loop checks), without the shell, region and
// volume checks of a whole body. The cost follows the faces asked for, not the body's size.
[[nodiscard]] Status CheckFaceSet(const BodyData& body, const std::vector<int>& face_indices,
                                  std::vector<Fault>& faults);

// The record's own consistency checks alone (regions, closed solid shells, chained loops): no
// engine, no conversion; the cost follows the record's size.
void CheckRecord(const BodyData& body, std::vector<Fault>& faults);

// Checks one edge of a body (by index) with its vertices and pcurves.
[[nodiscard]] Status CheckEdge(const BodyData& body, int edge_index, const CheckOptions& options,
                               std::vector<Fault>& faults);

const char* FaultKindName(FaultKind kind);

}  // namespace occt
}  // namespace zilkmil
