// Geometry of the kernel-interface library: points, transforms, curves, pcurves and surfaces;
// their creation, definitions, evaluation, projection and intersection. Geometry entities are
// store entities with tags; their shape is held by the library's numerical engine.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

// ---- Points and transforms (held as plain numbers)
// ------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreatePoint(const ZILKMILPointDef* def, int* point);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetPoint(int point, ZILKMILPointDef* def);
// 61 for a matrix that is not an affine transform with a positive scale.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateTransform(const ZILKMILMorphDef* def,
                                                               int* transform);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILTransformGetData(int transform,
                                                                ZILKMILMorphDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyTransform(int body, int transform,
                                                             double tolerance);

// ---- Vector helpers
// --------------------------------------------------------------------------------- *parallel 1
// when the directions are parallel or opposite within the angular precision.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAreVectorsParallel(ZILKMILVector a, ZILKMILVector b,
                                                                  ZILKMILLogical* parallel);
// A unit vector perpendicular to a; the part of ref perpendicular to a when ref is usable.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPerpVector(ZILKMILVector a, ZILKMILVector ref,
                                                          ZILKMILVector* perp);

// ---- Curve creation
// ---------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateLine(const ZILKMILLineDef* def, int* curve);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateCircle(const ZILKMILCircleDef* def,
                                                            int* curve);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateEllipse(const ZILKMILEllipseDef* def,
                                                             int* curve);
// 13 for a periodic definition whose ends do not meet. A planar record (vertex_dim 2, or 3 with
// the rational flag) makes the curve in the plane z = 0, as parameter-space curves are kept.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateBSplineCurve(const ZILKMILBSplCrvDef* def,
                                                                  int* curve);
// dim 3 or 4 (homogeneous), order = degree + 1, n vertices, n + order knots (full vector).
// Periodic, two forms, told apart by the first two knots:
// - they differ: the unwrapped knot vector (the one whose last `degree` vertices repeat the first
//   ones) less its first `degree` knots and its last one, with n the vertices of one period (each
//   once): knots[0] starts the period and knots[n] ends it; only knots[0..n] are read, and the
//   period's end must repeat no more than `degree` times there. The curve is periodic.
// - they are equal: the closed, clamped full vector (n + order knots); the ends must meet, and
//   the curve stays clamped.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateBSplineCurve_2(int dim, int order, int n,
                                                                    const double* vertices,
                                                                    const double* knots,
                                                                    ZILKMILLogical periodic,
                                                                    int* curve);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateTrimCurve(int basis, double low, double high,
                                                               int* curve);
// A pcurve of a 2D curve (a pcurve entity; its 2D shape is used) on a surface, built on both.
// 157 when the 2D curve leaves a bounded direction of the surface's parameters; 84 when the
// session's continuity check is on and the 2D curve's tangent breaks.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPCurveCreate(const ZILKMILPCurveDef* def,
                                                            int* pcurve);
// Projects curve over interval onto surface: n pcurves (or SP-curves). method: 0 or 1, the
// library's one projection either way (callers pass 0). sense 1: the pcurve runs along the curve
// with its parameters; 0: it runs against it (a reversed copy of that pcurve). 64 when the
// interval reaches beyond a bounded end of the curve's own domain (the curve's domain projects).
// A made pcurve answers ZILKMILGetCurveDomain (its interval), ZILKMILEvaluateCurve (its point on
// the surface, no derivatives) and ZILKMILGeometryCheck, whose faults 16 (kFaultSPCurveInvalid:
// an invalid parametrisation) and 27 (kFaultGeomDegenerate: its image collapses) unfit it to trim
// a face.
// When a coedge whose edge runs on the curve, and which runs along it as sense says, holds a
// pcurve on the surface that spans the interval within the tolerance (or its edge's), that pcurve
// is the answer (so each side of a seam gets its own, in its face's parameter range). A projection
// onto a bounded surface lies within the surface's parameter range; 144 when it cannot. A
// projection of a curve that is the seam of one face on the surface is put on the side of the
// face where that coedge runs (the face's strip starting in the surface's first period).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreatePCurveFromCurveAndSurface(
    int curve, ZILKMILDomain interval, int surface, int method, ZILKMILLogical sense,
    double tolerance, int* n, int** pcurves);
