// ZILKSurfaceLoftutil: rebuilds a troublesome B-spline surface as a loft through its own
// iso-parametric curves, keeping away from a bad parameter point (or taking only curves that
// pass the kernel's geometry check), and puts a surface on a face, re-making the pcurves of the
// face's curve-less edges on it. Every kernel call answers its result code; 157 marks the
// failures found here.
#pragma once

#include <unordered_map>
#include <vector>

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

class ZILKSurfaceLoftutil {
 public:
  // The surface whose iso-curves are taken, the parameter point to keep away from, and the
  // number n of intervals (curves at n + 1 parameters across the span).
  ZILKSurfaceLoftutil(int surface, const ZILKMILUVPoint& skip, int count);

  // The surface of the last loft; 0 before any and when it failed.
  int GetSurface() const { return lofted_; }

  // With m = n: makes the u iso-curves that keep more than two steps away from the skip point
  // and lofts them. Otherwise lofts the sparser list (every other curve, more than four steps
  // away) that the last run with m = n left.
  [[nodiscard]] ZILKMILResult LoftInU(int m);
  [[nodiscard]] ZILKMILResult LoftInV(int m);
  // Lofts the iso-curves that pass the kernel's geometry check.
  [[nodiscard]] ZILKMILResult LoftInUWithValidCurves();
  [[nodiscard]] ZILKMILResult LoftInVWithValidCurves();

  void MakeUIsoCurves(const ZILKMILUVPoint& skip);
  void MakeVIsoCurves(const ZILKMILUVPoint& skip);
  void MakeCheckedUIsoCurves();
  void MakeCheckedVIsoCurves();
  // Eleven u iso-curves evenly across the span (n becomes 10).
  void MakeTenUIsoCurves();

  const std::vector<int>& FullList() const { return full_; }
  const std::vector<int>& SparseList() const { return sparse_; }

  // Puts the surface on the face with the face's sense, after re-making the pcurves of its
  // curve-less edges on it. All or nothing: on a failure the face keeps its surface and its
  // coedges their geometry. The face's old surface is deleted only when no other face uses it.
  [[nodiscard]] static ZILKMILResult ReplaceFaceSurface(int face, int surface);

 private:
  void MakeIsoCurves(bool inU, const ZILKMILUVPoint& skip);
  void MakeCheckedIsoCurves(bool inU);
  // Lofts the curves across u (u iso-curves) or across v; curves in increasing order of their
  // parameters are lofted at those parameters, so the loft keeps the surface's parametrisation.
  ZILKMILResult Loft(const std::vector<int>& curves, bool acrossU);
  void Keep(std::vector<int>& list, int curve, double t);

  int surface_ = 0;
  int count_ = 0;
  int lofted_ = 0;
  ZILKMILUVPoint skip_{};
  ZILKMILSpan span_{};
  std::vector<int> sparse_;
  std::vector<int> full_;
  // The parameter of each iso-curve made.
  std::unordered_map<int, double> places_;
};
