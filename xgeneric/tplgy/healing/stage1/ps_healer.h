// Ps_Healer: the first-stage healer of one kernel body. It is made on the body, checks and repairs
// it, and records the bodies that replace it when a repair had to build new ones. It owns its
// lists but no kernel entity: result bodies belong to the kernel session and to the caller.
#pragma once

#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "tplgy/healing/shared/ps_healingjudge.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

class Ps_BodyTag;
class ZILKBSplineDef3D;
class ZILKMorph3D;

class Ps_Healer {
 public:
  // --- The object: its body, limits and result list ---

  // A healer of the body; the body's kernel type is read at once (2 when the kernel writes none).
  explicit Ps_Healer(int body);
  // Copies own their lists: a change to one healer's lists is never seen through another.
  Ps_Healer(const Ps_Healer& other);
  Ps_Healer& operator=(const Ps_Healer& other);
  // Frees the lists only; never calls the kernel, so a healer whose body was deleted goes safely.
  ~Ps_Healer() = default;

  // A list of the bodies that replace Body, in storage of the caller's own.
  ZILKDynamicArray<int> GetResultBodies() const;

  // The body being healed. The kernel's whole-body repair may give it a new tag.
  int Body = 0;
  // A new body a repair built to take Body's place as a whole; 0 when none.
  int ReplacementBody = 0;
  // The bodies that replace Body after healing; empty when Body was healed in place.
  ZILKDynamicArray<int> ResultBodies;
  // Ceiling of the vertex tolerances the vertex repairs set.
  double MaxVertexTolerance = 0.1;
  // Tolerance handed to the kernel edge repair and ceiling of the edge-tolerance growth.
  double MaxEdgeTolerance = 0.1;
  // Starting tolerance of the edge-tolerance growth.
  double MinTolerance = 1e-6;
  // A repair left a body without faces that is not a wire, or every face is to be taken out.
  bool NoFacesLeft = false;
  // Kernel body type of Body: 2 solid, 3 wire, 4 sheet, 5 mixed.
  int BodyType = 2;
  // Faces whose surface re-attachment step of the loop repair has already run.
  ZILKHashList<int> ReattachedFaces;
  // How many healers this one is nested in: a repair that rebuilds a face as new sheets heals
  // each with a healer one level deeper.
  int NestingDepth = 0;
  // The deepest nesting at which a new piece is still healed; deeper, it stays as it was made, so
  // that a kernel giving back the same topology cannot rebuild it without end.
  static constexpr int kMaxNestingDepth = 8;

  // ---- Pieces of a rebuilt face
  // ------------------------------------------------------------------ A new sheet healed by a
  // healer one level deeper: that healer's result bodies are appended to `pieces` and the sheet is
  // deleted, or the sheet itself is appended when the healer made none. Past kMaxNestingDepth the
  // sheet is appended unhealed.
  void HealPiece(int sheet, ZILKDynamicArray<int>& pieces) const;
  // Body's attributes copied onto the piece, and the source face's own name and colour onto each
  // face of the piece (face 0: the body's only).
  void AdoptPiece(int piece, int face) const;

  // --- Whole-body check and repair, and the small check and tolerance questions ---

  // Checks Body, runs the kernel's whole-body repair under a rollback milestone and checks it
  // again; the repair is kept only when the body is not worse for it (and is still the same kind
  // of body: a solid does not come back as a sheet). False when the repair or
  // the last check failed or an exception was caught; true otherwise, also when the repair was
  // rolled back as worse. Body may name a new tag afterwards; it names a live body either way.
  // The session's continuity-check switch is as it was on entry, on every return.
  bool CheckAndRepairBody();

  // The bodies that replace a wire or mixed body, chosen by the first fault of its check: a
  // vertex off its curve (6) remakes the wire as a B-spline, crossing edges (11) split it into
  // its edges, a curve crossing itself (26) cuts it at the crossing, a tangent break (31) cuts
  // the faulty edge at its breaks; every body made gets the body's attributes. A body outside the
  // size box whose first fault is 16 gives an empty list (it is to be dropped); any other body,
  // fault or failed check gives the body alone, as does the option
  // XGeneric_FixCurveGeomErrors when it is registered and off. The body is never deleted here.
  [[nodiscard]] static Ps_PostProcessUtil::BodyList FixCurveGeomErrors(Ps_BodyTag* body);

