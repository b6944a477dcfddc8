// ZILKAssemblyComponentTransform: the placement of an assembly component as the toolkit hands it
// over: twelve doubles (the 3x3 linear part column by column, then the translation) and a scale.
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkmorph3d.h"
#include "zilkbase/zilp_result.h"

class GK_API ZILKAssemblyComponentTransform {
 public:
  ZILKAssemblyComponentTransform();  // identity, scale 1
  // values: the twelve doubles described above.
  ZILKAssemblyComponentTransform(const double values[12], double scale);
  // The morph's linear part, translation and scale.
  explicit ZILKAssemblyComponentTransform(const ZILKMorph3D& morph);

  // Copies the twelve doubles into buffer (room for 12); kNullArgument for a null buffer.
  [[nodiscard]] ZILPResult Get(double* buffer) const;
  [[nodiscard]] ZILPResult GetScale(double& scale) const;
  // Identity linear part, zero translation and scale 1 within tol.
  bool IsIdentityTransform(double tol = 1.0e-12) const;
  // The same placement as a morph.
  ZILKMorph3D ToMorph() const;

 private:
  double values_[12];
  double scale_ = 1.0;
};
