// ZILKICurveDef3D: an intersection curve handed over as samples (ZILKHeptaVector: parameter,
// point, tangent and two surface parameter pairs) with a limit at each end (ZILKICurveLimit).
// Between samples the curve is the cubic Hermite interpolant of the points and tangents.
#pragma once

#include <string>
#include <vector>

#include "gk/gk_domain.h"
#include "gk/gk_export.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkcurvederivatives.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"

class GK_API ZILKHeptaVector {
 public:
  ZILKHeptaVector() = default;
  ZILKHeptaVector(double t, const ZILKPoint3D& point, const ZILKPoint3D& tangent,
                  const ZILKPoint2D& uv1 = ZILKPoint2D(), const ZILKPoint2D& uv2 = ZILKPoint2D())
      : t_(t), point_(point), tangent_(tangent), uv1_(uv1), uv2_(uv2) {}

  double parameter() const { return t_; }
  const ZILKPoint3D& point() const { return point_; }
  const ZILKPoint3D& tangent() const { return tangent_; }
  const ZILKPoint2D& firstSurfaceParam() const { return uv1_; }
  const ZILKPoint2D& secondSurfaceParam() const { return uv2_; }

 private:
  double t_ = 0.0;
  ZILKPoint3D point_;
  ZILKPoint3D tangent_;
  ZILKPoint2D uv1_;
  ZILKPoint2D uv2_;
};

class GK_API ZILKICurveLimit {
 public:
  ZILKICurveLimit() = default;
  // kind: "H" (the curve closes on itself), "L" (an open end), "T" (a terminator: the two
  // surfaces touch there); other letters are kept as given.
  ZILKICurveLimit(const std::string& kind, const ZILKHeptaVector& first,
                  const ZILKHeptaVector& second = ZILKHeptaVector())
      : kind_(kind), first_(first), second_(second) {}

  const std::string& kind() const { return kind_; }
  const ZILKHeptaVector& first() const { return first_; }
  const ZILKHeptaVector& second() const { return second_; }
  void setKind(const std::string& kind) { kind_ = kind; }
  void setFirst(const ZILKHeptaVector& v) { first_ = v; }
  void setSecond(const ZILKHeptaVector& v) { second_ = v; }

 private:
  std::string kind_;
  ZILKHeptaVector first_;
  ZILKHeptaVector second_;
};

class GK_API ZILKICurveDef3D {
 public:
  ZILKICurveDef3D() = default;  // empty: no samples

  int numSamples() const { return static_cast<int>(samples_.size()); }
  const std::vector<ZILKHeptaVector>& samples() const { return samples_; }
  const ZILKHeptaVector& sample(int i) const { return samples_[static_cast<size_t>(i)]; }
  // Samples are kept in the order given; parameters are expected to increase.
  void append(const ZILKHeptaVector& v) { samples_.push_back(v); }
  const ZILKICurveLimit& startLimit() const { return start_; }
  const ZILKICurveLimit& endLimit() const { return end_; }
  void setStartLimit(const ZILKICurveLimit& l) { start_ = l; }
  void setEndLimit(const ZILKICurveLimit& l) { end_ = l; }

  bool isEmpty() const { return samples_.empty(); }
  // At least two samples with strictly increasing parameters.
  bool isDefined() const;
  // [first parameter, last parameter] ([0, 0] when empty).
  Gk_Domain domain() const;
  // The Hermite interpolant at t (clamped to the domain; a single sample is a constant point).
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const;
  // The same curve as a cubic B-spline (each inner sample a knot of multiplicity 3, the Hermite
  // pieces as Bezier segments); empty when not defined.
  ZILKBSplineDef3D bspline() const;

 private:
  std::vector<ZILKHeptaVector> samples_;
  ZILKICurveLimit start_;
  ZILKICurveLimit end_;
};
