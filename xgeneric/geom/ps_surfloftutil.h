// Ps_SurfLoftUtil: a new B-spline surface lofted through iso-parametric curves of a surface,
// leaving out the curves near a given point (the place of a fault), or taking only the curves
// that pass the kernel's geometry check. Used once: construct, one loft, read the lofted surface.
#pragma once

#include <vector>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

class Ps_SurfLoftUtil {
 public:
  // The surface, the point to keep away from, the number of steps (count + 1 curves are asked
  // for) and whether the checked curve sets are to be used. Reads the surface's span.
  Ps_SurfLoftUtil(int surface, const ZILKMILVector& point, int count, bool checkCurves);
  Ps_SurfLoftUtil(const Ps_SurfLoftUtil&) = default;
  Ps_SurfLoftUtil& operator=(const Ps_SurfLoftUtil&) = default;
  ~Ps_SurfLoftUtil() = default;

  // u (v) iso-curves at every step, except those within two steps of the point's parameter.
  void MakeUIsoCurves(const ZILKMILUVPoint& point);
  void MakeVIsoCurves(const ZILKMILUVPoint& point);
  // u (v) iso-curves at every step that pass the geometry check; the others are deleted.
  void MakeCheckedUIsoCurves();
  void MakeCheckedVIsoCurves();
  // Eleven u iso-curves across the span, unchecked; the count becomes 10.
  void MakeTenUIsoCurves();

  // With the session's checks off: the curves around the point when it lies on the surface and
  // the checked curves are not asked for (an offset surface is first converted to a B-spline so
  // that its curves can be made), else the checked curves; then the loft through them. True
  // when the loft made a surface.
  bool LoftUIsoCurves();
  bool LoftVIsoCurves();

  // The lofted surface; 0 when no loft made one. It and the curves belong to the session.
  int GetLoftedSurface() const { return lofted_; }
  int GetSurface() const { return surface_; }
  const ZILKDynamicArray<int>& GetCurves() const { return curves_; }

 private:
  void MakeIsoCurves(bool inU, const ZILKMILUVPoint* skip, bool checked);
  // The point's parameters on the surface; false when it is not found there.
  bool FindPoint(ZILKMILUVPoint& uv) const;
  // The loft through the curves; u iso-curves are lofted across u.
  bool Loft(bool acrossU);

  int surface_ = 0;
  int count_ = 0;
  ZILKMILVector point_{};
  int lofted_ = 0;
  ZILKMILSpan span_{};
  bool checkCurves_ = false;
  ZILKDynamicArray<int> curves_;
  // Each curve's parameter on the surface, in the order of the curves.
  std::vector<double> places_;
};
