// Wire bodies made in code for the wire repairs: B-spline curves from their control points and
// knots, wires of one edge per curve made without the kernel's curve checks (so that curves that
// cross themselves or turn sharply give wires too), and the lengths of edges and wires.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zilkmil/zilkmil.h"

namespace zilktest {

// A non-rational B-spline of the degree in 3D: vertices three coordinates each, the full knots.
inline int BSplineCurve(int degree, const std::vector<double>& vertices,
                        const std::vector<double>& knots) {
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, degree + 1, static_cast<int>(vertices.size() / 3),
                                        vertices.data(), knots.data(), 0, &tag),
            zilkmil::kResultOk);
  return tag;
}

// A wire of one edge per curve over its interval, edges meeting where their ends do.
inline int UncheckedWire(const std::vector<int>& curves,
                         const std::vector<ZILKMILDomain>& intervals) {
  ZILKMILCreateWireBodyFromCurveOpt options;
  options.check = 0;
  int body = 0, n = 0;
  EXPECT_EQ(
      ZILKMILCreateWireBodyFromCurve_2(static_cast<int>(curves.size()), curves.data(),
                                       intervals.data(), &options, &body, &n, nullptr, nullptr),
      zilkmil::kResultOk);
  return body;
}

// A wire of one straight edge per pair of neighbouring points, each line parametrised by length;
// made without the kernel's checks, so a wire that crosses itself is made as it is.
inline int Polyline(const std::vector<ZILKMILVector>& points) {
  std::vector<int> curves;
  std::vector<ZILKMILDomain> intervals;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const ZILKMILVector& a = points[i];
    const ZILKMILVector& b = points[i + 1];
    const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                                    (b.z - a.z) * (b.z - a.z));
    ZILKMILLineDef def;
    def.location = a;
    def.direction = {(b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length};
    int line = 0;
    EXPECT_EQ(ZILKMILCreateLine(&def, &line), zilkmil::kResultOk);
    curves.push_back(line);
    intervals.push_back({0.0, length});
  }
  return UncheckedWire(curves, intervals);
}

// The length of the edge's curve over its interval.
inline double EdgeLength(int edge) {
  int curve = 0;
  ZILKMILDomain interval;
  EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILEdgeGetDomain(edge, &interval), zilkmil::kResultOk);
  double length = 0.0;
  EXPECT_EQ(ZILKMILGetCurveLength(curve, interval, &length), zilkmil::kResultOk);
  return length;
}

// The length of the body's edges.
inline double WireLength(int body) {
  int n = 0;
  int* edges = nullptr;
  EXPECT_EQ(ZILKMILBodyGetEdges(body, &n, &edges), zilkmil::kResultOk);
  double total = 0.0;
  for (int i = 0; i < n; ++i) total += EdgeLength(edges[i]);
  if (edges != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(edges), zilkmil::kResultOk);
  }
  return total;
}

}  // namespace zilktest
