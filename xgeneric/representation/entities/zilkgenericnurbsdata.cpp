// Reading an exporter's NURBS data into B-spline definitions.
#include "representation/entities/zilkgenericnurbsdata.h"

#include <vector>

#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_def.h"
#include "gk/gk_partition.h"
#include "gk/zilkbsplinelayout.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"
#include "gk/zilkweightpoint3d.h"

namespace {

ZILKWeightPoint3D PoleAt(const double* p, double w, const ZILKPolygonWeight3D&) {
  return ZILKWeightPoint3D(ZILKPoint3D(p[0], p[1], p[2]), w, true);
}
ZILKWeightPoint2D PoleAt(const double* p, double w, const ZILKPolygonWeight2D&) {
  return ZILKWeightPoint2D(ZILKPoint2D(p[0], p[1]), w, true);
}

// Each control point once over the knots of one period (the last multiplicity not counted):
// the form in which some systems hand out a periodic curve.
bool IsFolded(const ZILKGenericNurbsData& d) {
  if (d.closure != ZILKGeometryExporter::ZILKClosurePeriodic) return false;
  int sum = 0;
  for (int i = 0; i + 1 < d.numberOfKnots; ++i) sum += d.multiplicities[i];
  return sum == d.numberOfPoints;
}

template <class Def, class Poly, int kDim>
Def Read(const ZILKGenericNurbsData& d) {
  if (d.degree < 1 || d.numberOfPoints < 2 || d.numberOfKnots < 2 || d.points == nullptr ||
      d.knots == nullptr || d.multiplicities == nullptr) {
    return Def();
  }
  const bool periodic = d.closure == ZILKGeometryExporter::ZILKClosurePeriodic;
  if (IsFolded(d)) {
    // Unwrapped through the kernel layout's reading, which takes weighted coordinates.
    std::vector<double> vertices;
    for (int i = 0; i < d.numberOfPoints; ++i) {
      const double w = d.weights != nullptr ? d.weights[i] : 1.0;
      for (int k = 0; k < kDim; ++k) vertices.push_back(d.points[kDim * i + k] * w);
      vertices.push_back(w);
    }
    Def out;
    if (ZILKBSplineLayout::FromKernel(d.degree, d.numberOfPoints, kDim + 1, true, vertices.data(),
                                      d.numberOfKnots, d.multiplicities, d.knots, true, out)
            .IsSuccess()) {
      return out;
    }
  }
  Gk_Partition knots(d.degree, Gk_Def::FuzzKnot);
  for (int i = 0; i < d.numberOfKnots; ++i) {
    if (!knots.insert(d.knots[i], d.multiplicities[i])) return Def();
  }
  Poly poles;
  for (int i = 0; i < d.numberOfPoints; ++i) {
    const double w = d.weights != nullptr ? d.weights[i] : 1.0;
    poles.append(PoleAt(d.points + kDim * i, w, poles));
  }
  return Def(knots, poles, periodic);
}

}  // namespace

ZILKBSplineDef3D ZILKGenericNurbsData::Curve() const {
  return Read<ZILKBSplineDef3D, ZILKPolygonWeight3D, 3>(*this);
}

ZILKBSplineDef2D ZILKGenericNurbsData::PCurve() const {
  return Read<ZILKBSplineDef2D, ZILKPolygonWeight2D, 2>(*this);
}

ZILPResult ZILKGenericNurbsData::ReadCurve(ZILKGeometryExporter& exporter,
                                           const ZILKIdentifier& curve, ZILKBSplineDef3D& def) {
  ZILKGenericNurbsData d;
  const ZILPResult read =
      exporter.GetNurbsCurveData(curve, d.degree, d.numberOfPoints, d.points, d.numberOfKnots,
                                 d.knots, d.multiplicities, d.weights, d.closure);
  def = read.IsSuccess() ? d.Curve() : ZILKBSplineDef3D();
  // The arrays were read into the definition; a refusal to take them back changes nothing here.
  (void)exporter.DeleteNurbsCurveData(d.points, d.knots, d.multiplicities, d.weights);
  return read;
}

ZILPResult ZILKGenericNurbsData::ReadPCurve(ZILKGeometryExporter& exporter,
                                            const ZILKIdentifier& pcurve, ZILKBSplineDef2D& def) {
  ZILKGenericNurbsData d;
  const ZILPResult read =
      exporter.GetNurbsPCurveData(pcurve, d.degree, d.numberOfPoints, d.points, d.numberOfKnots,
                                  d.knots, d.multiplicities, d.weights, d.closure);
  def = read.IsSuccess() ? d.PCurve() : ZILKBSplineDef2D();
  // The arrays were read into the definition; a refusal to take them back changes nothing here.
  (void)exporter.DeleteNurbsPCurveData(d.points, d.knots, d.multiplicities, d.weights);
  return read;
}
