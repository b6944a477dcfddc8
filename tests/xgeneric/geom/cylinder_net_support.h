// Toolkit B-spline nets of exact cylinders and cones (rational quadratic arcs round the axis,
// straight lines along it) for the cylinder recognition tests, and the geometry queries they
// judge the results by.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gk/gk_partition.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "zilkmil/zilkmil.h"

namespace cylinder_test {

// A net round an axis: `arcs` equal arcs of `turn` radians in all, starting on the x axis of the
// frame, and `rows` equal steps of `height` along it. The radius is r0 at the bottom and grows
// by `flare` per unit of height (0: a cylinder, otherwise a cone). With alongFirst the first
// parameter runs along the axis and the second round it, which turns the normal inwards.
struct Tube {
  double r0 = 10.0;
  double flare = 0.0;
  double turn = 3.14159265358979323846;
  int arcs = 4;
  double height = 5.0;
  int rows = 1;
  bool alongFirst = false;
  // The frame: origin, axis (unit), and the direction of angle 0 (unit, normal to the axis).
  ZILKPoint3D origin{0.0, 0.0, 0.0};
  ZILKPoint3D axis{0.0, 0.0, 1.0};
  ZILKPoint3D start{1.0, 0.0, 0.0};
  // A radial push of one corner control point (the first of both rows), in length units.
  double cornerPush = 0.0;

  ZILKBSplineNetDef3D Net() const {
    const int nRound = 2 * arcs + 1, nAlong = rows + 1;
    const ZILKPoint3D side = axis.VectorProduct(start);
    const double half = turn / arcs / 2.0;
    ZILKPolygonNetWeight3D net(alongFirst ? nAlong : nRound, alongFirst ? nRound : nAlong);
    for (int i = 0; i < nRound; ++i) {
      const double angle = half * i;
      const bool middle = i % 2 == 1;
      const double w = middle ? std::cos(half) : 1.0;
      const double reach = middle ? 1.0 / std::cos(half) : 1.0;
      const ZILKPoint3D radial = start * std::cos(angle) + side * std::sin(angle);
      for (int j = 0; j < nAlong; ++j) {
        const double z = height * j / rows;
        double r = (r0 + flare * z) * reach;
        if (i == 0 && j == 0) r += cornerPush;
        const ZILKPoint3D p = origin + radial * r + axis * z;
        (alongFirst ? net.at(j, i) : net.at(i, j)) = ZILKWeightPoint3D(p, w, true);
      }
    }
    const Gk_Partition round = RoundKnots();
    const Gk_Partition along = AlongKnots();
    return alongFirst ? ZILKBSplineNetDef3D(along, round, net, false, false)
                      : ZILKBSplineNetDef3D(round, along, net, false, false);
  }

 private:
  Gk_Partition RoundKnots() const {
    std::vector<double> knots;
    std::vector<int> mults;
    for (int k = 0; k <= arcs; ++k) {
      knots.push_back(k);
      mults.push_back(k == 0 || k == arcs ? 3 : 2);
    }
    return Gk_Partition(2, knots.data(), arcs + 1, mults.data(), arcs + 1, false);
  }
  Gk_Partition AlongKnots() const {
    std::vector<double> knots;
    std::vector<int> mults;
    for (int k = 0; k <= rows; ++k) {
      knots.push_back(k);
      mults.push_back(k == 0 || k == rows ? 2 : 1);
    }
    return Gk_Partition(1, knots.data(), rows + 1, mults.data(), rows + 1, false);
  }
};

inline double Length(const ZILKMILVector& a) {
  return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

inline ZILKMILVector Cross(const ZILKMILVector& a, const ZILKMILVector& b) {
  return ZILKMILVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Dot(const ZILKMILVector& a, const ZILKMILVector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline ZILKMILVector Minus(const ZILKMILVector& a, const ZILKMILVector& b) {
  return ZILKMILVector{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The distance of p from the line through q along the unit direction d.
inline double FromLine(const ZILKMILVector& p, const ZILKMILVector& q, const ZILKMILVector& d) {
  return Length(Cross(Minus(p, q), d));
}

inline int ClassOf(int entity) {
  int entityClass = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(entity, &entityClass), zilkmil::kResultOk);
  return entityClass;
}

inline bool IsLive(int entity) {
  ZILKMILLogical live = 0;
  return ZILKMILIsEntity(entity, &live) == zilkmil::kResultOk && live != 0;
}

}  // namespace cylinder_test
