// ZILKMIL topology queries: navigation from body to vertex and back, in the documented orders.
#include <algorithm>
#include <unordered_set>

#include "api/api_support.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"
#include "topology/shell_sides.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;
using namespace zilkmil::store;

namespace {

// Runs fn on the record of the tag when it is of kind T; 63 for a dead tag, 41 for another kind.
template <class T, class Fn>
ZILKMILResult With(int tag, Fn fn) {
  // The tag is looked up in the current session's store, and the record reference passed to fn is
  // meant for use during this call.
  ZILKMIL_SESSION(s);
  const T* record = s->store.Get<T>(tag);
  if (!record) return s->store.IsLive(tag) ? kResultWrongEntityType : kResultNotAnEntity;
  return fn(s->store, *record);
}

// Writes one tag to an output.
template <class T>
ZILKMILResult OneTag(int tag, int* out, int (*field)(const Store&, const T&)) {
  // The output pointer is tested before the tag, so a null pointer with a dead tag answers
  // kResultBadArgument. The field callback is a plain function pointer and cannot capture; queries
  // with several outputs use With directly.
  if (!out) return kResultBadArgument;
  return With<T>(tag, [&](const Store& store, const T& r) {
    *out = field(store, r);
    return kResultOk;
  });
}

// Writes a list to the outputs (count required).
template <class T>
ZILKMILResult List(int tag, int* n, int** out, std::vector<int> (*list)(const Store&, const T&)) {
  if (!n) return kResultBadArgument;
  return With<T>(tag, [&](const Store& store, const T& r) {
    // The list is built by value from the record, so what reaches the caller is a snapshot and not
    // a view of the store.
    core::OutputList(list(store, r), n, out);
    return kResultOk;
  });
}

// Keeps the order of first sight and drops 0, the mark for no entity: feeding 5, 0, 7, 5 leaves 5,
// 7. The same seen set must go with the list for the whole walk.
void AddOnce(std::vector<int>& list, std::unordered_set<int>& seen, int tag) {
  if (tag && seen.insert(tag).second) list.push_back(tag);
}

// A forward coedge starts at its edge's vertices[0], a reversed one at vertices[1]. The result is
// 0 for a ring edge or a missing edge record, which AddOnce then skips.
int CoedgeStart(const Store& store, const Coedge& c) {
  const Edge* e = store.Get<Edge>(c.edge);
  return e ? e->vertices[c.forward ? 0 : 1] : 0;
}

// Edges come in loop order and, within a loop, in coedge order. An edge used twice by the same
// face, such as the seam of a cylinder, is listed once.
std::vector<int> FaceEdges(const Store& store, const Face& f) {
  std::vector<int> out;
  std::unordered_set<int> seen;
  for (int l : f.loops)
    if (const Loop* loop = store.Get<Loop>(l))
      for (int ce : loop->coedges)
        if (const Coedge* c = store.Get<Coedge>(ce)) AddOnce(out, seen, c->edge);
  return out;
}

// Start vertices are enough because the loop is cyclic: the end of one coedge is the start of the
// next. A vertex loop has its lone vertex in l.vertex, which is taken first.
std::vector<int> LoopVertices(const Store& store, const Loop& l) {
  std::vector<int> out;
  std::unordered_set<int> seen;
  AddOnce(out, seen, l.vertex);
  for (int ce : l.coedges)
    if (const Coedge* c = store.Get<Coedge>(ce)) AddOnce(out, seen, CoedgeStart(store, *c));
  return out;
}

// LoopVertices removes duplicates within one loop; the second set here removes a vertex shared by
// two loops of the face.
std::vector<int> FaceVertices(const Store& store, const Face& f) {
  std::vector<int> out;
  std::unordered_set<int> seen;
  for (int l : f.loops)
    if (const Loop* loop = store.Get<Loop>(l))
      for (int v : LoopVertices(store, *loop)) AddOnce(out, seen, v);
  return out;
}

// The path is coedge, loop, face. A coedge whose loop is not found adds nothing, and a seam edge
// with two coedges on one face gives one face, so this list can be shorter than e.coedges.
std::vector<int> EdgeFaces(const Store& store, const Edge& e) {
  std::vector<int> out;
  std::unordered_set<int> seen;
  for (int ce : e.coedges)
    if (const Coedge* c = store.Get<Coedge>(ce))
      if (const Loop* l = store.Get<Loop>(c->loop)) AddOnce(out, seen, l->face);
  return out;
}

// The next (step 1) or previous (step -1) entry of a cyclic list after `tag`.
int Cyclic(const std::vector<int>& list, int tag, int step) {
  // A tag not in the list answers 0. This also covers an empty list, which would otherwise bring a
  // division by zero in the modulo below.
  auto it = std::find(list.begin(), list.end(), tag);
  if (it == list.end()) return 0;
  const long n = static_cast<long>(list.size());
  // Adding n keeps the index from going negative before the modulo: with 4 entries, stepping back
  // from index 0 gives (0 - 1 + 4) % 4 = 3. A list of one entry gives that entry back.
  const long i = (it - list.begin() + step + n) % n;
  return list[static_cast<size_t>(i)];
}

}  // namespace

