// Small readers of a source's surface data shared by the surface importer's files.
#pragma once

#include "gk/zilkpoint3d.h"
#include "zilkbase/zilp_result.h"

namespace zilk_surface_import {

// Three doubles the exporter filled, as a point or vector.
inline ZILKPoint3D DataPoint(const double* d) {
  return ZILKPoint3D(d[0], d[1], d[2]);
}

// The vector's direction; a zero vector stays zero (the kernel refuses a frame made of it).
inline ZILKPoint3D UnitVector(ZILKPoint3D v) {
  const double length = v.Length();
  return length > 0.0 ? v * (1.0 / length) : v;
}

// A kind's result: success exactly when a kernel surface was made.
inline ZILPResult MadeResult(int tag) {
  return tag != 0 ? ZILPResult(zilk_result::kSuccess) : ZILPResult(zilk_result::kFailure);
}

}  // namespace zilk_surface_import
