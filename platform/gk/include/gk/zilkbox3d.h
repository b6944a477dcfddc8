// ZILKBox3D and ZILKBox2D: axis-aligned boxes (empty until a point is added).
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkmorph2d.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilp_result.h"

class GK_API ZILKBox3D {
 public:
  ZILKBox3D();                                                 // empty
  ZILKBox3D(const ZILKPoint3D& low, const ZILKPoint3D& high);  // as Set; empty when refused
  virtual ~ZILKBox3D() = default;

  // Makes the box empty.
  virtual void Reset();
  // Moves every face outwards by amount (inwards when negative; a box that would turn inside
  // out becomes empty). An empty box stays empty.
  virtual void expand(double amount);
  virtual int GetDimension() const { return 3; }
  // Sets the corners. Refuses (kInvalidValue, box unchanged) a corner that is not finite or a
  // low corner above the high one in any coordinate.
  [[nodiscard]] virtual ZILPResult Set(const ZILKPoint3D& low, const ZILKPoint3D& high);
  // Grows the box to hold the point or the box. Answers false, and changes nothing, for a point
  // with a coordinate that is not finite; an empty box argument is taken in as nothing (true).
  virtual bool ExtendTo(const ZILKPoint3D& p);
  virtual bool ExtendTo(const ZILKBox3D& other);
  virtual ZILKPoint3D low() const { return low_; }
  virtual ZILKPoint3D high() const { return high_; }
  // high - low; zero for an empty box.
  virtual ZILKPoint3D diagonal() const;
  // Replaces the box by the box of its eight transformed corners.
  virtual void apply(const ZILKMorph3D& morph);
  // True when other lies inside this box, each face allowed tol outside. An empty other is inside
  // any box; nothing non-empty is inside an empty box.
  virtual bool isContained(const ZILKBox3D& other, double tol = 0.0) const;
  virtual bool isEqual(const ZILKBox3D& other, double tol = 0.0) const;

  bool isEmpty() const { return empty_; }
  bool contains(const ZILKPoint3D& p, double tol = 0.0) const;

 private:
  ZILKPoint3D low_;
  ZILKPoint3D high_;
  bool empty_ = true;
};

class GK_API ZILKBox2D {
 public:
  ZILKBox2D();
  ZILKBox2D(const ZILKPoint2D& low, const ZILKPoint2D& high);
  virtual ~ZILKBox2D() = default;

  // As ZILKBox3D, in the plane.
  virtual void Reset();
  virtual void expand(double amount);
  virtual int GetDimension() const { return 2; }
  [[nodiscard]] virtual ZILPResult Set(const ZILKPoint2D& low, const ZILKPoint2D& high);
  virtual bool ExtendTo(const ZILKPoint2D& p);
  virtual bool ExtendTo(const ZILKBox2D& other);
  virtual ZILKPoint2D low() const { return low_; }
  virtual ZILKPoint2D high() const { return high_; }
  virtual ZILKPoint2D diagonal() const;
  virtual void apply(const ZILKMorph2D& morph);
  virtual bool isContained(const ZILKBox2D& other, double tol = 0.0) const;
  virtual bool isEqual(const ZILKBox2D& other, double tol = 0.0) const;

  bool isEmpty() const { return empty_; }
  bool contains(const ZILKPoint2D& p, double tol = 0.0) const;

 private:
  ZILKPoint2D low_;
  ZILKPoint2D high_;
  bool empty_ = true;
};
