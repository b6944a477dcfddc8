// ZILKBSCurveDef3D and ZILKBSCurveDef2D: the B-spline curve definitions handed to curve
// callbacks (a B-spline definition as the curve's data).
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkbsplinedef.h"

class GK_API ZILKBSCurveDef3D {
 public:
  ZILKBSCurveDef3D() = default;
  explicit ZILKBSCurveDef3D(const ZILKBSplineDef3D& data) : data_(data) {}
  const ZILKBSplineDef3D& getData() const { return data_; }
  ZILKBSplineDef3D& getData() { return data_; }

 private:
  ZILKBSplineDef3D data_;
};

class GK_API ZILKBSCurveDef2D {
 public:
  ZILKBSCurveDef2D() = default;
  explicit ZILKBSCurveDef2D(const ZILKBSplineDef2D& data) : data_(data) {}
  const ZILKBSplineDef2D& getData() const { return data_; }
  ZILKBSplineDef2D& getData() { return data_; }

 private:
  ZILKBSplineDef2D data_;
};