// ---- Body ----
ZILKMILResult ZILKMILBodyGetType(int body, int* body_type) {
  ZILKMIL_ENTRY();
  return OneTag<Body>(body, body_type,
                      [](const Store& s, const Body& b) { return topology::BodyType(s, b.tag()); });
}

ZILKMILResult ZILKMILBodyGetLumps(int body, int* n, int** regions) {
  ZILKMIL_ENTRY();
  // Regions keep their stored order, and the first place has a meaning: ZILKMILRegionMakeSolid
  // tests for it to recognise the exterior of a sheet.
  return List<Body>(body, n, regions, [](const Store&, const Body& b) { return b.regions; });
}

ZILKMILResult ZILKMILBodyGetShells(int body, int* n, int** shells) {
  ZILKMIL_ENTRY();
  return List<Body>(body, n, shells, [](const Store& s, const Body& b) {
    // One WalkBody result holds the shells, faces, loops, coedges, edges and vertices. This query
    // and the ones for the other kinds below each run a fresh walk and keep a single list, so a
    // caller needing several kinds pays for several walks.
    return topology::WalkBody(s, b.tag()).shells;
  });
}

ZILKMILResult ZILKMILBodyGetFaces(int body, int* n, int** faces) {
  ZILKMIL_ENTRY();
  return List<Body>(body, n, faces, [](const Store& s, const Body& b) {
    return topology::WalkBody(s, b.tag()).faces;
  });
}

ZILKMILResult ZILKMILBodyGetLoops(int body, int* n, int** loops) {
  ZILKMIL_ENTRY();
  return List<Body>(body, n, loops, [](const Store& s, const Body& b) {
    return topology::WalkBody(s, b.tag()).loops;
  });
}

ZILKMILResult ZILKMILBodyGetCoedges(int body, int* n, int** coedges) {
  ZILKMIL_ENTRY();
  return List<Body>(body, n, coedges, [](const Store& s, const Body& b) {
    return topology::WalkBody(s, b.tag()).coedges;
  });
}

ZILKMILResult ZILKMILBodyGetEdges(int body, int* n, int** edges) {
  ZILKMIL_ENTRY();
  return List<Body>(body, n, edges, [](const Store& s, const Body& b) {
    return topology::WalkBody(s, b.tag()).edges;
  });
}

ZILKMILResult ZILKMILBodyGetVertices(int body, int* n, int** vertices) {
  ZILKMIL_ENTRY();
  return List<Body>(body, n, vertices, [](const Store& s, const Body& b) {
    return topology::WalkBody(s, b.tag()).vertices;
  });
}

ZILKMILResult ZILKMILBodyGetFirstEdge(int body, int* edge) {
  ZILKMIL_ENTRY();
  return OneTag<Body>(body, edge, [](const Store& s, const Body& b) {
    // Takes the head of the same walk order that ZILKMILEdgeGetNextInBody steps through, so the
    // two together visit the body's edges. A body without edges answers 0 with kResultOk.
    const std::vector<int> edges = topology::WalkBody(s, b.tag()).edges;
    return edges.empty() ? 0 : edges.front();
  });
}

