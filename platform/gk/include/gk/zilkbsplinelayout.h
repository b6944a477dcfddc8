// ZILKBSplineLayout: the one conversion between the toolkit's B-spline definitions and the
// kernel's B-spline records.
//
// Toolkit definitions hold Cartesian control points with a separate weight (see
// gk/zilkbsplinedef.h). The kernel's records hold, per vertex, the weighted coordinates
// w x, w y (, w z) followed by w when the record is rational, and their knots as distinct values
// with multiplicities; a non-rational record has no weight column (dimension 3, or 2 in the
// plane). A rational record of dimension d + 1 is divided by its last column on the way in.
// Periodic definitions (held unwrapped, see gk/zilkbsplinedef.h) cross in the kernel's periodic
// form: each control point once, the distinct knots of one period with equal end multiplicities
// (knots with repetition, the last not counted, as many as control points). A definition flagged
// periodic that does not truly wrap, or whose ends are clamped, crosses as it is held with the
// flag. FromKernel unwraps a record in the periodic form again.
#pragma once

#include <vector>

#include "gk/gk_export.h"
#include "gk/zilkbsplinedef.h"
#include "zilkbase/zilp_result.h"

class GK_API ZILKBSplineLayout {
 public:
  // The kernel's view of a definition: vertices (dimension values each), distinct knots and
  // multiplicities, rational and periodic flags.
  struct Record {
    int degree = 0;
    int dimension = 0;
    bool rational = false;
    bool periodic = false;
    std::vector<double> vertices;
    std::vector<double> knots;
    std::vector<int> multiplicities;
    int numVertices() const {
      return dimension > 0 ? static_cast<int>(vertices.size()) / dimension : 0;
    }
  };

  // Definition to record, the control points moved by the morph first when one is given.
  // A rational definition gives dimension 4 (3 in the plane).
  static Record ToKernel(const ZILKBSplineDef3D& def, const ZILKMorph3D* morph = nullptr);
  static Record ToKernel(const ZILKBSplineDef2D& def, const ZILKMorph2D* morph = nullptr);

  // Record (given as the kernel's arrays) to definition. Refuses with kInvalidValue (out
  // untouched) counts that do not match, a dimension that does not fit the flags, a weight that
  // is not positive, and knots that do not make a valid partition for the vertex count.
  [[nodiscard]] static ZILPResult FromKernel(int degree, int numVertices, int dimension,
                                             bool rational, const double* vertices, int numKnots,
                                             const int* multiplicities, const double* knots,
                                             bool periodic, ZILKBSplineDef3D& out);
  [[nodiscard]] static ZILPResult FromKernel(int degree, int numVertices, int dimension,
                                             bool rational, const double* vertices, int numKnots,
                                             const int* multiplicities, const double* knots,
                                             bool periodic, ZILKBSplineDef2D& out);
};