// SP-curves (class 329) of a bounded curve lying in the surface (within ten times the session
// precision, at least 1e-6): the curve's shape, built on the surface. 144 when it leaves it.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCurveEmbedOnSurface(int curve, int surface, int* n,
                                                                   int** spcurves);
// A parameter-plane curve (a B-spline in z = 0 read as (u, v)) that strays past a bounded side
// of the surface's parameter box, as a new parameter-plane curve inside the box: its knot spans
// there refined and its poles beyond the box moved onto its sides, so that it moves little more
// than it strays, the same parameters. Made only when the surface's image of the new curve keeps
// within `tolerance` of its image of the curve (the surface continued past its box as the engine
// evaluates it), measured in model space; `moved` is that largest distance. A curve whose poles
// lie within the box (and so the curve): 0 in `inside`. 144 when the move exceeds the tolerance.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCurveBringIntoSurfaceBox(int curve, int surface,
                                                                        double tolerance,
                                                                        int* inside, double* moved);
// A bounded B-spline surface continued past its parameter box to cover `span` too: a new B-spline
// surface of the same parameters, the same point at every parameter of the old box, and beyond it
// the end spans' own polynomials (rational ones in homogeneous form) carried on, as the engine
// evaluates the surface there. 41 for a surface that is not a B-spline or a span past a periodic
// direction; 1 for a span past no side of the box; 14 for a side passed by more than 1 % of its
// direction's parameter range. The new surface meets the session's geometry checks.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceContinueToSpan(int surface, ZILKMILSpan span,
                                                                     int* continued);
// A reversed copy, of the same class (a trimmed curve's copy is built on a reversed copy of its
// basis; an SP-curve's copy lies along its 2D curve reversed, as the copy's 2D curve).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILReverseCurve(int curve, int* reversed);
// The branch of the two surfaces' intersection that passes nearest `near`, as an intersection
// curve (class 336) built on the two surfaces; 157 when the surfaces do not meet.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateIntersectionCurve(int surface_1, int surface_2,
                                                                       ZILKMILVector near,
                                                                       int* curve);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetBSplineOfCurve(int curve, ZILKMILDomain interval,
                                                                 int method, int form,
                                                                 double tolerance, int* bcurve,
                                                                 ZILKMILLogical* exact);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceUIsoparamCurve(int surface, double u,
                                                                     int* curve);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceVIsoparamCurve(int surface, double v,
                                                                     int* curve);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateBSplSrfUIsoparamBSpline(int surface, double u,
                                                                             int* curve);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateBSplSrfVIsoparamBSpline(int surface, double v,
                                                                             int* curve);