ZILKMILResult ZILKMILEdgeGetNextInBody(int edge, int* next) {
  ZILKMIL_ENTRY();
  return OneTag<Edge>(edge, next, [](const Store& s, const Edge& e) {
    // The walk and the search are repeated on each call, so stepping through a large body this way
    // costs far more than one ZILKMILBodyGetEdges. An edit between calls can also change the order
    // being followed.
    const std::vector<int> edges = topology::WalkBody(s, e.body).edges;
    auto it = std::find(edges.begin(), edges.end(), e.tag());
    // The sequence does not wrap: the last edge answers 0, which ends the caller's loop. An edge
    // not found in the walk answers 0 too.
    return it == edges.end() || it + 1 == edges.end() ? 0 : *(it + 1);
  });
}

// ---- Region and shell ----
ZILKMILResult ZILKMILRegionGetBody(int region, int* body) {
  ZILKMIL_ENTRY();
  return OneTag<Region>(region, body, [](const Store&, const Region& r) { return r.body; });
}

ZILKMILResult ZILKMILRegionGetShells(int region, int* n, int** shells) {
  ZILKMIL_ENTRY();
  return List<Region>(region, n, shells, [](const Store&, const Region& r) { return r.shells; });
}

ZILKMILResult ZILKMILRegionIsSolid(int region, ZILKMILLogical* is_solid) {
  ZILKMIL_ENTRY();
  if (!is_solid) return kResultBadArgument;
  return With<Region>(region, [&](const Store&, const Region& r) {
    *is_solid = r.solid ? 1 : 0;
    return kResultOk;
  });
}

ZILKMILResult ZILKMILShellGetBody(int shell, int* body) {
  ZILKMIL_ENTRY();
  return OneTag<Shell>(shell, body, [](const Store&, const Shell& s) { return s.body; });
}

ZILKMILResult ZILKMILShellGetRegion(int shell, int* region) {
  ZILKMIL_ENTRY();
  return OneTag<Shell>(shell, region, [](const Store&, const Shell& s) { return s.region; });
}

ZILKMILResult ZILKMILShellGetType(int shell, int* shell_type) {
  ZILKMIL_ENTRY();
  return OneTag<Shell>(shell, shell_type, [](const Store&, const Shell& s) {
    // The acorn test comes first, since a shell holding a single vertex has no wire edges and
    // would otherwise be reported as kShellTypeFaces.
    if (s.acorn_vertex) return kShellTypeAcorn;
    // With 6 sides and 2 wire edges the shell is mixed; with 0 sides and 2 wire edges this test
    // fails and the next line answers wire.
    if (s.n_sides && !s.wire_edges.empty()) return kShellTypeMixed;
    return s.wire_edges.empty() ? kShellTypeFaces : kShellTypeWire;
  });
}

ZILKMILResult ZILKMILShellGetSign(int shell, int* sign) {
  ZILKMIL_ENTRY();
  // The sign comes from which sides of its faces the shell uses. Fronts {1, 2} with backs {1, 2}
  // give both sides, fronts {1, 2} with backs {2} give mixed, and fronts {1, 2} alone give
  // positive.
  return OneTag<Shell>(shell, sign, [](const Store& store, const Shell& s) {
    bool fronts = false, backs = false;
    std::unordered_set<int> front_faces, back_faces;
    for (const FaceSide& side : topology::ShellSides(store, s.tag()))
      (side.front ? front_faces : back_faces).insert(side.face);
    // Starts false for a shell without sides, because two empty sets would pass the comparison
    // below.
    bool both = s.n_sides > 0;
    // Both directions are needed to prove the sets equal: fronts {1} with backs {1, 2} pass this
    // loop and fail the next.
    for (int f : front_faces) both = both && back_faces.count(f);
    for (int f : back_faces) both = both && front_faces.count(f);
    // Must be answered before the mixed test, which a shell with both sides of its faces would
    // also meet.
    if (both) return kShellSignBothSides;
    fronts = !front_faces.empty();
    backs = !back_faces.empty();
    if (fronts && backs) return kShellSignMixed;
    return fronts ? kShellSignPositive : kShellSignNegative;
  });
}