  // Sets every edge and vertex tolerance of the face; true when the last edge and the last
  // vertex call both succeeded.
  static bool SetFaceTolerances(int face, double tolerance);
  // The vertex two edges share (edge 1's first end before its second), 0 when none.
  static int GetCommonVertex(const int& edge1, const int& edge2);
  // True when a face check reports a fault; its position goes to `position`.
  static bool FaceHasFault(const int& face, ZILKMILVector& position);
  // Adds the face's loops to the counters by kernel loop type (the counters are not reset).
  static void CountLoopsByType(int face, int& total, int& kind2, int& kind1, int& kind7,
                               int& kind5);
  // True when the face check (geometry and loops included) reports a fault.
  static bool IsFaceFaulty(int face);
  // Vertices of the list that lie within half their summed tolerances of one another get their
  // tolerances above 5e-9 set to 5e-9.
  static void ResetCloseVertexTolerances(int count, const int* vertices);
  // ResetCloseVertexTolerances on the face's vertices; its edge tolerances above 1e-7 go to 1e-7.
  static void ResetFaceTolerances(int face);
  // True when the face check reports a fault of the code.
  static bool FaceHasFaultCode(int face, int code);
  // True when the face's box lies inside its surface's box over the surface's span and differs
  // from it. The flags tell why a box could not be made.
  static bool IsFaceInsideSurfaceBox(int face, bool& noFaceBox, bool& noSurface, bool& failed);
  // True when the edge check reports a fault of the code; its second entity goes to `vertex`.
  static bool EdgeHasFault(int edge, int& vertex, int code);
  // Largest distance of 11 points of the curve over the domain from the face's surface.
  static ZILKMILResult GetCurveFaceDeviation(const int& curve, const ZILKMILDomain& domain,
                                             const int& face, double& deviation);
  // Largest distance between 11 points of each curve over its domain and the other curve; -1
  // when no distance could be taken.
  ZILKMILResult GetCurveCurveDeviation(const int& curve1, const ZILKMILDomain& domain1,
                                       const int& curve2, const ZILKMILDomain& domain2,
                                       double& deviation);
  // Distance from the point to the entity.
  ZILKMILResult GetPointDistance(const ZILKMILVector& point, const int& entity, double& distance);

  // ---- Edge and vertex tolerances ---------------------------------------------------------------
  // Sets the vertex's tolerance to the largest distance between its point and the curves and
  // surfaces that meet there, three times that after each refusal while it stays below
  // MaxVertexTolerance (five tries at most). 0 when the vertex lies on them all (within 1e-8) or
  // a tolerance was set; otherwise the result of the last kernel call. Repairs that go on either
  // way (after a merge) need not read it.
  ZILKMILResult FixVertexTolerance(int vertex);
  // FixVertexTolerance of each vertex in turn; the last one's result (`last` when there are
  // none).
  ZILKMILResult FixVertexTolerances(const int* vertices, int count, ZILKMILResult last);
  // Lowers the vertex's tolerance towards what its edges, curves and surfaces need, ten times
  // larger per try while below its present tolerance; a last try whose edges still show a vertex
  // off its curve (fault 6) is undone. The result of the last kernel call.
  [[nodiscard]] ZILKMILResult ReduceVertexTolerance(int vertex);
  // A face fault at a position: the face's vertex nearest the position has its tolerance lowered
  // when the position is that vertex's point (157 when that fails), else raised to the distance
  // as FixVertexTolerance raises it. 157 when the option
  // XGeneric_Import_Repair_FixSelfIntersectingFaces is registered and off. The healing goes on
  // whatever it answers.
  ZILKMILResult FixFaceVertexTolerance(const ZILKMILCheckError& fault);
  // Raises the edge's tolerance, from the largest of its coedge curves' deviation, its tolerance
  // and MinTolerance, doubling while below MaxEdgeTolerance until the edge check no longer shows
  // its curves off its faces (fault 8); every try that still does is undone. True when a
  // tolerance was found.
  [[nodiscard]] bool FixEdgeTolerance(int edge);
  // The kernel's edge repair (up to MaxEdgeTolerance), undone when it fails or leaves the edge
  // invalid; then, when it did not stand, a tolerance grown from the distance between the edge's
  // curve and its faces (from MinTolerance with useMinimum when the curve lies on them): twice
  // the start, then five times the last, four tries at most below MaxEdgeTolerance. 0 when
  // repaired, 157 when it failed, otherwise the result of the last tolerance call.
  [[nodiscard]] ZILKMILResult EdgeRepair(int edge, bool useMinimum);
  // A B-spline curve of one edge of a sheet body that runs out and folds back onto itself to
  // end where it began is collapsed: its edge's vertices are merged (the edge goes). True only
  // when the merge was made.
  [[nodiscard]] bool CollapseFoldedCurve(int curve);
  // Walks from the start edge along the chain of two-edge vertices that leaves the start's
  // four-edge vertex and comes back to it: `chain` gets the start and the edges walked, `rest`
  // every other edge of the body. False, with the lists partly filled, when the start edge has
  // no end to walk from or the walk meets another four-edge vertex, a vertex where it cannot go
  // on, or runs longer than the body has edges. The second list is not read.
  [[nodiscard]] static bool GetSubLoopEdges(int startEdge, const ZILKDynamicArray<int>& unused,
                                            ZILKDynamicArray<int>& chain,
                                            ZILKDynamicArray<int>& rest);
  // Splits the loop through two vertices into its two chains: `firstToSecond` gets the edges
  // walked forward from the first vertex to the second, `secondToFirst` those from the second
  // back to the first. False, with the lists partly filled, when a walk meets a vertex with
  // fewer than two edges or runs longer than the body has edges without reaching its end: the
  // caller must then not use the lists.
  [[nodiscard]] static bool SplitEdgeChainAtVertices(int first, int second,
                                                     ZILKDynamicArray<int>& firstToSecond,
                                                     ZILKDynamicArray<int>& secondToFirst);
  // True when both lists hold the same fault records in the same order.
  [[nodiscard]] static bool SameFaults(const Ps_FaultList& list1, const Ps_FaultList& list2);
  // The Euclidean distance between two points.
  [[nodiscard]] static double Distance(const ZILKMILVector& a, const ZILKMILVector& b);
  // ---- Face-face inconsistency -----------------------------------------------------------------
  // The body's pieces when the check finds faces of it crossing or overlapping one another: a
  // sheet body of each such face and one of the rest (a sheet of the rest that still has faults
  // is taken apart in turn, its pieces taking its place). Empty when nothing was taken apart, and
  // then no piece is left behind. A body found inside out is reversed once, whatever the answer.
  // The body is never deleted here. With `reinstance`, every instance that placed the body places
  // a new assembly of the pieces; when not every one can, the body is not taken apart. Nothing is
  // done while "/XGeneric/AbsolutelyNoHealing" is on.
  [[nodiscard]] static ZILKDynamicArray<Ps_BodyTag*> UnstitchInconsistentFaces(int body,
                                                                               bool reinstance);
  // ResultBodies taken apart the same way: with none, Body's pieces (Body re-instanced by them);
  // otherwise each result body replaced by its pieces and deleted, and Body's instances placing
  // an assembly of the new list (all of them or none).
  void SplitInconsistentBodies();
  // Splits the face along its surface's u (else v) iso-line through the point when the point is
  // where exactly two of its vertices meet and inside none of its edges; a split that leaves the
  // face or a new face with a fault is rolled back. The next check shows what changed.
  static void SplitFaceAtVerticesTouch(int face, ZILKMILVector point);

