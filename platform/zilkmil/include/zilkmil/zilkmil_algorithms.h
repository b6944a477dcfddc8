// Checks, repairs, booleans, sewing, imprinting, splitting and mass properties. Fault lists are
// arrays of ZILKMILCheckError released with ZILKMILArrayDelete.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

// ---- Checks
// ------------------------------------------------------------------------------------------ 0 when
// the check ran (*n 0: clean); 71 when it could not finish on some entity.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCheckBody(int body,
                                                         const ZILKMILBodyCheckOpt* options, int* n,
                                                         ZILKMILCheckError** faults);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceCheck(int face,
                                                         const ZILKMILFaceCheckOpt* options, int* n,
                                                         ZILKMILCheckError** faults);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeCheck(int edge,
                                                         const ZILKMILEdgeCheckOpt* options, int* n,
                                                         ZILKMILCheckError** faults);
// A pcurve is checked as the trimming curve it stands for on its surface: 16
// (kFaultSPCurveInvalid) for an invalid parametrisation (unbounded, an empty interval, or leaving
// a bounded direction of the surface's parameters), 27 (kFaultGeomDegenerate, with the check's
// degeneracy option) for an image on the surface no longer than the session precision.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGeometryCheck(int geometry,
                                                             const ZILKMILGeomCheckOpt* options,
                                                             int* n, ZILKMILCheckError** faults);
// The faults of the last operation result refused by the write-back rule (the call answered 148
// and wrote nothing): the faults the result would have had. *n 0 when none was refused.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetRefusedResultFaults(int* n,
                                                                      ZILKMILCheckError** faults);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFindTplgyClash(int n_targets, const int* targets,
                                                              const int* target_transforms,
                                                              int n_tools, const int* tools,
                                                              const int* tool_transforms,
                                                              const ZILKMILTplgyClashOpt* options,
                                                              int* n, ZILKMILTplgyClash** clashes);

// ---- Repairs
// ----------------------------------------------------------------------------------------- *body
// may change.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRepairBody(int* body);
// Mends the edges (pcurves, same-parameter agreement, vertex tolerances). Edges found sound are
// not rewritten: nothing in the store changes and the track comes back empty. Each call reads
// and converts the edges' whole body, so its cost grows with the body, not with the edges.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeRepair(int n, const int* edges,
                                                          const ZILKMILEdgeRepairOpt* options,
                                                          ZILKMILTplgyTrack* track);
// 86 when the face's surface intersects itself; 157 when no repair could be made, also when the
// repaired face would have faults the face did not have (or more of them): nothing is written.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceRepair(int face,
                                                          const ZILKMILFaceRepairOpt* options,
                                                          ZILKMILTplgyTrack* track);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILMenden(int n, const int* edges, int* n_edges,
                                                      int** edges_out, int* n_vertices,
                                                      int** vertices_out);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodySimplifyGeometry(int body, ZILKMILLogical local,
                                                                    int* n_replaced,
                                                                    int** replaced);
// Splits the body's faces and edges where their geometry is not G1 (a B-spline's tangent break):
// more faces (edges), the same area (length); the largest piece keeps each tag.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodySplitAtG1Discontinuity(int body);

// ---- Booleans and sewing
// ---------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyDoBoolean2(int target, int n_tools,
                                                              const int* tools,
                                                              const ZILKMILBodyBooleanOpt* options,
                                                              ZILKMILTplgyTrack* track,
                                                              ZILKMILBooleanResult* result);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodySubtractBodies(int target, int n_tools,
                                                                  const int* tools, int* n,
                                                                  int** bodies);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyIntersectBodies(int target, int n_tools,
                                                                   const int* tools, int* n,
                                                                   int** bodies);
// Sews n bodies at gap width; sewn bodies, unsewn bodies and problem groups.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILStitchBodies(
    int n, const int* bodies, double gap_width, const ZILKMILSewBodiesOpt* options, int* n_sewn,
    int** sewn, int* n_unsewn, int** unsewn, int* n_problems, ZILKMILBodyProblemGroup** problems);

// ---- Sheets, wires, imprints, splits
// ----------------------------------------------------------------------
// 77 when the session's switched-on continuity or self-intersection check refuses the surface;
// 148 (its faults kept for ZILKMILGetRefusedResultFaults, nothing made) when the sheet would have
// edges no longer than their vertices' tolerances (a span narrower than the precision, or ending
// that close to a pole).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceMakeSheetBody(int surface, ZILKMILSpan span,
                                                                    int* body);