ZILKMILResult ZILKMILShellGetWireEdges(int shell, int* n, int** edges) {
  ZILKMIL_ENTRY();
  return List<Shell>(shell, n, edges, [](const Store&, const Shell& s) { return s.wire_edges; });
}

ZILKMILResult ZILKMILGetFacesFromShell(int shell, int* n, int** faces, ZILKMILLogical** front) {
  ZILKMIL_ENTRY();
  if (!n) return kResultBadArgument;
  return With<Shell>(shell, [&](const Store& store, const Shell& s) {
    std::vector<int> f;
    std::vector<ZILKMILLogical> sides;
    // Faces and flags are filled in step, so entry i of one belongs to entry i of the other. A
    // face whose two sides both lie in this shell appears twice, once with each flag.
    for (const FaceSide& side : topology::ShellSides(store, s.tag())) {
      f.push_back(side.face);
      sides.push_back(side.front ? 1 : 0);
    }
    core::OutputList(f, n, faces);
    // The flags have no count of their own: n serves both arrays. A caller that does not need them
    // passes null for front.
    if (front) *front = core::AllocateCopy(sides);
    return kResultOk;
  });
}

// ---- Face ----
ZILKMILResult ZILKMILFaceGetBody(int face, int* body) {
  ZILKMIL_ENTRY();
  return OneTag<Face>(face, body, [](const Store&, const Face& f) { return f.body; });
}

ZILKMILResult ZILKMILFaceGetShells(int face, int shells[2]) {
  ZILKMIL_ENTRY();
  if (!shells) return kResultBadArgument;
  return With<Face>(face, [&](const Store&, const Face& f) {
    // The position carries the meaning: index 0 is the shell on the front of the face, index 1 the
    // one behind it. Equal tags mean that the same shell lies on both sides.
    shells[0] = f.front_shell;
    shells[1] = f.back_shell;
    return kResultOk;
  });
}

ZILKMILResult ZILKMILFaceGetLoops(int face, int* n, int** loops) {
  ZILKMIL_ENTRY();
  return List<Face>(face, n, loops, [](const Store&, const Face& f) { return f.loops; });
}

ZILKMILResult ZILKMILFaceGetEdges(int face, int* n, int** edges) {
  ZILKMIL_ENTRY();
  return List<Face>(face, n, edges, FaceEdges);
}

ZILKMILResult ZILKMILFaceGetVertices(int face, int* n, int** vertices) {
  ZILKMIL_ENTRY();
  return List<Face>(face, n, vertices, FaceVertices);
}

ZILKMILResult ZILKMILFaceGetSurface(int face, int* surface) {
  ZILKMIL_ENTRY();
  return OneTag<Face>(face, surface, [](const Store&, const Face& f) { return f.surface; });
}

ZILKMILResult ZILKMILFaceGetOrientedSurface(int face, int* surface, ZILKMILLogical* sense) {
  ZILKMIL_ENTRY();
  // Both outputs are required, since the surface alone does not tell which way the face points.
  // ZILKMILFaceGetSurface serves callers that do not need the sense.
  if (!surface || !sense) return kResultBadArgument;
  return With<Face>(face, [&](const Store&, const Face& f) {
    *surface = f.surface;
    *sense = f.sense ? 1 : 0;
    return kResultOk;
  });
}

// ---- Loop ----
ZILKMILResult ZILKMILLoopGetBody(int loop, int* body) {
  ZILKMIL_ENTRY();
  return OneTag<Loop>(loop, body, [](const Store&, const Loop& l) { return l.body; });
}

ZILKMILResult ZILKMILLoopGetFace(int loop, int* face) {
  ZILKMIL_ENTRY();
  return OneTag<Loop>(loop, face, [](const Store&, const Loop& l) { return l.face; });
}