// ---- Surface creation
// -------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreatePlane(const ZILKMILPlaneDef* def,
                                                           int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateSphere(const ZILKMILSphereDef* def,
                                                            int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateCylinder(const ZILKMILCylinderDef* def,
                                                              int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateCone(const ZILKMILConeDef* def, int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateTorus(const ZILKMILTorusDef* def,
                                                           int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateSweptSurface(const ZILKMILSweptSurfaceDef* def,
                                                                  int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateSpunSurface(const ZILKMILSpunSurfaceDef* def,
                                                                 int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILCreateOffsetSurface(const ZILKMILOffsetSurfaceDef* def, int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateBSplSurface(const ZILKMILBSplSrfDef* def,
                                                                 int* surface);
// dim 3 or 4, orders, vertex counts, full knot vectors (nu + u_order, nv + v_order).
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILCreateBSplSurface_2(int dim, int u_order, int v_order, int nu, int nv,
                           const double* vertices, const double* u_knots, const double* v_knots,
                           ZILKMILLogical u_periodic, ZILKMILLogical v_periodic, int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateLoftedBSplSrfFromBSplCrv(
    int n, const int* curves, const ZILKMILBSplCrvMakeLoftedBSplSrfOpt* opt, int* surface);
// The spun surface of the curve about the axis (see ZILKMILCurveSpinOpt; no options: the whole
// curve, periodic about the axis).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSpinCurveWithOptions(int curve,
                                                                    ZILKMILSingleAxisDef axis,
                                                                    const ZILKMILCurveSpinOpt* opt,
                                                                    int* surface);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceConvertToBSpline(
    int surface, ZILKMILSpan span, int method, ZILKMILLogical non_rational, double tolerance,
    int* bsurface, ZILKMILLogical* exact);

// ---- Definitions
// --------------------------------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetLine(int curve, ZILKMILLineDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCircle(int curve, ZILKMILCircleDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetEllipse(int curve, ZILKMILEllipseDef* def);
// Arrays released with ZILKMILBSplCrvMemoryFree / ZILKMILBSplSrfMemoryFree.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetBSplineCurve(int curve, ZILKMILBSplCrvDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetTrimCurveData(int curve,
                                                                ZILKMILTrimCurveDef* def);
// The 2D curve a pcurve was made from and its surface (0 for a free 2D curve); for an SP-curve
// (class 329), the 2D curve it lies along in its surface's parameters, with its parameters, and
// that surface. A pcurve made another way (projected, read from a body) and an SP-curve get that
// 2D curve made on the first call, in their partition, as the base they are built on: later calls
// answer the same tag, and it goes with the last entity built on it (a copy of it made with
// ZILKMILCopyEntity is the caller's).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPCurveGetData(int pcurve, ZILKMILPCurveDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetPlane(int surface, ZILKMILPlaneDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetSphere(int surface, ZILKMILSphereDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCylinder(int surface, ZILKMILCylinderDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCone(int surface, ZILKMILConeDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetTorus(int surface, ZILKMILTorusDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetBSplineSurface(int surface,
                                                                 ZILKMILBSplSrfDef* def);
// The base of an offset (its base surface), swept or spun surface (its profile curve) is an
// entity of its own. A surface whose base was not recorded when it was made (one written back by
// a modelling operation or read from a file) gets its base record, in the surface's partition,
// on the first of these calls; later calls answer the same tag.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetOffsetSurface(int surface,
                                                                ZILKMILOffsetSurfaceDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetSweptSurface(int surface,
                                                               ZILKMILSweptSurfaceDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetSpunSurface(int surface,
                                                              ZILKMILSpunSurfaceDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetBlendSurface(int surface,
                                                               ZILKMILBlendSurfDef* def);

// ---- Parametrisation, extent, owners
// --------------------------------------------------------------------
// A bounded pcurve answers its interval (41 for an unbounded one).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCurveDomain(int curve, ZILKMILDomain* domain);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCurveParametrization(int curve,
                                                                       ZILKMILParamDef* param);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceGetParametrization(int surface,
                                                                         ZILKMILParamDef* u,
                                                                         ZILKMILParamDef* v);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceGetSpan(int surface, ZILKMILSpan* span);
// The parameter box of the face's boundary; a periodic direction starts within the surface's
// first period.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceGetSpan(int face, ZILKMILSpan* span);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCurveLength(int curve, ZILKMILDomain interval,
                                                              double* length);
// An oriented box: centre, up to three axes with half-lengths.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCurveBox(int curve, ZILKMILDomain interval,
                                                           ZILKMILVector* centre,
                                                           ZILKMILVector axes[3],
                                                           double half_lengths[3], int* n_axes);
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILSurfaceGetBoxWithinParamSpan(int surface, ZILKMILSpan span, ZILKMILVector* centre,
                                    ZILKMILVector axes[3], double extents[3], int* n_axes);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCurveEdges(int curve, int* n, int** edges);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCurveCoedge(int curve, int* coedge);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCurveCommonSurfs(int curve, int* n,
                                                                   int** surfaces);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceGetOwningFaces(int surface, int* n,
                                                                     int** faces);
// The geometry entities that refer to this one (trimmed curves, offsets, pcurves, ...).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetGeometryOwners(int geometry, int* n,
                                                                 int** owners);

// ---- Evaluation
// -----------------------------------------------------------------------------------------
// n_derivs + 1 vectors: the point, then the derivatives. A pcurve answers its point on its
// surface (n_derivs 0 only).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEvaluateCurve(int curve, double t, int n_derivs,
                                                             ZILKMILVector* results);
// 115 where the tangent is undefined, 66 where the curve cannot be evaluated.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEvaluateCurveWithTangent(int curve, double t,
                                                                        int n_derivs,
                                                                        ZILKMILVector* point,
                                                                        ZILKMILVector* tangent);
// (nu + 1) x (nv + 1) vectors, u fastest; triangular 1: only i + j <= max(nu, nv).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEvaluateSurface(int surface, ZILKMILUVPoint uv,
                                                               int nu, int nv,
                                                               ZILKMILLogical triangular,
                                                               ZILKMILVector* results);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceEvalWithNormal(int surface, ZILKMILUVPoint uv,
                                                                     int nu, int nv,
                                                                     ZILKMILLogical triangular,
                                                                     ZILKMILVector* results,
                                                                     ZILKMILVector* normal);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceEvalCurvature(
    int surface, ZILKMILUVPoint uv, ZILKMILVector* normal, ZILKMILVector* direction_1,
    ZILKMILVector* direction_2, double* curvature_1, double* curvature_2);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILInvertCurve(int curve, ZILKMILVector position,
                                                           double* t);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILInvertOnSurface(int surface, ZILKMILVector position,
                                                               ZILKMILUVPoint* uv);
