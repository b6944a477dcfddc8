// Topology of the kernel-interface library: creation from a topology description, navigation,
// tolerances, attachment of geometry and topological edits.
//
// Data model. A body owns regions; the first region is the exterior void region, so a one-piece
// solid has two regions (exterior void, solid). A region owns shells; a shell holds face sides
// and wire edges (or one lone vertex). A face bounds its front shell and its back shell: in a
// solid the solid region's shell and the exterior's; in a sheet both sides lie in one shell of the
// exterior region. A face owns loops; a loop owns coedges in loop order (or one lone vertex); a
// coedge uses one edge forward or reversed. An edge has up to two vertices.
//
// Orders (every list is fixed and documented):
// - ZILKMILBodyGetLumps: every region, the exterior void region first, then in creation order.
// - ZILKMILBodyGetShells: region by region, each region's shells in creation order.
// - ZILKMILBodyGetFaces / Loops / Coedges: shell order, faces in the order they were made,
//   loops in face order, coedges in loop order.
// - ZILKMILBodyGetEdges / Vertices: in the order they were made (a description's order).
// - ZILKMILFaceGetEdges / Vertices: first use along the face's loops, loop by loop.
// - ZILKMILEdgeGetCoedges: in the order the coedges were made; ZILKMILEdgeGetFaces: the faces of
//   those coedges, each once.
// - ZILKMILVertexGetOrientedEdges: the edges at the vertex in the order they were made, each
//   once (a closed edge once); sense 1 when the edge starts at the vertex, 0 when it ends there.
// Every list is a new array released with ZILKMILMemoryRelease (the sense list of
// ZILKMILVertexGetOrientedEdges and the side list of ZILKMILGetFacesFromShell with
// ZILKMILArrayDelete / ZILKMILDelete). A null array pointer asks for the count only. An empty list
// answers count 0 and a null array.
//
// Face sense: the flag of ZILKMILFaceGetOrientedSurface and the sense given to
// ZILKMILFacesAttachSurfaces mean the same: 1, the face's normal runs with its surface's normal.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

// ---- Creation from a topology description -----------------------------------------------------
// A description: n classes (333 body, at most one; 306 shell; 307 face; 308 loop; 309 edge;
// 311 vertex) and n_rel relations (parent index, child index, sense 0 forward, 1 reversed, 2 none):
// body-shell, shell-face, face-loop, loop-edge (sense: the coedge runs along or against the edge;
// one relation per use), loop-vertex (a lone-vertex loop), edge-vertex (start vertex first, a
// second relation for an end vertex that differs). Coedges are made from the loop-edge relations
// in relation order; a loop's coedges must join end to end.
// On success *body is the new body, tags[i] the entity made for entry i (0 where none is made)
// and *fault 0. On a bad description the call answers 170, *fault names the fault
// (zilkmil::kTplgyFault...), *fault_index the offending class entry (or relation, for relation
// faults), and nothing is left in the session. tags must hold n entries.
// Solid: every shell closed (each edge used twice, once each way); each shell becomes the shell
// of its own solid region, its faces' other sides forming the exterior region's shell.
// A pole (an edge closed on its one vertex, used once, that is to get no curve: where its face's
// surface closes on a point) is taken as it is; the body check finds one that takes a curve.
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILCreateSolidTplgy(int n, const int* classes, int n_rel, const int* parents,
                        const int* children, const ZILKMILTplgySenseEnm* senses, int* body,
                        int* tags, ZILKMILBodyFaultsEnm* fault, int* fault_index);
// Sheet: open shells allowed; every region is void.
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILCreateSheetTplgy(int n, const int* classes, int n_rel, const int* parents,
                        const int* children, const ZILKMILTplgySenseEnm* senses, int* body,
                        int* tags, ZILKMILBodyFaultsEnm* fault, int* fault_index);
// Wire: the description's faces and loops describe chains of edges, each edge used once each way
// in the loops of one face. The body keeps the edges and vertices as a wire shell; the face and
// loop entries get tag 0.
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILBodyCreateWireTplgy(int n, const int* classes, int n_rel, const int* parents,
                           const int* children, const ZILKMILTplgySenseEnm* senses, int* body,
                           int* tags, ZILKMILBodyFaultsEnm* fault, int* fault_index);