ZILKMILResult ZILKMILLoopGetCoedges(int loop, int* n, int** coedges) {
  ZILKMIL_ENTRY();
  return List<Loop>(loop, n, coedges, [](const Store&, const Loop& l) { return l.coedges; });
}

ZILKMILResult ZILKMILLoopGetVertices(int loop, int* n, int** vertices) {
  ZILKMIL_ENTRY();
  return List<Loop>(loop, n, vertices, LoopVertices);
}

ZILKMILResult ZILKMILLoopGetType(int loop, ZILKMILLoopTypeEnm* loop_type) {
  ZILKMIL_ENTRY();
  // For a face with loops {12, 15}, loop 12 is outer and 15 inner, so reordering a face's loops
  // changes the answer. A loop whose face is not found counts as inner.
  return OneTag<Loop>(loop, loop_type, [](const Store& s, const Loop& l) {
    if (l.vertex) return kLoopTypeVertex;
    const Face* f = s.Get<Face>(l.face);
    // Without geometry the store classifies by topology: a face's first loop is its outer loop.
    return f && !f->loops.empty() && f->loops.front() == l.tag() ? kLoopTypeOuter : kLoopTypeInner;
  });
}

ZILKMILResult ZILKMILLoopIsIsolated(int loop, ZILKMILLogical* isolated) {
  ZILKMIL_ENTRY();
  if (!isolated) return kResultBadArgument;
  // Uses the same test as kLoopTypeVertex in ZILKMILLoopGetType, so the two queries agree.
  return With<Loop>(loop, [&](const Store&, const Loop& l) {
    *isolated = l.vertex ? 1 : 0;
    return kResultOk;
  });
}

// ---- Coedge ----
ZILKMILResult ZILKMILCoedgeGetBody(int coedge, int* body) {
  ZILKMIL_ENTRY();
  return OneTag<Coedge>(coedge, body, [](const Store&, const Coedge& c) { return c.body; });
}

ZILKMILResult ZILKMILCoedgeGetEdge(int coedge, int* edge) {
  ZILKMIL_ENTRY();
  return OneTag<Coedge>(coedge, edge, [](const Store&, const Coedge& c) { return c.edge; });
}

ZILKMILResult ZILKMILCoedgeGetLoop(int coedge, int* loop) {
  ZILKMIL_ENTRY();
  return OneTag<Coedge>(coedge, loop, [](const Store&, const Coedge& c) { return c.loop; });
}

ZILKMILResult ZILKMILCoedgeGetFace(int coedge, int* face) {
  ZILKMIL_ENTRY();
  return OneTag<Coedge>(coedge, face, [](const Store& s, const Coedge& c) {
    // The face is reached through the loop. A coedge with no loop found answers 0 with kResultOk,
    // so callers must test the tag as well as the result code.
    const Loop* l = s.Get<Loop>(c.loop);
    return l ? l->face : 0;
  });
}

ZILKMILResult ZILKMILCoedgeGetNext(int coedge, int* next) {
  ZILKMIL_ENTRY();
  return OneTag<Coedge>(coedge, next, [](const Store& s, const Coedge& c) {
    const Loop* l = s.Get<Loop>(c.loop);
    // Steps in loop order and wraps, so the last coedge leads to the first and a loop of one
    // coedge leads to itself. A caller going round must stop on meeting its starting coedge, not
    // on 0.
    return l ? Cyclic(l->coedges, c.tag(), 1) : 0;
  });
}

ZILKMILResult ZILKMILCoedgeGetPrevious(int coedge, int* previous) {
  ZILKMIL_ENTRY();
  return OneTag<Coedge>(coedge, previous, [](const Store& s, const Coedge& c) {
    const Loop* l = s.Get<Loop>(c.loop);
    return l ? Cyclic(l->coedges, c.tag(), -1) : 0;
  });
}

ZILKMILResult ZILKMILCoedgeGetOutPartner(int coedge, int* partner) {
  ZILKMIL_ENTRY();
  // Partners are neighbours in the edge's own coedge list, taken as a ring. With coedges {4, 9,
  // 11}, the out partner of 4 is 9 and its in partner is 11.
  return OneTag<Coedge>(coedge, partner, [](const Store& s, const Coedge& c) {
    const Edge* e = s.Get<Edge>(c.edge);
    return e ? Cyclic(e->coedges, c.tag(), 1) : 0;
  });
}

