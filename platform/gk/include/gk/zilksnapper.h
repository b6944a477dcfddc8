// ZILKSnapController2D, ZILKSnapper2D and ZILKSnapper3D: the tolerances under which fitting and
// snapping take two points (or two directions) as one. Owners derive to supply tolerances of
// their own: a 2D snapper either answers its own point tolerance or, once a controller is set,
// the controller's.
#pragma once

#include "gk/gk_def.h"
#include "gk/gk_export.h"
#include "gk/zilkpoint2d.h"

// The tolerances a 2D snapper works with. A controller is handed to a snapper and never deleted
// through this base (hence the protected destructor): its owner keeps it, often on the stack.
class GK_API ZILKSnapController2D {
 public:
  // Directions closer than this (the sine of their angle) are the same direction.
  virtual double getVecTol() const { return Gk_Def::FuzzSnap; }
  // Points closer than this are the same point.
  virtual double getPointTol() const { return Gk_Def::FuzzSnap; }
  // Whether a direction close to an axis is snapped onto that axis.
  virtual bool isOrthoSnap() const { return false; }

 protected:
  ZILKSnapController2D() = default;
  ZILKSnapController2D(const ZILKSnapController2D&) = default;
  ZILKSnapController2D& operator=(const ZILKSnapController2D&) = default;
  ~ZILKSnapController2D() = default;
};

class GK_API ZILKSnapper2D {
 public:
  virtual ~ZILKSnapper2D() = default;
  // The controller whose tolerances the snapper answers; null when it answers its own. Not owned.
  virtual const ZILKSnapController2D* getCntl() const { return cntl_; }
  virtual void setCntl(const ZILKSnapController2D* cntl) { cntl_ = cntl; }
  // Snaps a point onto what the snapper knows (nothing, here): true when the point moved.
  virtual bool snapPoint(ZILKPoint2D& point) const;
  // Snaps a unit direction onto the nearer axis when the controller asks for ortho snapping and
  // the direction lies within the vector tolerance of that axis: true when it moved.
  virtual bool snapUnitVector(ZILKPoint2D& direction) const;
  // Points closer than this are the same point: the controller's point tolerance when a controller
  // is set, else Gk_Def::FuzzSnap.
  virtual double pointTolerance() const {
    return cntl_ != nullptr ? cntl_->getPointTol() : Gk_Def::FuzzSnap;
  }

 private:
  const ZILKSnapController2D* cntl_ = nullptr;
};

class GK_API ZILKSnapper3D {
 public:
  virtual ~ZILKSnapper3D() = default;
  virtual double pointTolerance() const { return Gk_Def::FuzzPos; }
};