  // ---- end of face-face group -------------------------------------------------------------------

  // ---- Loop-by-loop face rebuild ----------------------------------------------------------------
  // A one-face sheet whose one loop runs twice through a vertex of four edges rebuilt as two
  // sheets, one per half of the loop, each healed again (HealPiece); the pieces, carrying Body's
  // attributes and the face's name and colour, are appended to ResultBodies. Body is unchanged.
  // False, with nothing left behind (no sheet, surface copy or pcurve), when Body is not a sheet
  // whose only face is `face`, the face has more than one loop, fewer than five vertices or no
  // four-edge vertex to split at, or a half cannot be made.
  [[nodiscard]] bool RebuildFaceLoopByLoop(int face);
  // A face of four edges, two of which touch at the point, rebuilt without `edge` as a sheet
  // bounded by the edge far from the point, the touching edge that follows it and the other one,
  // the two touching edges cut back (in their curves' own parameters) to where they touch. True
  // when `newBody` receives the new sheet; the face and its body are unchanged. On false
  // `newBody` is untouched and nothing is left behind, the point made for the distances included.
  [[nodiscard]] static bool RebuildFaceWithoutEdge(int face, int edge, int& newBody,
                                                   const ZILKMILPointDef& point);

  // ---- end of loop-by-loop group ----------------------------------------------------------------

  // ---- Clash repairs: overlap removal and clash-driven splits -----------------------------------
  // A face of a sheet whose boundary meets itself at a point is taken apart there into two
  // trimmed sheets, one for each part of its loop between two cut vertices. Each sheet is healed
  // again (HealPiece) and its pieces, carrying Body's attributes and the face's name and colour,
  // are appended to ResultBodies, followed by a one-face sheet of each other face of Body (those
  // keep their faces' attributes only). Body changes only by the vertices etched into its edges.
  // The forms differ in how the cut vertices are found: the point etched into the first two edges
  // of the list, the point etched into the edge with the vertex as the other cut, or two touching
  // vertices (the point is then not used). True only when pieces were appended. A face that is
  // not Body's, has no typed loop or more than one, a failed etch, a loop that cannot be cut at
  // the two vertices, or no sheet made answer false, and the partition is then as it was (with
  // rollback off, every sheet, copy and piece made is deleted; etched vertices stay).
  struct TouchingVertices {
    int vertex0 = 0;
    int vertex1 = 0;
  };
  [[nodiscard]] bool SplitFacesAtClash(int face, const ZILKMILVector& point,
                                       ZILKDynamicArray<int> edges);
  [[nodiscard]] bool SplitFacesAtClash(int face, const ZILKMILVector& point, int edge, int vertex);
  [[nodiscard]] bool SplitFacesAtClash(int face, const ZILKMILVector& point,
                                       TouchingVertices vertices);
  // The loop through the edge cut at its two vertices into the region the edge bounds alone and
  // the region of the chain of edges that leaves its first vertex and comes back to its second;
  // where the two regions overlap, kernel booleans settle it: a chain region inside the edge
  // region (in x and y) is cut out of it as a hole, one reaching outside it is kept alone, and
  // without overlap both are kept. The sheets kept are healed again and their pieces, carrying
  // Body's attributes and the face's name and colour, are appended to ResultBodies; every sheet
  // between is deleted. True only when pieces were appended. An edge that is not Body's, has no
  // face, or whose first vertex leads to no chain of two-edge vertices back to its second, sheets
  // that cannot be made and a failed boolean answer false, and the partition is then as it was
  // (with rollback off, what was made is deleted).
  [[nodiscard]] bool RemoveLoopOverlapAtEdge(int edge);