ZILKMILResult ZILKMILCoedgeGetInPartner(int coedge, int* partner) {
  ZILKMIL_ENTRY();
  return OneTag<Coedge>(coedge, partner, [](const Store& s, const Coedge& c) {
    const Edge* e = s.Get<Edge>(c.edge);
    // With two coedges the in and out partners are the same one; with a single coedge, as on the
    // border of a sheet, the coedge is its own partner.
    return e ? Cyclic(e->coedges, c.tag(), -1) : 0;
  });
}

ZILKMILResult ZILKMILCoedgeIsForward(int coedge, ZILKMILLogical* forward) {
  ZILKMIL_ENTRY();
  if (!forward) return kResultBadArgument;
  return With<Coedge>(coedge, [&](const Store&, const Coedge& c) {
    *forward = c.forward ? 1 : 0;
    return kResultOk;
  });
}

ZILKMILResult ZILKMILCoedgeGetCurve(int coedge, int* curve) {
  ZILKMIL_ENTRY();
  // Gives the curve held by the coedge itself and does not fall back to the curve of its edge.
  return OneTag<Coedge>(coedge, curve, [](const Store&, const Coedge& c) { return c.curve; });
}

// ---- Edge ----
ZILKMILResult ZILKMILEdgeGetBody(int edge, int* body) {
  ZILKMIL_ENTRY();
  return OneTag<Edge>(edge, body, [](const Store&, const Edge& e) { return e.body; });
}

ZILKMILResult ZILKMILEdgeGetVertices(int edge, int vertices[2]) {
  ZILKMIL_ENTRY();
  if (!vertices) return kResultBadArgument;
  return With<Edge>(edge, [&](const Store&, const Edge& e) {
    // These are the edge's own ends in stored order; a reversed coedge runs from index 1 to index
    // 0. A ring edge has 0 at index 0.
    vertices[0] = e.vertices[0];
    vertices[1] = e.vertices[1];
    return kResultOk;
  });
}

ZILKMILResult ZILKMILEdgeGetCoedges(int edge, int* n, int** coedges) {
  ZILKMIL_ENTRY();
  return List<Edge>(edge, n, coedges, [](const Store&, const Edge& e) { return e.coedges; });
}

ZILKMILResult ZILKMILEdgeGetFirstCoedge(int edge, int* coedge) {
  ZILKMIL_ENTRY();
  return OneTag<Edge>(edge, coedge, [](const Store&, const Edge& e) {
    // An edge without coedges answers 0 with kResultOk.
    return e.coedges.empty() ? 0 : e.coedges.front();
  });
}

ZILKMILResult ZILKMILEdgeGetFaces(int edge, int* n, int** faces) {
  ZILKMIL_ENTRY();
  return List<Edge>(edge, n, faces, EdgeFaces);
}

namespace {
// Serves ZILKMILEdgeGetType and ZILKMILGetEdgeType, so a change here reaches both.
ZILKMILResult EdgeType(int edge, ZILKMILEdgeTypeDef* type) {
  if (!type) return kResultBadArgument;
  return With<Edge>(edge, [&](const Store& s, const Edge& e) {
    ZILKMILEdgeTypeDef t;
    // The ring must be tested first: its ends are both 0, so the equality test below would call it
    // closed.
    if (e.vertices[0] == 0)
      t.kind = kEdgeKindRing;
    else
      t.kind = e.vertices[0] == e.vertices[1] ? kEdgeKindClosed : kEdgeKindOpen;
    // The two counts can differ: a seam edge has one face and two coedges.
    t.n_faces = static_cast<int>(EdgeFaces(s, e).size());
    t.n_coedges = static_cast<int>(e.coedges.size());
    *type = t;
    return kResultOk;
  });
}
}  // namespace

ZILKMILResult ZILKMILEdgeGetType(int edge, ZILKMILEdgeTypeDef* type) {
  ZILKMIL_ENTRY();
  return EdgeType(edge, type);
}

