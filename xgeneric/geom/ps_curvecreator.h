// Ps_CurveCreator: a curve translator that also attaches each curve it makes to a kernel edge.
#pragma once

#include "geom/ps_curvetranslator.h"

class Ps_CurveCreator : public Ps_CurveTranslator {
 public:
  Ps_CurveCreator(int edge, const ZILKMorph3D& morph, Gk_Domain domain);
  Ps_CurveCreator(const Ps_CurveCreator&) = default;
  Ps_CurveCreator& operator=(const Ps_CurveCreator&) = default;
  ~Ps_CurveCreator() override = default;

  using Ps_CurveTranslator::doCallback;
  void doCallback(const ZILKBSCurveDef3D& def) override;
  void doCallback(const ZILKEllipseDef3D& def) override;
  void doCallback(const ZILKLineDef3D& def) override;

  // Attaches the curve to the edge with the session's checks off; a degenerate curve is left
  // unattached by kernels older than version 15.
  void AttachCurve(int curve);

 private:
  int edge_ = 0;
};