// A minimum body (body type 1): one vertex carrying the point, which becomes the vertex's
// geometry (59 when the point already belongs to a vertex).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreatePointMinimumBody(int point, int* body);

// ---- Body ---------------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetType(int body, int* body_type);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetLumps(int body, int* n, int** regions);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetShells(int body, int* n, int** shells);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetFaces(int body, int* n, int** faces);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetLoops(int body, int* n, int** loops);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetCoedges(int body, int* n, int** coedges);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetEdges(int body, int* n, int** edges);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetVertices(int body, int* n, int** vertices);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyGetFirstEdge(int body, int* edge);
// The next edge of the body in ZILKMILBodyGetEdges order; 0 after the last.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetNextInBody(int edge, int* next);

// ---- Region and shell ---------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRegionGetBody(int region, int* body);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRegionGetShells(int region, int* n, int** shells);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRegionIsSolid(int region, ZILKMILLogical* is_solid);
// The exterior region (a body's first) stays void: asked to make it solid, the call answers 171,
// except for a closed sheet (no edge bounds a single face, as on a whole sphere, and the faces
// enclose a volume), which is enclosed: each exterior shell holding both sides of its faces gets a
// solid region of its own behind the faces (a sheet whose faces point inwards is turned over
// first), and the body becomes a solid. A sheet that is not closed answers 171 and is unchanged.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRegionMakeSolid(int region);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRegionMakeVoid(int region);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILShellGetBody(int shell, int* body);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILShellGetRegion(int shell, int* region);
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILShellGetType(int shell, int* shell_type);  // zilkmil::kShellType...
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILShellGetSign(int shell,
                                                            int* sign);  // zilkmil::kShellSign...
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILShellGetWireEdges(int shell, int* n, int** edges);
// The face sides of the shell in shell order: a face appears twice when both its sides lie in the
// shell. (*front)[i] is 1 for the face's front side. The side list is released with ZILKMILDelete.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetFacesFromShell(int shell, int* n, int** faces,
                                                                 ZILKMILLogical** front);

// ---- Face ---------------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceGetBody(int face, int* body);
// shells[0]: the front shell, shells[1]: the back shell.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceGetShells(int face, int shells[2]);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceGetLoops(int face, int* n, int** loops);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceGetEdges(int face, int* n, int** edges);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceGetVertices(int face, int* n, int** vertices);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceGetSurface(int face, int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceGetOrientedSurface(int face, int* surface,
                                                                      ZILKMILLogical* sense);
// Deletes a face from a body whose regions are all void; edges and vertices only it used go too.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceDeleteFromSheetBody(int face);

// ---- Loop ---------------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILLoopGetBody(int loop, int* body);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILLoopGetFace(int loop, int* face);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILLoopGetCoedges(int loop, int* n, int** coedges);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILLoopGetVertices(int loop, int* n, int** vertices);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILLoopGetType(int loop, ZILKMILLoopTypeEnm* loop_type);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILLoopIsIsolated(int loop, ZILKMILLogical* isolated);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILLoopDeleteIsolated(int loop);
// Removes n loops from the faces of sheet bodies: a removed hole's area joins its face. Edges
// that another face still uses stay (as boundary of that face); edges and vertices only the
// loop used go. 41 for a loop of a body with a solid region; 1 for a face's last loop (the face
// would lose its boundary). All loops are checked before anything changes.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILLoopRemoveFromSheet(int n, const int* loops);

// ---- Coedge -------------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetBody(int coedge, int* body);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetEdge(int coedge, int* edge);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetLoop(int coedge, int* loop);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetFace(int coedge, int* face);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetNext(int coedge, int* next);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetPrevious(int coedge, int* previous);
// The next coedge of the edge after this one (cyclic; the coedge itself when it is alone), and
// the one before it.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetOutPartner(int coedge, int* partner);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetInPartner(int coedge, int* partner);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeIsForward(int coedge, ZILKMILLogical* forward);
// The coedge's own curve (an SP-curve or a pcurve's curve); 0 when it has none.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetCurve(int coedge, int* curve);
// The coedge's geometry: curve, its class (written only when there is a curve), the end points
// and the interval (written when want_ends is 1) and the sense of the coedge along the curve.
// The curve is the coedge's own SP-curve when it has one, else its edge's curve (a 2D pcurve is
// not answered here); the interval is the edge's, as ZILKMILEdgeGetGeometry gives it.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgeGetGeom(
    int coedge, ZILKMILLogical want_ends, int* curve, int* curve_class, ZILKMILVector* start,
    ZILKMILVector* end, ZILKMILDomain* interval, ZILKMILLogical* sense);