// *check_result: zilkmil::kSheetCheck... (35 valid; 40, no sheet, when the ends of consecutive
// curves of a loop lie farther apart than the tolerance, so that a wider one may close it; 36
// when a curve shorter than the tolerance cannot make an edge, no sheet, or the face fails the
// check otherwise). Curves of one loop number form a loop, each
// running the way its loop runs, in list order or, when that order does not close, in the order
// their ends meet; loops of one set number bound one face. A set's outer loop is
// the one enclosing the most of the surface's parameter plane, whatever its place in the set.
// Loops of a face running against the surface run clockwise there: reported (39) as they stand,
// or, with correct_orientation, the face is turned round to run with the surface.
// The sheet's faces carry the given surface entity, and each coedge made from a pcurve of the
// trim data that lies on that surface carries that pcurve entity itself as its curve (its edge is
// the edge made from it; a coedge the repair or the sewing gave another 2D curve carries a new
// pcurve on the given surface): the pcurves the sheet keeps are its geometry, which
// ZILKMILDeleteEntity refuses (59) while the sheet lives and which goes with the sheet when
// nothing else holds it. Pcurves the sheet does not keep, and those of a call that made no sheet,
// stay free to delete. A pcurve of a loop that starts whole periods of a periodic surface away
// from where the one before it ends is used moved by those periods (its points in space the same):
// the entity is carried moved when nothing else holds it, otherwise its coedge gets a new pcurve.
// A curve along a pole of the surface (its points within ten times the tolerance of one another)
// makes a pole's edge, without a curve, running between its neighbours' ends on it.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(
    int surface, const ZILKMILSurfaceTrimDataDef* trim, double tolerance,
    const ZILKMILSurfaceMakeTrimmedSheetOpt* options, int* body, int* check_result);
// The face's trimming data: a surface for it (*sense: the face runs with it) and one curve per
// coedge, loop by loop, running the way the coedge runs round the face (a seam's two uses each
// with its own side of the seam).
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILFaceSubsetSurface(int face, const ZILKMILOutputTrimmedSurfaceOpt* options, int* surface,
                         ZILKMILLogical* sense, ZILKMILSurfaceTrimDataDef* trim, int** model_curves,
                         ZILKMILDomain** model_intervals, int** coedges);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceSetApprox(int n, const int* faces);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceUnsetApprox(int n, const int* faces);
// A wire body of one edge per curve over its interval (43 reversed, 64 beyond the curve's
// domain or a whole turn): the edge runs along its curve and carries the curve entity itself
// (a copy when it lies in another partition); a whole turn of a closed curve closes on one vertex.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateWireBodyFromCurve(int curve,
                                                                       ZILKMILDomain interval,
                                                                       int* body);
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILCreateWireBodyFromCurve_2(int n, const int* curves, const ZILKMILDomain* intervals,
                                 const ZILKMILCreateWireBodyFromCurveOpt* options, int* body,
                                 int* n_edges, int** edges, int** indices);
// Imprints and splits answer the new faces only, each once: the pieces split off the face (the
// largest piece keeps the face's tag and is not listed); none when the face was not cut through.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceImprintCurve(int face, int curve,
                                                                ZILKMILDomain interval,
                                                                int* n_faces, int** faces,
                                                                int* n_edges, int** edges);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceImprintPoint(int face, int point, int* vertex);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRegionImprintCurveOn(int region, int curve,
                                                                    ZILKMILDomain interval);
// direction 0 splits at u = parameter, 1 at v = parameter.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceSplitAtParam(
    int face, double parameter, int direction, const ZILKMILFaceSplitAtParamOpt* options,
    int* n_edges, int** edges, int* n_faces, int** faces);
// One answer per parameter point of the options: 0 outside, 1 inside, 2 on the boundary.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceContainsVector(
    int face, const ZILKMILFaceContainsVectorOpt* options, int* n, int** containment);

// ---- Mass properties
// ---------------------------------------------------------------------------------------- amount
// (volume, area or length), mass, centre, inertia (9), periphery.
// `accuracy` (0 to 1) is the fraction of the exact figures asked: amount and periphery come within
// 1 - accuracy of exact, relative (0.995: within 0.5 %). The engine integrates no closer than
// about 1e-7 relative on rational B-spline faces however close the request, so 1.0 and requests
// above 1 - 1e-7 all get its tightest integration; 0 asks for no bound and gets the coarsest
// (within 1 %). A coarser request is answered faster. A solid's periphery (its surface area) is
// integrated only when `periphery` is given.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetMassProps(
    int n, const int* entities, double accuracy, const ZILKMILTplgyMassPropsOpt* options,
    double* amount, double* mass, ZILKMILVector* centre, double* inertia, double* periphery,
    ZILKMILLogical want_errors);