ZILKMILResult ZILKMILGetEdgeType(int edge, ZILKMILEdgeTypeDef* type) {
  ZILKMIL_ENTRY();
  return EdgeType(edge, type);
}

ZILKMILResult ZILKMILEdgeGetCurve(int edge, int* curve) {
  ZILKMIL_ENTRY();
  // A curve tag of 0 means that the edge has none attached, which is how ZILKMILEdgeEtchPoint
  // reads it.
  return OneTag<Edge>(edge, curve, [](const Store&, const Edge& e) { return e.curve; });
}

ZILKMILResult ZILKMILEdgeGetOrientedCurve(int edge, int* curve, ZILKMILLogical* sense) {
  ZILKMIL_ENTRY();
  if (!curve || !sense) return kResultBadArgument;
  return With<Edge>(edge, [&](const Store&, const Edge& e) {
    *curve = e.curve;
    *sense = e.curve_sense ? 1 : 0;
    return kResultOk;
  });
}

ZILKMILResult ZILKMILEdgeGetTolerance(int edge, double* tolerance) {
  ZILKMIL_ENTRY();
  if (!tolerance) return kResultBadArgument;
  // Hands out the stored value as it is. The session precision, which the tolerance edits put in
  // place of a vertex tolerance that is not above 0, is not applied here.
  return With<Edge>(edge, [&](const Store&, const Edge& e) {
    *tolerance = e.tolerance;
    return kResultOk;
  });
}

// ---- Vertex ----
ZILKMILResult ZILKMILVertexGetBody(int vertex, int* body) {
  ZILKMIL_ENTRY();
  return OneTag<Vertex>(vertex, body, [](const Store&, const Vertex& v) { return v.body; });
}

ZILKMILResult ZILKMILVertexGetPoint(int vertex, int* point) {
  ZILKMIL_ENTRY();
  return OneTag<Vertex>(vertex, point, [](const Store&, const Vertex& v) { return v.point; });
}

ZILKMILResult ZILKMILVertexGetFaces(int vertex, int* n, int** faces) {
  ZILKMIL_ENTRY();
  // At a cube corner three edges bring two faces each, six in all, and the shared set reduces them
  // to three.
  return List<Vertex>(vertex, n, faces, [](const Store& s, const Vertex& v) {
    std::vector<int> out;
    std::unordered_set<int> seen;
    for (int e : v.edges)
      if (const Edge* edge = s.Get<Edge>(e))
        for (int f : EdgeFaces(s, *edge)) AddOnce(out, seen, f);
    // A vertex alone in a face has no edges to lead there, so its face is found through the vertex
    // loop it belongs to.
    if (const Loop* loop = s.Get<Loop>(v.loop)) AddOnce(out, seen, loop->face);
    return out;
  });
}

ZILKMILResult ZILKMILVertexGetOrientedEdges(int vertex, int* n, int** edges,
                                            ZILKMILLogical** senses) {
  ZILKMIL_ENTRY();
  if (!n) return kResultBadArgument;
  return With<Vertex>(vertex, [&](const Store& s, const Vertex& v) {
    std::vector<ZILKMILLogical> flags;
    for (int e : v.edges) {
      const Edge* edge = s.Get<Edge>(e);
      // The flag is 1 when the edge starts at this vertex and 0 when it ends here; a closed edge
      // gives 1. A missing edge record still adds a 0, which keeps the flags level with v.edges.
      flags.push_back(edge && edge->vertices[0] == v.tag() ? 1 : 0);
    }
    core::OutputList(v.edges, n, edges);
    if (senses) *senses = core::AllocateCopy(flags);
    return kResultOk;
  });
}

ZILKMILResult ZILKMILVertexGetTolerance(int vertex, double* tolerance) {
  ZILKMIL_ENTRY();
  if (!tolerance) return kResultBadArgument;
  // As for edges, this is the stored tolerance with no session precision put in its place.
  return With<Vertex>(vertex, [&](const Store&, const Vertex& v) {
    *tolerance = v.tolerance;
    return kResultOk;
  });
}