  // ---- end of clash-split group -----------------------------------------------------------------

  // ---- Face split at a clash point -------------------------------------------------------------
  // A sheet face whose boundary touches or crosses itself at a point, cut there into the two
  // closed parts of its loop; each part of three edges or more is made again as a sheet on the
  // face's surface and healed (HealPiece), so that no part of the face is lost. When the face has
  // one loop, the pieces (with Body's attributes and the face's name and colour) and then a sheet
  // of each other face of Body (with Body's attributes) are appended to ResultBodies, which take
  // Body's place. When the cut loop is an inner loop (type 1) of a face with holes, that loop is
  // taken out and the pieces are subtracted from Body, which is changed in place and must stay
  // one body. Each member is one rollback-protected step: false leaves the partition and
  // ResultBodies as they were (with rollback disabled, what it made is deleted; vertices etched
  // into edges and a loop taken out stay). False for a body that is not a sheet, a face not of
  // Body, or when no part has three edges.

  // Two edges (the list holds exactly these two) that cross at the point: the point is etched
  // into each, again at the first place the deviation query gives on an edge that refused it,
  // and the loop is cut from the new vertex on the first to the one on the second. On a face with
  // holes the first edge's loop must be the inner loop, else false before anything changes.
  [[nodiscard]] bool SplitSingleFaceAtClash(int face, ZILKMILVector point,
                                            ZILKDynamicArray<int> edges);
  // An edge running through the vertex at the point: the point is etched into the edge (again,
  // on refusal, at the first place the deviation query gives between the edge and the vertex's
  // edge that shares a vertex with it), and the loop is cut from the new vertex to the vertex.
  // On a face with holes the edge's loop must be the inner loop, else false before any change.
  [[nodiscard]] bool SplitSingleFaceAtVertexOnEdge(int face, ZILKMILVector point, int edge,
                                                   int vertex);
  // Two distinct vertices at one point (the point is not used): the loop is cut from the first
  // to the second. On a face with holes the cut loop must be the inner loop.
  [[nodiscard]] bool SplitSingleFaceAtClash(int face, ZILKMILVector point, int vertex0,
                                            int vertex1);
  // A vertex where four edges meet: its two loops, piece A (from the first edge that leaves the
  // vertex) then piece B. On a face with holes the cut loop must be the inner loop.
  [[nodiscard]] bool SplitFaceAtFourEdgeVertex(int face, int vertex);

  // ---- end of clash-face-split group ------------------------------------------------------------

  // ---- Clash repair at a point ------------------------------------------------------------------
  // A sheet body whose face boundary touches or crosses itself at a known point. The edges of
  // Body that contain the point (each giving itself, or its vertex at the point) choose the
  // repair: two parts of the boundary that are apart in Body's edge order go to the clash split
  // (SplitFacesAtClash); neighbouring parts of a one-face body go to the single-face split, and
  // failing that the point is etched in and the small sub-loop between them collapsed by two
  // vertex merges; one edge with a vertex of four edges goes to SplitFaceAtFourEdgeVertex. The
  // body's edge order is cyclic: the edge after the last is the first. Every member is one
  // rollback-protected step: false leaves the partition as it was (with rollback off, etched
  // vertices stay and nothing else is left of it). After true, a non-empty ResultBodies replaces
  // Body; otherwise Body was repaired in place. False for a body that is not a sheet, a point on
  // no edge, or any other mix of edges and vertices at the point.
  [[nodiscard]] bool RepairClashAtPoint(int face, const ZILKMILVector& point);
  // The edge that runs through the point and the vertex at it are apart in Body's edge order:
  // neither is the edge after the edge the vertex's backward edge, nor is the edge after the
  // vertex's forward edge the edge. False (not apart) for a vertex of fewer than two edges.
  [[nodiscard]] static bool IsEdgeApartFromVertex(int edge, int vertex);
  // Two vertices at the point are apart: distinct, and neither's forward edge is followed by the
  // other's backward edge. False for a vertex of fewer than two edges.
  [[nodiscard]] static bool AreVerticesApart(int vertex0, int vertex1);
  // An edge running through a vertex of two edges, one of which neighbours the edge: the point is
  // etched into the edge (on refusal, where the edge comes nearest the vertex's edge that shares
  // a vertex with it) and the sub-loop between them collapsed into the new vertex. True only when
  // both merges stood. The face is not used.
  [[nodiscard]] bool MergeVerticesAtVertexOnEdge(int face, const ZILKMILVector& point, int edge,
                                                 int vertex);
  // Two edges crossing at the point (the list's first two): without a shared vertex the clash
  // split takes them; otherwise the point is etched into both (on refusal, where they come
  // nearest) and the sub-loop at their shared vertex collapsed. True only when both merges stood.
  [[nodiscard]] bool MergeVerticesAtClash(int face, const ZILKMILVector& point,
                                          ZILKDynamicArray<int> edges);
  // Two vertices of two edges each at the point: when one's forward edge is followed by the
  // other's backward edge, the two edges between them are collapsed (true only when both merges
  // stood); otherwise the clash split takes them.
  [[nodiscard]] bool MergeVerticesAtClash(int face, const ZILKMILVector& point, int vertex0,
                                          int vertex1);