// Samples a curve over an interval: *n points and parameters (released by the caller), ends
// included. method 1 (or 0): chords within chord_tolerance of the curve turning by at most
// angle_tolerance (0: a thousandth of the stretch's box diagonal, 0.1 radian), none longer than
// max_length when that is positive. 43 for a reversed interval, 64 beyond a bounded curve.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCurveGetPoints(
    int curve, ZILKMILDomain interval, int method, double chord_tolerance, double angle_tolerance,
    double max_length, int* n, ZILKMILVector** points, double** parameters);

// ---- Distance, intersection, discontinuities
// -------------------------------------------------------------
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGeomGetMinDistanceFromVector(
    int geometry, ZILKMILVector position, const ZILKMILGeomRangeVectorOpt* opt, int* range_result,
    ZILKMILRangeSingleReport* report);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGeomGetMinDistance(int geometry_1, int geometry_2,
                                                                  const ZILKMILGeomRangeOpt* opt,
                                                                  int* range_result,
                                                                  ZILKMILRangeDualReport* report);
// Between two topology entities (vertex, edge, face, shell, region or body): each end names the
// vertex, edge or face the nearest point lies on, with the curve parameter or (u, v) there.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetMinDistance(int entity_1, int entity_2,
                                                              const ZILKMILTplgyRangeOpt* opt,
                                                              int* range_result,
                                                              ZILKMILRangeDualReport* report);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGeometryIsCoincident(int geometry_1, int geometry_2,
                                                                    ZILKMILLogical* coincident);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCurveIntersectCurve(
    int curve_1, ZILKMILDomain interval_1, int curve_2, ZILKMILDomain interval_2,
    const ZILKMILCurveIntersectCurveOpt* opt, int* n, ZILKMILVector** points, double** parameters_1,
    double** parameters_2, int** kinds);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSurfaceIntersectSurface(
    int surface_1, int surface_2, const ZILKMILSurfaceIntersectSurfaceOpt* opt, int* n_points,
    ZILKMILVector** points, int* n_curves, int** curves, ZILKMILDomain** bounds, int** kinds);
// Where the curve over interval meets the face (inside or on its boundary), in curve order: per
// point its position, its (u, v) on the face's surface, the curve parameter, the entity it lies on
// (the face, or an edge or vertex of its boundary) and its kind (zilkmil::kFaceHit...). A stretch
// of the curve lying in the face comes as its two ends. Positions, (u, v) points and kinds are
// released with ZILKMILArrayDelete, parameters and entities with ZILKMILMemoryRelease; a null
// array pointer does not ask for that list.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFaceIntersectCurve(
    int face, int curve, ZILKMILDomain interval, int* n, ZILKMILVector** points,
    ZILKMILUVPoint** uvs, double** parameters, int** entities, int** kinds);
// The parameters where a B-spline curve (or a trimmed one) has no tangent continuity, sorted
// ascending; for a periodic curve the seam is one of them when the tangent breaks across it.
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILFindG1DiscontinuityOnBSplineCurve(int curve, int* n, double** parameters);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBSurfaceFindG1Discontinuity(int surface, int* n_u,
                                                                           double** u, int* n_v,
                                                                           double** v);
// Deviation between two edges sampled by method; deviations and the point pairs found (points_1
// on edge 1, points_2 on edge 2), the largest deviation first. method 1: both edges sampled
// against each other; 2: the shorter edge against the longer. Deviations are released with
// ZILKMILMemoryRelease, points with ZILKMILArrayDelete.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEdgeGetDeviation(int edge_1, int edge_2, int method,
                                                                int* n, double** deviations,
                                                                ZILKMILVector** points_1,
                                                                ZILKMILVector** points_2);
