// The kernel steps the sheet body's 2D-curve routes share: embedding a parameter-plane curve in the
// face surface under a rollback bracket, telling a single straight segment, and deleting the
// curves made on the way that nobody keeps.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "gk/gk_domain.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkpolygon.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

// A curve the geometry check calls degenerate is skipped when it is no longer than this over its
// own domain (both routes, 2D and 3D).
constexpr double kPs_DegenerateCurveLength = 1e-8;

// What PrepareCurves2D answers for a degenerate curve it skipped (a kernel failure of the same
// value met on the way is passed on as kResultInternalError, so that the two never meet).
constexpr int kPs_CurveSkippedAsDegenerate = zilkmil::kResultFailure;

// Embeds the curve in the surface under a rollback bracket holding the kernel-operation lock: the
// kernel's result (a failure the bracket caught counts as kResultFailure), the SP-curves in
// spCurves. A refusal (kResultEmbedFailed) is expected and handled by the callers: not reported.
[[nodiscard]] ZILKMILResult Ps_EmbedInSurface(int curve, int surface,
                                              Ps_KernelArray<int>& spCurves);

// Embeds the curve as Ps_EmbedInSurface does once it is brought into the surface's parameter box
// where it strays past a bounded side, when the surface's image of it moves no farther than
// `tolerance` in model space (a source edge's tolerance covers that move). kResultEmbedFailed,
// nothing made, when the curve lies within the box already or the move exceeds the tolerance.
[[nodiscard]] ZILKMILResult Ps_EmbedInSurfaceBox(int curve, int surface, double tolerance,
                                                 Ps_KernelArray<int>& spCurves);

// Projects the 3D curve over the interval onto the surface (method 0, along the curve) at the
// tolerance under a rollback bracket holding the kernel-operation lock: the kernel's result (a
// failure the bracket caught counts as kResultFailure), the pcurves in pcurves. The refusals the
// callers retry (kResultEmbedFailed, kResultIntervalOutsideCurve) are not reported.
[[nodiscard]] ZILKMILResult Ps_ProjectOnSurface(int curve, const ZILKMILDomain& interval,
                                                int surface, double tolerance,
                                                Ps_KernelArray<int>& pcurves);

// True when the curve is a degree-1 B-spline of exactly two knots: one straight segment already,
// which line fitting leaves as it is.
[[nodiscard]] bool Ps_IsSingleStraightSegment(int curve);

// The code of the first fault the geometry check (default options) finds on the curve; 0 when it
// finds none or cannot run.
[[nodiscard]] int Ps_FirstGeometryFault(int curve);

// True when the B-spline curve breaks its tangent strictly inside the interval (by more than
// Gk_Def::FuzzReal from either end): its image in a surface would too, and an edge made of it
// would fail the body check. False for a curve of another kind, or when the kernel cannot tell.
[[nodiscard]] bool Ps_BreaksTangentInside(int curve, const ZILKMILDomain& interval);

// Deletes curves made on the way that end nowhere (tag 0 skipped), one by one, so that one the
// kernel refuses does not keep the others.
void Ps_DeleteCurves(const std::vector<int>& curves);
void Ps_DeleteCurves(int count, const int* curves);

// The samples line fitting judges: the curve's knot count clamped to 10 .. 15 points of the
// B-spline, at equal parameter steps over the domain, both ends included.
[[nodiscard]] ZILKPolygon2D Ps_LineFitSamples(const ZILKBSplineDef2D& curve,
                                              const Gk_Domain& domain, int knotCount);