// ---- Edge ---------------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetBody(int edge, int* body);
// vertices[0]: start, vertices[1]: end (both 0 for a ring edge, equal for a closed edge).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetVertices(int edge, int vertices[2]);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetCoedges(int edge, int* n, int** coedges);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetFirstCoedge(int edge, int* coedge);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetFaces(int edge, int* n, int** faces);
// The edge-type record. ZILKMILEdgeGetType and ZILKMILGetEdgeType are one query.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetType(int edge, ZILKMILEdgeTypeDef* type);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetEdgeType(int edge, ZILKMILEdgeTypeDef* type);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetCurve(int edge, int* curve);
// The curve and whether the edge runs along it (1) or against it (0).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetOrientedCurve(int edge, int* curve,
                                                                    ZILKMILLogical* sense);
// The curve, its class, the end points and the interval (when want_ends is 1), the sense.
// The interval is in the curve's own parameters with low < high whichever way the edge runs
// (sense 1: the edge runs from low to high); a closed edge on a periodic curve spans one period
// from its vertex and may end beyond the curve's domain. start / end are the curve's points where
// the edge starts and ends. An edge without a curve answers curve 0 (class untouched); at a pole,
// where its coedges hold bounded pcurves, the interval is the range of those pcurves and the ends
// are its vertices' positions, otherwise the ends are untouched too.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetGeometry(
    int edge, ZILKMILLogical want_ends, int* curve, int* curve_class, ZILKMILVector* start,
    ZILKMILVector* end, ZILKMILDomain* interval, ZILKMILLogical* sense);
// The interval of ZILKMILEdgeGetGeometry; 157 for an edge without a curve.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetDomain(int edge, ZILKMILDomain* interval);
// Tolerance: 0 for an accurate edge (the session precision applies).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetTolerance(int edge, double* tolerance);
// Sets the edge tolerant; *n / *entities list the entities whose tolerance changed with it (its
// vertices rise to the edge's tolerance). 25 when that tolerance would swallow the edge (its
// vertices' tolerance spheres would reach one another): nothing changes then.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeSetTolerance(int edge, double tolerance, int* n,
                                                                int** entities);
// Makes the edge accurate again when its geometry allows; *status 0 when it did, else why not.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeResetTolerance(int edge, int* status);
// The point's entity at a position: the edge, one of its vertices or 0 when off the edge. A vertex
// holds positions within its tolerance (the session precision when accurate), the edge those
// within its tolerance of the curve over the edge's interval.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeContainsVector(int edge, ZILKMILVector position,
                                                                  int* entity);
// Splits the edge at a point: *vertex is the new vertex (carrying the point), *new_edge the new
// part of the edge (from the new vertex to the old end, with its own copy of the curve); every
// loop using the edge gets the new coedge in its place. A ring edge closes on the new vertex
// (*new_edge 0). On an edge with a curve the point must lie on the curve (the numerical engine
// tests it; 157 when it does not). 59 when the point already belongs to a vertex.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeEtchPoint(int edge, int point, int* vertex,
                                                             int* new_edge);
// Collapses the edge: it goes, and so does the vertex passed; every edge at that vertex moves to
// the edge's other vertex, which remains. 92 when the vertex is not an end of the edge, 91 when
// both ends are one vertex.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeEulerMergeVertices(int edge, int vertex);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILReverseEdge(int edge);

// ---- Vertex -------------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILVertexGetBody(int vertex, int* body);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILVertexGetPoint(int vertex, int* point);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILVertexGetFaces(int vertex, int* n, int** faces);
// The edges at the vertex and one sense each (1: the edge starts at the vertex). The sense list
// is released with ZILKMILArrayDelete; a null senses pointer does not ask for it.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILVertexGetOrientedEdges(int vertex, int* n,
                                                                      int** edges,
                                                                      ZILKMILLogical** senses);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILVertexGetTolerance(int vertex, double* tolerance);
