// Ps_SnapController2D and Ps_Snapper2D: the toolkit's 2D snapping fed with the parameter-space
// tolerance that line fitting derives from how fast the face surface moves in model space. Both
// live on the stack of one fit.
//
// The toolkit's line fitter reads the snapper's point tolerance, which is the controller's here.
// Its line starts at the first sample (parameter 0 at the first sample's projection) and runs
// towards the last, so [0, parameter of the last sample] is the fitted piece.
#pragma once

#include "gk/zilksnapper.h"

class Ps_SnapController2D final : public ZILKSnapController2D {
 public:
  explicit Ps_SnapController2D(double pointTolerance) : m_pointTolerance(pointTolerance) {}

  double getPointTol() const override { return m_pointTolerance; }

 private:
  const double m_pointTolerance;
};

class Ps_Snapper2D final : public ZILKSnapper2D {
 public:
  // The controller is borrowed: it must outlive the snapper.
  explicit Ps_Snapper2D(const ZILKSnapController2D* controller) { setCntl(controller); }
  ~Ps_Snapper2D() override = default;
};