  // ---- end of clash-point group -----------------------------------------------------------------

  // ---- Edge curve repairs -----------------------------------------------------------------------
  // An edge the check finds without the curve it needs (fault 34): vertices within 1e-8 of each
  // other are merged; otherwise the edge's tolerance is reset and, when the edge check still asks
  // for a curve, the intersection of its two faces' surfaces nearest its vertices is attached in a
  // rollback bracket. 1 only when the merge or the attach stood (or no curve was needed after the
  // reset), else 0.
  [[nodiscard]] int AttachMissingCurve(int edge);
  // The edge's curve replaced by the intersection of its faces' surfaces nearest its vertices, in
  // a rollback bracket. 1 when the new curve stands, 0 otherwise (the edge as it was).
  [[nodiscard]] int ReplaceEdgeCurve(int edge);
  // The edge's curve replaced by a reversed copy; the old curve goes only once the copy is on the
  // edge, so that a refused attach leaves the edge with the curve it had. The attach's result.
  ZILKMILResult ReverseEdgeCurve(int edge);
  // The kernel's split of the body where its edge curves break their tangents, under rollback;
  // skipped (0) for a wire body while XGeneric_MakeG1 is on and "/XGeneric/SplitenOnWire" off.
  ZILKMILResult SplitAtG1Discontinuity(int body);
  // SplitAtG1Discontinuity on the edge's body.
  ZILKMILResult SplitEdgeBodyAtG1Discontinuity(int edge);
  // Splits every B-spline edge of the wire Body at its tangent breaks: a vertex at each break
  // (a periodic edge first gets one at its start), each piece's curve re-made as a B-spline over
  // its own interval. False, and nothing done, when Body is not a wire.
  bool SplitWireEdgesAtG1Discontinuities();
  // A short or degenerate edge: its vertex tolerances lowered to what their edges need, then the
  // edge collapsed into its second vertex when its vertices (nearly) coincide or it is shorter
  // than 1e-5 (undone, with a failure answered, when it gives one of the edge's faces a fault it
  // did not have); a closed edge the kernel cannot collapse (91) gets its B-spline curve closed.
  // The last kernel result.
  ZILKMILResult FixDegenerateEdge(int edge);
  // A kernel B-spline curve of the definition moved by the morph; 0 when none was made. A
  // polyline the curve check finds degenerate comes back as the line through its middle, or as
  // the B-spline itself where no line can be made there (its tangent vanishes at the middle).
  [[nodiscard]] static int CreateBSplineCurve(const ZILKBSplineDef3D& def,
                                              const ZILKMorph3D& morph);
  // The toolkit definition of a kernel B-spline curve; an empty definition when the kernel gives
  // none.
  [[nodiscard]] static ZILKBSplineDef3D GetBSplineCurveDef(int curve);

  // ---- end of curve group -----------------------------------------------------------------------

