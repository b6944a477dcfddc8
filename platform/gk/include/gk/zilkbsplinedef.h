// ZILKBSplineDef (knots, periodic flag and the parameter operations common to all B-spline
// curve definitions), ZILKBSplineDef3D and ZILKBSplineDef2D (with their control polygons).
//
// Control-point layout of the toolkit's definitions: every control point is a
// ZILKWeightPoint3D (2D) read as a Cartesian position with a separate weight (GetCoords and
// GetWeight). Transformations move the Cartesian position and keep the weight; setPoles and the
// polygon accessors speak the same layout. The kernel's B-spline records use weighted coordinates
// instead (w x, w y, w z, then w when rational): convert with ZILKBSplineLayout
// (gk/zilkbsplinelayout.h), the one place where the two layouts meet.
//
// A periodic definition is held unwrapped: its knot vector has numPoles + degree + 1 entries and
// its last `degree` control points repeat the first ones, so that it evaluates like any other
// B-spline over domain() = [knot[degree], knot[numPoles]].
#pragma once

#include <vector>

#include "gk/gk_domain.h"
#include "gk/gk_export.h"
#include "gk/gk_linmap.h"
#include "gk/gk_partition.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkcurvederivatives.h"
#include "gk/zilkpolygon.h"
#include "zilkbase/zilp_result.h"

class ZILKMorph3D;
class ZILKMorph2D;
namespace gk_detail {
struct Nurbs;
}

class GK_API ZILKBSplineDef {
 public:
  virtual ~ZILKBSplineDef() = default;

  int degree() const { return knots_.degree(); }
  const Gk_Partition& knots() const { return knots_; }
  bool isPeriodic() const { return periodic_; }
  void setPeriodicFlag(bool periodic) { periodic_ = periodic; }
  virtual int numPoles() const = 0;
  virtual bool isRational() const = 0;
  // Degree 0, no knots and no control points: the definition of nothing.
  bool isEmpty() const { return degree() == 0 && knots_.numKnots() == 0 && numPoles() == 0; }
  // The knots and poles make a B-spline: degree >= 1, valid partition, numPoles + degree + 1
  // knots with repetition, positive weights and a domain of positive length.
  bool isValid() const;
  // [knot[degree], knot[numPoles]] with fuzz Gk_Def::FuzzKnot; [0, 0] for an invalid definition.
  Gk_Domain domain() const;

  // Maps every knot by map (knot -> scale * knot + shift); a map of negative scale also reverses
  // the control polygon, so the curve keeps its point set and runs the mapped way. A map of scale
  // 0 is refused (false, nothing changes), as is an invalid definition.
  bool apply(const Gk_LinMap& map);
  // Maps the knots linearly so that domain() becomes target (false for an invalid definition or a
  // target of zero length; a reversed target reverses the curve).
  bool reparametrize(const Gk_Domain& target);
  // The same point set run the other way over the same domain.
  bool reverse();
  // Cuts the definition down to sub (clamped at both ends; a periodic definition stops being
  // periodic). False when sub is not inside domain() or has zero length.
  bool subset(const Gk_Domain& sub);
  // Inserts the knot value `mult` more times (its multiplicity never goes above the degree); the
  // curve is unchanged. False for a value outside the domain.
  bool insertKnot(double value, int mult = 1);
  // Removes every interior knot copy whose removal moves the curve by at most tol (checked at
  // sample points of each span the removal touches); returns the number removed.
  int removeKnots(double tol);
  // Raises the degree by `times` without changing the curve (the result is clamped). False for
  // a curve with a gap (an interior knot above the degree), which stays as it is.
  bool elevateDegree(int times);

 protected:
  ZILKBSplineDef() : knots_(0, Gk_Def::FuzzKnot) {}
  ZILKBSplineDef(const Gk_Partition& knots, bool periodic) : knots_(knots), periodic_(periodic) {}
  ZILKBSplineDef(const ZILKBSplineDef&) = default;
  ZILKBSplineDef& operator=(const ZILKBSplineDef&) = default;

 public:
  // The arithmetic form (weighted poles on a full knot vector); for the library's own use.
  virtual bool toNurbs(gk_detail::Nurbs& out) const = 0;
  virtual void fromNurbs(const gk_detail::Nurbs& in) = 0;

 protected:
  Gk_Partition knots_;
  bool periodic_ = false;
  // Kept with every change of the knots or poles, so that an evaluation reads only the span
  // that holds its parameter: whether the arithmetic form is usable, and its expanded knots.
  bool usable_ = false;
  std::vector<double> flatKnots_;
};

class GK_API ZILKBSplineDef3D : public ZILKBSplineDef {
 public:
  ZILKBSplineDef3D() = default;  // empty
  ZILKBSplineDef3D(const Gk_Partition& knots, const ZILKPolygonWeight3D& poles,
                   bool periodic = false)
      : ZILKBSplineDef(knots, periodic), poles_(poles) {
    refresh();
  }

  int numPoles() const override { return poles_.size(); }
  // Some weight differs from 1.
  bool isRational() const override;
  const ZILKPolygonWeight3D& poles() const { return poles_; }
  const ZILKWeightPoint3D& pole(int i) const { return poles_[i]; }
  // Replaces the control points; the new polygon must have as many points as the old one
  // (kInvalidValue otherwise, nothing changes).
  [[nodiscard]] ZILPResult setPoles(const ZILKPolygonWeight3D& poles);

  // Position and derivatives at t (an invalid definition evaluates to the zero point). A periodic
  // definition wraps t into its domain; otherwise t outside the domain extends the end spans.
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const;
  // Moves every control point's Cartesian position by the morph; weights stay.
  void transform(const ZILKMorph3D& morph);
  // The box of the control polygon, which holds the curve over its whole domain.
  ZILKBox3D polygonBox() const;

  bool toNurbs(gk_detail::Nurbs& out) const override;
  void fromNurbs(const gk_detail::Nurbs& in) override;

 private:
  void refresh();

  ZILKPolygonWeight3D poles_;
};

class GK_API ZILKBSplineDef2D : public ZILKBSplineDef {
 public:
  ZILKBSplineDef2D() = default;
  ZILKBSplineDef2D(const Gk_Partition& knots, const ZILKPolygonWeight2D& poles,
                   bool periodic = false)
      : ZILKBSplineDef(knots, periodic), poles_(poles) {
    refresh();
  }

  int numPoles() const override { return poles_.size(); }
  bool isRational() const override;
  const ZILKPolygonWeight2D& poles() const { return poles_; }
  const ZILKWeightPoint2D& pole(int i) const { return poles_[i]; }
  [[nodiscard]] ZILPResult setPoles(const ZILKPolygonWeight2D& poles);

  ZILKPoint2D eval(double t, ZILKCurveDerivatives2D* ders = nullptr) const;
  void transform(const ZILKMorph2D& morph);
  ZILKBox2D polygonBox() const;

  bool toNurbs(gk_detail::Nurbs& out) const override;
  void fromNurbs(const gk_detail::Nurbs& in) override;

 private:
  void refresh();

  ZILKPolygonWeight2D poles_;
};
