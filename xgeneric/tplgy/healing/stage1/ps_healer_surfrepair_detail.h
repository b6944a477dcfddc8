// What the healer's surface repairs share: a surface's B-spline record, the pole of a B-spline
// control net, and the constants the surface tests decide by.
#pragma once

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_records.h"

namespace ps_healersurface {

// A boundary of a control net whose control polygon is shorter than this is collapsed to a point.
constexpr double kCollapsedPolygon = 1e-7;
// A surface with a boundary iso-curve longer than this, or a span value beyond the next one, is
// converted to a B-spline over its face's span, within the tolerance after them.
constexpr double kHugeBoundary = 500.0;
constexpr double kLargestSpanValue = 2e7;
constexpr double kConversionTolerance = 1e-4;
// A surface with a boundary iso-curve shorter than this is degenerate.
constexpr double kDegenerateBoundary = 1e-4;
// An edge end this close to a surface lies on it.
constexpr double kOnSurface = 1e-7;
// An edge leaves a surface steeply when its far end stands off it by more than the first and
// less than the second fraction of its length (both bounds excluded).
constexpr double kLeavingRatioLow = 0.1;
constexpr double kLeavingRatioHigh = 1.0;
// The distance taken when the kernel cannot measure one.
constexpr double kUnmeasuredDistance = 1000.0;

// The lengths of a surface's four boundary iso-curves, at low u, high u, low v and high v (0 for
// one that could not be made or measured).
struct BoundaryLengths {
  double length[4] = {0.0, 0.0, 0.0, 0.0};
};

// The four boundary iso-curves of a surface over a span, at low u, high u, low v and high v, all
// four asked for at once; deleted again when the object goes.
class BoundaryCurves {
 public:
  BoundaryCurves(int surface, const ZILKMILSpan& span);
  ~BoundaryCurves();
  BoundaryCurves(const BoundaryCurves&) = delete;
  BoundaryCurves& operator=(const BoundaryCurves&) = delete;

  // A request met a singularity of the surface (115).
  bool Singular() const { return singular_; }
  [[nodiscard]] BoundaryLengths Lengths() const;

 private:
  int curves_[4] = {0, 0, 0, 0};
  bool singular_ = false;
};
// A boundary longer than kHugeBoundary, or a span value beyond kLargestSpanValue.
[[nodiscard]] bool IsHuge(const BoundaryLengths& measured, const ZILKMILSpan& span);
// A boundary shorter than kDegenerateBoundary.
[[nodiscard]] bool IsDegenerate(const BoundaryLengths& measured);
// Whether an edge of the length whose ends stand the distances off a surface leaves it: one end
// on the surface (the first end looked at first) and the other off it by a ratio of the length
// strictly between kLeavingRatioLow and kLeavingRatioHigh.
[[nodiscard]] bool LeavesSurface(double firstDistance, double secondDistance, double length);

// The B-spline record of a surface, freed with the kernel's own call.
class SurfaceRecord {
 public:
  SurfaceRecord() = default;
  SurfaceRecord(const SurfaceRecord&) = delete;
  SurfaceRecord& operator=(const SurfaceRecord&) = delete;
  ~SurfaceRecord() {
    if (filled_) PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, def_);
  }

  [[nodiscard]] bool Read(int surface) {
    filled_ = PS_KERNEL_CALL(ZILKMILGetBSplineSurface, surface, &def_) == zilkmil::kResultOk;
    return filled_;
  }
  const ZILKMILBSplSrfDef& Def() const { return def_; }

 private:
  ZILKMILBSplSrfDef def_;
  bool filled_ = false;
};

// The pole of a control net of `rows` rows of `rowLength` points, each `dimension` doubles
// (4: the last is the weight, the coordinates stored multiplied by it): the middle control point
// of the one collapsed boundary, rows first (the first or last row alone) then columns (the
// first or last column alone). False when no boundary, or both opposite ones, are collapsed.
// A weight of exactly 0 counts as 1.
[[nodiscard]] bool NetPole(int rows, int rowLength, int dimension, const double* vertices,
                           ZILKMILVector& pole);

}  // namespace ps_healersurface