  // ---- Surface and face repairs -----------------------------------------------------------------
  // A surface whose boundary iso-curves are longer than 500 or whose span reaches beyond 2e7 is
  // converted to a B-spline over its one face's span and attached to that face; a spun surface
  // without a boundary iso-curve (a pole) is made again with poles. A surface shared by faces is
  // left alone; one no face uses is deleted.
  void FixSurfaceDomain(int surface);
  // A surface with a boundary iso-curve shorter than 1e-4 is made again with exact poles and
  // attached to its one face.
  void FixDegenerateSurface(int surface);
  // The surface made again with exact poles and attached to its one face; afterwards the old
  // surface is deleted when nothing uses it any more.
  void RecreateSurfaceWithPoles(int surface);
  // Takes the face's surface off and attaches it again, with its sense, while the session's
  // self-intersection and continuity checks are off; the pcurves of its curveless edges are made
  // again on it. A refused attach leaves the face exactly as it was and answers the refusal; a
  // coedge keeps its pcurve until a new one was made and attached. The last kernel result.
  [[nodiscard]] ZILKMILResult ReattachFaceSurface(int face);
  // The face's B-spline surface made again G1-continuous and attached. Not lenient: true only
  // when the attach stood; lenient: true, a refusal (77 or 157) undone.
  bool RemakeFaceSurfaceG1(int face, bool lenient);
  // The face's edges repaired, then the kernel's face repair; when that finds the surface
  // crossing itself (86) the surface is made again with poles and attached (undone when
  // refused), and the attach result answered.
  [[nodiscard]] ZILKMILResult FaceRepair(int& face);
  // A one-face Body's surface made into a sheet over the face's span, in ReplacementBody; true
  // when the sheet was made.
  bool MakeSheetFromSingleFace();
  // The pole of the face's B-spline surface: the middle control point of the one boundary row
  // (or else column) of its net that is collapsed to a point. False when the surface is not a
  // B-spline, or no boundary or both opposite ones are collapsed.
  [[nodiscard]] static bool FindSurfacePole(int face, ZILKMILPointDef& point);
  // True when one end of the edge lies on the face's surface and the other stands off it by
  // more than a tenth of the edge's length but less than its length.
  [[nodiscard]] static bool IsEdgeLeavingSurface(int face, int edge);
  // The box of the face's edges (zero when none could be bounded); always true.
  static bool GetFaceBox(int face, ZILKMILBox& box);

  // ---- end of surface group ---------------------------------------------------------------------

  // ---- Vertex merging, small edges, loop repairs and lump disjoin -------------------------------
  // Collapses each edge at the vertex whose ends lie within the distance of each other and whose
  // curve is shorter than it: the edge's other end goes, the vertex remains and then gets the
  // tolerance it needs. True when the last merge tried succeeded (false for a tag that is not a
  // vertex).
  [[nodiscard]] bool MergeShortEdgesAtVertex(int vertex, double maxDistance);
  // An edge beside a short neighbour (below 1e-5) takes it in: the neighbour goes into the
  // edge's end, then the edge is repaired; true when a neighbour went. A short edge (or one
  // without a curve) goes itself into its end with the shortest neighbour, and the answer is
  // false: the edge is gone, but its fault does not count as repaired.
  [[nodiscard]] bool RemoveSmallEdge(int edge);
  // Where a face's boundary meets itself at the point: when the point runs through one edge and
  // sits at the vertex of two others, the one of those that joins the first (up to 1e-3 long)
  // goes into the vertex; true when the face then checks clean (a face still faulty keeps the
  // collapse). When the point sits at a vertex between a long and a short edge (up to 1e-4),
  // the short edge goes, kept only when the face then checks clean; the answer is then false.
  // False, nothing done, for anything else or with enable false.
  [[nodiscard]] static bool CollapseShortEdgeAtPoint(int face, const ZILKMILVector& point,
                                                     bool enable);
  // A curve the check finds faulty at the point. A trimmed curve's basis edges are re-curved by
  // a B-spline over the longer piece beside the point (when that keeps three quarters of the
  // edge). Another curve is detached from its face edges, collapsed when it folds back, or, as
  // the open B-spline of a one-edge wire with an end at the point, closed there: the new wire
  // body becomes ReplacementBody. Intersection curves are left alone.
  void FixCurveAtPoint(int curve, const ZILKMILVector& point);
  // A face repaired by its loops' kernel types. An unclassifiable loop: the face's edges and
  // vertices get 1e-6, then 157 when a loop still cannot be classified, 0 when the face has an
  // outer loop again. 156 for one winding loop on a cylinder (left to the pipeline); an unclear
  // loop beside one other whose first vertex lies on the surface's pole is deleted (the kernel's
  // result). Otherwise the face's surface is attached again, twice when the face stays faulty,
  // once per face for the life of the healer (the last attach's result); 157 for a face already
  // done, a face without loops, or one loop on a torus.
  [[nodiscard]] ZILKMILResult RepairFaceLoops(int face);
  // The tolerance repair of every vertex, then the edge repair of every edge of Body; the result
  // of the last kernel call.
  ZILKMILResult RepairAllVerticesAndEdges();
  // A body whose lumps clash (a check fault 25 between faces of two lumps) disjoined: the new
  // pieces, then the body (which keeps the first piece). With reinstance, every instance of the
  // body is made to refer to a new assembly holding one instance of each piece, all or none: on
  // any failure the instances refer to the body as before, and the pieces stay. Empty when
  // nothing was done (also with "/XGeneric/AbsolutelyNoHealing" on).
  [[nodiscard]] static ZILKDynamicArray<Ps_BodyTag*> DisjoinInconsistentLumps(int body,
                                                                              bool reinstance);
  // Every instance of Body made to refer to a new empty assembly, then Body deleted (also when
  // nothing instances it); all or none: false, with the instances and Body as they were, when
  // any step fails.
  [[nodiscard]] bool ReplacePartByAssembly();

