// Gk_Span: a parameter rectangle, a u domain and a v domain.
#pragma once

#include "gk/gk_domain.h"
#include "gk/gk_export.h"
#include "gk/zilkpoint2d.h"

class GK_API Gk_Span {
 public:
  Gk_Span() = default;  // two default domains ([0, 0])
  Gk_Span(const Gk_Domain& u, const Gk_Domain& v) : u_(u), v_(v) {}

  const Gk_Domain& uDomain() const { return u_; }
  const Gk_Domain& vDomain() const { return v_; }
  Gk_Domain& uDomain() { return u_; }
  Gk_Domain& vDomain() { return v_; }
  void setUDomain(const Gk_Domain& u) { u_ = u; }
  void setVDomain(const Gk_Domain& v) { v_ = v; }

  // u[0], u[1] = u low, u high and v[0], v[1] = v low, v high; null arrays are skipped.
  void GetDoubles(double* u, double* v) const;
  // Either direction of zero length within its domain's fuzz.
  bool isDegenerate() const { return u_.isDegenerate() || v_.isDegenerate(); }
  bool isFinite() const { return u_.isFinite() && v_.isFinite(); }
  bool isContained(const ZILKPoint2D& uv) const;
  bool isContained(const Gk_Span& other) const;
  bool isSame(const Gk_Span& other) const;

 private:
  Gk_Domain u_;
  Gk_Domain v_;
};
