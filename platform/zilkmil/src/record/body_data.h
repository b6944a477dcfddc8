// The neutral body exchange record between the store and the adapter: a body's topology as the
// store models it, with geometry references and store tags. No engine type appears here.
//
// Entities refer to one another by index into the body's vectors, so that a result body can
// carry entities that have no tag yet (tag 0: new, the store assigns one when it writes the body
// back). Tags are the store's positive entity tags.
//
// Orientation conventions (those of the store):
// - A face's `forward` is true when its outward normal (pointing away from the material of a
//   solid) is the surface's normal.
// - Loops run anticlockwise seen from the face's outward normal; a coedge's `forward` is true when
//   it runs along its edge.
// - An edge runs from `start` to `end`; `curve_forward` tells whether its curve runs the same way.
//   `t_start` and `t_end` are the curve parameters at the start and end vertex (t_start < t_end
//   when the curve runs with the edge).
// - A coedge's pcurve is parametrised like the edge's curve (same parameter at every point), over
//   the edge's range unless the coedge gives its own.
#pragma once

#include <vector>

#include "store/geometry_ref.h"

namespace zilkmil {
namespace record {

// Body type codes, with the values of the library's body type constants (kBodyType...).
enum class BodyType : int {
  kAcorn = 0,    // lone vertices only
  kMinimum = 1,  // one vertex made from a point
  kSolid = 2,
  kWire = 3,
  kSheet = 4,
  kGeneral = 5,  // a mix of the kinds above
  kEmpty = 6,    // no topology at all
};

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct VertexData {
  int tag = 0;
  Point3 point;
  double tolerance = 0.0;  // 0: the session precision
};

struct EdgeData {
  int tag = 0;
  CurveRef curve;  // null for a degenerate edge (a pole), which has pcurves only
  int start = -1;  // vertex index; -1 for none (a closed edge without vertex)
  int end = -1;
  bool curve_forward = true;
  // The curve parameters at the ends, as the store keeps them. With has_params false (an edge
  // whose curve or vertices changed since the engine last wrote it) the adapter finds them by
  // projecting the vertices on the curve (a closed edge on a periodic curve takes one whole
  // period, an edge without vertices the curve's whole domain); a degenerate edge (no curve) then
  // takes the range where its pcurve meets its neighbours' pcurves in the loop.
  bool has_params = true;
  double t_start = 0.0;
  double t_end = 0.0;
  double tolerance = 0.0;  // 0: the session precision
};

struct CoedgeData {
  int tag = 0;
  int edge = -1;  // edge index
  bool forward = true;
  PCurveRef pcurve;  // may be null: the adapter then makes one from the curve and the surface
  // The pcurve's own parameters at the edge's start and end, given only where they differ from
  // the edge's t_start and t_end (has_params false: the pcurve takes the edge's).
  bool has_params = false;
  double t_start = 0.0;
  double t_end = 0.0;
};

struct LoopData {
  int tag = 0;
  std::vector<CoedgeData> coedges;  // in loop order
  int vertex = -1;                  // the lone vertex of an isolated loop (no coedges), or -1
};

struct FaceData {
  int tag = 0;
  SurfaceRef surface;
  bool forward = true;
  double tolerance = 0.0;       // 0: the session precision
  std::vector<LoopData> loops;  // none: the face covers the surface's whole natural domain
};

struct ShellData {
  int tag = 0;
  std::vector<int> faces;       // face indices, in shell order
  std::vector<int> wire_edges;  // edge indices of wire edges in this shell
  int vertex = -1;              // a lone vertex (acorn shell), or -1
};

// Each face appears in one shell of the record: the shell of the solid region it bounds (the
// store's shell holding the face's back side), or for a sheet the exterior region's shell (the
// store's two-sided shell). The store's exterior shells that only repeat a solid's faces from the
// outside are not listed.
// A solid region lists the shells that bound it, the outer shell first, then one per cavity.
// Void regions: the exterior void region is always regions[0]; it holds the shells of sheets,
// wires and lone vertices. Cavities are bounded by a solid region's inner shells and appear as
// further void regions without shells of their own.
struct RegionData {
  int tag = 0;
  bool solid = false;
  std::vector<ShellData> shells;
};

struct BodyData {
  int tag = 0;
  BodyType type = BodyType::kSolid;
  std::vector<RegionData> regions;  // regions[0] is the exterior void region
  std::vector<FaceData> faces;
  std::vector<EdgeData> edges;
  std::vector<VertexData> vertices;
};

// Entity kinds that a tag can name inside a body.
enum class EntityKind : int {
  kBody,
  kRegion,
  kShell,
  kFace,
  kLoop,
  kCoedge,
  kEdge,
  kVertex,
};

// Counts of a body's entities, for tests and reports.
struct BodyCounts {
  int regions = 0;
  int shells = 0;
  int faces = 0;
  int loops = 0;
  int coedges = 0;
  int edges = 0;
  int vertices = 0;
};

BodyCounts CountEntities(const BodyData& body);

// Gives every entity with tag 0 a fresh tag, counting up from next_tag (which is advanced).
// Used by tests and the demo in place of the store's tag allocator.
void AssignTags(BodyData& body, int& next_tag);

// Structural soundness of the record itself: every index in range, no face in two shells.
// Answers true when the record can be converted.
bool IsWellFormed(const BodyData& body);

}  // namespace record
}  // namespace zilkmil