  // ---- end of topology group --------------------------------------------------------------------

  // ---- Lofted surface repair and sliver faces ---------------------------------------------------
  // Replaces a surface that crosses itself (the check's fault at `point`) on its one face by a
  // B-spline lofted through the surface's own iso-curves: across U with 20 curves, then with 10,
  // then the same across V. `strict` refuses a lofted surface that still crosses itself;
  // `checkedCurves` lofts only iso-curves that pass the geometry check (otherwise those near the
  // point are left out). Where a sheet's face covers its whole surface and the loft cannot go on
  // the face, new sheets are made instead: ReplacementBody for a one-face sheet, or in
  // ResultBodies the lofted sheet followed by a sheet of the body's other faces (both or
  // neither). False for a surface on no face or on several, and when nothing was attached or
  // made; a refused attach is undone, and lofted surfaces nothing took are deleted.
  [[nodiscard]] bool ReplaceSurfaceByLoft(int surface, const ZILKMILVector& point, bool strict,
                                          bool checkedCurves);
  // Takes the sliver faces out of a one-lump solid (faces whose two boundary curves lie on top of
  // each other) and sews the solid up again over the sewing tolerance series. Every record of the
  // list must be a fault 22 on a face of Body bounded by two edges, or by more edges on two
  // curves; otherwise nothing is done. The voiding, the deletions and the sewing are one step: it
  // stands only when a face went and the sewing gave back one closed solid under the same tag,
  // else the body goes back to the step's milestone (with the session's rollback on) and the
  // answer is false.
  [[nodiscard]] bool DeleteSliverFaces(Ps_FaultList faults);

  // ---- end of loft group ------------------------------------------------------------------------

  // ---- Faces rebuilt from trimmed pcurves -------------------------------------------------------
  // The face rebuilds make a face again as a sheet from boundary edges of their choice: the
  // collectors turn edges into pcurves on a surface (appended to the four lists of a trim-data
  // record: pcurve tags, their intervals, loop numbers and set numbers, all 1), the chain walk
  // splits a loop at a vertex, and the sheet builder makes the sheet.

  // Appends, for each edge in list order, the trimming pcurves of the edge on the surface: the
  // SP-curve its first coedge carries (left out when shorter than 1e-5), or else its first
  // coedge's curve projected onto the surface at the first tolerance from 1e-6 up to 1e-2 that
  // gives one pcurve (an edge that projects at none is left out). False when the coedges of an
  // edge cannot be listed or it has none; the lists then hold the edges before it.
  [[nodiscard]] static bool CollectEdgePCurves(ZILKDynamicArray<int> edges, const int& surface,
                                               ZILKDynamicArray<int>& pcurves,
                                               ZILKDynamicArray<ZILKMILDomain>& intervals,
                                               ZILKDynamicArray<int>& loopNumbers,
                                               ZILKDynamicArray<int>& setNumbers);
  // As CollectEdgePCurves over a part of each edge: the edge's own curve and sense over the
  // range of the same place in `ranges`. False when the geometry of an edge cannot be read, or
  // when there are fewer ranges than edges (nothing is appended then).
  [[nodiscard]] static bool CollectEdgePCurvesInRanges(
      ZILKDynamicArray<int> edges, const int& surface,
      const ZILKDynamicArray<ZILKMILDomain>& ranges, ZILKDynamicArray<int>& pcurves,
      ZILKDynamicArray<ZILKMILDomain>& intervals, ZILKDynamicArray<int>& loopNumbers,
      ZILKDynamicArray<int>& setNumbers);
  // Splits the loop through a vertex where four edges meet into its two closed chains: each
  // starts with one of the first two edges that leave the vertex and walks forward back to it.
  // False, with the chains partly filled, when fewer than two edges leave the vertex, or a walk
  // meets a vertex where it cannot go on or runs longer than the body has edges.
  [[nodiscard]] static bool CollectEdgeLoopsAtVertex(const int& vertex,
                                                     ZILKDynamicArray<int>& chainA,
                                                     ZILKDynamicArray<int>& chainB);
  // Makes one sheet from the trim data's pcurves on the surface, walking the tolerances from
  // 1e-6 up to 0.001 (lower, down to 1e-8, when the kernel finds the loops do not close or a
  // face crosses itself) and keeping the first sheet the kernel finds valid, else the sheet of
  // the last attempt. Each attempt works on copies of the surface and pcurves: the caller's are
  // never changed. True when `sheet` receives a new sheet body, the caller's from then on; on
  // false no sheet and no copy is left behind. The session's continuity check is as it was on
  // entry when it returns.
  [[nodiscard]] static bool MakeSheetFromTrimmedPCurves(const ZILKMILSurfaceTrimDataDef& trim,
                                                        const int& surface, int& sheet);