// 25 when the tolerance would swallow an edge at the vertex (the vertex's tolerance sphere would
// reach the edge's other vertex's); 1 when an edge at the vertex is more tolerant (a vertex is at
// least as tolerant as its edges). Nothing changes on a refusal.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILVertexSetTolerance(int vertex, double tolerance);

// ---- Geometry attachment
// --------------------------------------------------------------------------- Attach n curves to n
// edges / n surfaces to n faces with n senses / n curves to n coedges / n points to n vertices. The
// check switches of the session apply (84, 86).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeAttachCurves(int n, const int* edges,
                                                                const int* curves);
// A face that takes a surface takes pcurves on it: those its coedges hold on another surface are
// carried over (kept where they still lie on it, remade otherwise), each loop in one piece of a
// periodic surface's parameters, so a surface whose seam lies elsewhere than the old one's (a
// cylinder turned round its axis) leaves the face whole.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFacesAttachSurfaces(int n, const int* faces,
                                                                   const int* surfaces,
                                                                   const ZILKMILLogical* senses);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCoedgesAttachCurves(int n, const int* coedges,
                                                                   const int* curves);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILVertexAttachPoint(int n, const int* vertices,
                                                                 const int* points);
// Detaches the geometry of a face, edge, coedge or vertex (the geometry stays as a free entity).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILTplgyDeleteGeom(int entity);

// ---- Body edits ---------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILReverseBodyOrientation(int body);
// Moves the body (with its geometry) to another partition; its tag stays.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyChangePartition(int body, int partition);
// Splits a body into one body per connected group of shells (shells sharing a face, edge, vertex
// or solid region stay together); the list starts with the body itself, which keeps the first
// piece, then the new bodies.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyDisjoin(int body, int* n, int** bodies);
// Removes edges and vertices that separate nothing (same geometry on both sides).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILDeleteRedundantTplgy(int body);
// The same over a region of the body: only edges and vertices all of whose faces are among the n
// faces may go, so that only faces of the region merge; the rest of the body keeps its topology.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILDeleteRedundantTplgyOfFaces(int body, int n,
                                                                          const int* faces);
// Moves the contents of a body into a region of another body; the source body goes.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRegionCombineBodies(int region, int body);
// Splits a body into manifold bodies: each solid region with its shells, each group of sheet
// faces joined across edges that only two faces use, each connected wire and each lone vertex
// become a body. An edge or vertex several pieces used stays with the first and the others get
// copies. The list starts with the body itself (kept by the first piece in shell order: the
// exterior's sheets and wires come before solids), then the new bodies; faces, edges and
// vertices keep their tags and attributes.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyExtractManifoldBodies(int body, int* n,
                                                                         int** bodies);
// Lifts faces of one body out into bodies of their own. *n_a / bodies_a: what is left of the
// body (the body itself, its tag kept, when any face remains); *n_b / bodies_b: the bodies made
// of the lifted faces, one per connected group (the body itself when every face was lifted).
// Lifted faces, and the edges and vertices only they used, keep their tags and attributes; an
// edge or vertex both sides used stays with the rest and the lifted side gets a new copy. A solid
// that loses part of a shell becomes a sheet; a closed shell lifted whole stays a solid (it may
// come out inside out: a cavity's shell). Wounds are left open whatever the repair codes and
// heal flag ask. One local-check state per body in each list (1: its topology check failed).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyUnhookFaces(
    int n, const int* faces, int repair_1, int repair_2, ZILKMILLogical heal, int* n_a,
    int** bodies_a, int** states_a, int* n_b, int** bodies_b, int** states_b);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceUnslit(int face, int edge);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyDeleteRubberFaces(int body);
// A new sheet body of copies of n faces of one body (edges shared between them stay shared;
// geometry is copied); the faces' body is unchanged. The copies of the faces, their edges and
// their vertices carry copies of the originals' attributes (pointer fields excepted).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceMakeSheetBody(int n, const int* faces,
                                                                 int* body);