  // ---- end of trimmed group ---------------------------------------------------------------------

  // ---- Healing pipeline -------------------------------------------------------------------------
  // The first-stage healing of Body: a kernel check, the whole-body passes (geometry
  // simplification, tolerances, tangent-break splits, redundant topology, the kernel's body
  // repair), then the fault loop, which checks the body each pass and hands every fault to its
  // repair until the body checks clean, stops improving or the pass limit is reached; faces taken
  // out on the way leave the body as a sheet of the faces kept. True when the last check that ran
  // found no faults, or at once with "/XGeneric/AbsolutelyNoHealing"; false when a check failed
  // or faults remain. The session's continuity-check switch is as it was on entry on every
  // return. The run is judged as a whole (Ps_HealingJudge): one that leaves more faults, a smaller
  // body, fewer faces, another kind of body in place, or a body no list names, is taken back
  // (Body, ReplacementBody and ResultBodies as they were) and answered false with Outcome
  // kFailed; kImproved when faults are left; true only with kHealed.
  bool RunHealing();
  // What the last RunHealing did.
  Ps_HealingOutcome Outcome = Ps_HealingOutcome::kFailed;
  // The pipeline RunHealing judges, unjudged: true when its last check found no faults. Nothing
  // is taken back and no list is checked; callers heal through RunHealing.
  bool RunHealingSteps();

  // The working state of one fault loop. The dispatch of a fault reads and changes it.
  struct HealingLoop {
    bool lofting = false;    // surfaces may be replaced by lofts when the loop stalls
    bool makeG1 = false;     // faces with a tangent break may get a G1 surface (never a solid's)
    bool g1Tried = false;    // the first scan handed a tangent break to the G1 remake
    bool unfixedG1 = false;  // a tangent break the G1 remake did not repair
    int pass = 0;            // the passes counted towards the limit
    int passesRun = 0;       // every pass begun, counted or not
    bool fullCheckDone = false;   // the all-switch check has run
    bool forceFullCheck = false;  // a pass runs the all-switch check in place of the standard one
    bool loftingDone = false;
    bool sheetSurfacePassDone = false;
    bool g1RebuildDone = false;
    Ps_FaultList previousFaults;          // the faults dispatched in the last pass
    ZILKDynamicArray<int> facesTakenOut;  // faces to leave out of the body, each once
    int faultCount = 0;                   // the faults the last check that ran reported
    bool bodyReversed = false;            // the dispatch reversed Body (at most once a healing run)
    bool bodyDeleted = false;  // a repair deleted Body, its pieces in ResultBodies: the loop ends
  };
  // The most passes a fault loop begins, whatever the dispatch does to the pass counter: faults
  // that change every pass escape the stall test, and a dispatch may lower the counter.
  static constexpr int kMaxHealingPasses = 20;
  // The dispatch of one record of a pass's fault list, with the context it was given: true goes
  // on with the next record, false ends the pass.
  using FaultDispatch = bool (*)(void* context, HealingLoop& loop, const Ps_FaultList& faults,
                                 int index);
  // The fault loop of RunHealing with the given dispatch (RunHealing gives DispatchFault). 0 when
  // the loop ended, with loop.faultCount the last check's faults; otherwise the failing check's
  // result, the replacement body then standing alone in ResultBodies.
  [[nodiscard]] ZILKMILResult RunFaultLoop(HealingLoop& loop, FaultDispatch dispatch,
                                           void* context);
  // The same with a callable (loop, faults, index) -> bool as the dispatch.
  template <class Dispatch>
  [[nodiscard]] ZILKMILResult RunFaultLoop(HealingLoop& loop, Dispatch& dispatch) {
    return RunFaultLoop(
        loop,
        [](void* context, HealingLoop& l, const Ps_FaultList& faults, int index) -> bool {
          return (*static_cast<Dispatch*>(context))(l, faults, index);
        },
        &dispatch);
  }
  // The end of a run that took faces out: the faces of Body not among them make one sheet body
  // (one sheet a face when the kernel refuses that; sewn when XGeneric_StitchSheetBodies holds
  // and Body is a solid) that joins ResultBodies. Every face taken out sets NoFacesLeft and makes
  // nothing; faces that cannot be read make nothing. Body itself is left as it is.
  void MakeSheetOfKeptFaces(const ZILKDynamicArray<int>& facesTakenOut);

 private:
  // Hands one record to the repair of its fault code: true goes on with the next record, false
  // ends the pass.
  bool DispatchFault(HealingLoop& loop, const Ps_FaultList& faults, int index);
};
