// ZILKPeerGeometryExporter: the geometry exporter of a peer source, answering the identifiers of
// its geometry registry (the located surfaces, curves, 2D curves and points that the peer's B-rep
// exporter registers as it hands out faces, edges, coedges and vertices).
//
// What is answered, per kind of geometry, is the inverse of what the peer's importer builds
// (zilkpeer/zilk_peer_parametrisation.h), so that the importer makes the same geometry again:
//   curves    lines, circles and ellipses with their own data; B-splines and Bezier curves as
//             NURBS; trimmed curves through their basis; every other curve (offset curves,
//             hyperbolas and the like) as a NURBS in the same parameter over its edge's range,
//             approximated within the edge's tolerance where no exact form keeps the parameter,
//             with a warning event;
//   2D curves as NURBS in the surface's parameters over the edge's range (approximated within
//             the edge's tolerance where no exact form keeps the parameter);
//   surfaces  planes, cylinders, cones, spheres, tori, surfaces of revolution and extrusion and
//             offsets with their own data; B-splines and Bezier surfaces as NURBS; trimmed
//             surfaces through their basis; any other surface as a NURBS net.
// Arrays handed out stay the exporter's until the matching Delete call (only arrays it made are
// taken back); GetNumberOfLiveArrays counts those not yet deleted. Open CASCADE's exceptions end
// as kFailure with the outputs untouched; an identifier the registry does not name is kNotFound,
// and a query for another kind of geometry kInvalidValue.
#pragma once

#include <map>
#include <memory>

#include "dravo/zilk_geometry_exporter.h"
#include "zilkpeer/zilkpeer_export.h"

class PeerSourceGeometry;

class ZILKPEER_API ZILKPeerGeometryExporter : public ZILKGeometryExporter {
 public:
  // With a registry of its own.
  ZILKPeerGeometryExporter();
  // Over a registry that outlives the exporter.
  explicit ZILKPeerGeometryExporter(PeerSourceGeometry& geometry);
  ZILKPeerGeometryExporter(const ZILKPeerGeometryExporter&) = delete;
  ZILKPeerGeometryExporter& operator=(const ZILKPeerGeometryExporter&) = delete;
  ~ZILKPeerGeometryExporter() override;

  // The registry answered from (an inner type of the library: reached from its sources only).
  PeerSourceGeometry& GetGeometry() { return *geometry_; }

  [[nodiscard]] ZILPResult GetCartesianPointData(const ZILKIdentifier& point, double& x, double& y,
                                                 double& z) override;
  [[nodiscard]] ZILPResult GetCurveType(const ZILKIdentifier& curve, int& kind) override;
  [[nodiscard]] ZILPResult GetCurveDomain(const ZILKIdentifier& curve, double& low,
                                          double& high) override;
  [[nodiscard]] ZILPResult GetCurveParameterization(const ZILKIdentifier& curve, double& scale,
                                                    double& shift, bool& forward) override;
  [[nodiscard]] ZILPResult GetLinearCurveData(const ZILKIdentifier& curve, double* point,
                                              double* direction) override;
  [[nodiscard]] ZILPResult GetEllipticalCurveData(const ZILKIdentifier& curve, double& radius1,
                                                  double& radius2, double* centre,
                                                  double* reference, double* normal) override;
  [[nodiscard]] ZILPResult GetNurbsCurveData(const ZILKIdentifier& curve, int& degree,
                                             int& numberOfPoints, double*& points,
                                             int& numberOfKnots, double*& knots,
                                             int*& multiplicities, double*& weights,
                                             int& closure) override;
  [[nodiscard]] ZILPResult DeleteNurbsCurveData(double*& points, double*& knots,
                                                int*& multiplicities, double*& weights) override;
  [[nodiscard]] ZILPResult GetPCurveType(const ZILKIdentifier& pcurve, int& kind) override;
  [[nodiscard]] ZILPResult GetPCurveParameterization(const ZILKIdentifier& pcurve, double& scale,
                                                     double& shift, bool& forward) override;
  [[nodiscard]] ZILPResult GetNurbsPCurveData(const ZILKIdentifier& pcurve, int& degree,
                                              int& numberOfPoints, double*& points,
                                              int& numberOfKnots, double*& knots,
                                              int*& multiplicities, double*& weights,
                                              int& closure) override;
  [[nodiscard]] ZILPResult DeleteNurbsPCurveData(double*& points, double*& knots,
                                                 int*& multiplicities, double*& weights) override;

  [[nodiscard]] ZILPResult GetSurfaceType(const ZILKIdentifier& surface, int& kind) override;
  [[nodiscard]] ZILPResult GetSurfaceParameterization(const ZILKIdentifier& surface,
                                                      double* coefficients, bool& forward) override;
  [[nodiscard]] ZILPResult GetSurfaceSpan(const ZILKIdentifier& surface, double* u,
                                          double* v) override;
  [[nodiscard]] ZILPResult GetPlanarSurfaceData(const ZILKIdentifier& surface, double* origin,
                                                double* direction, double* normal) override;
  [[nodiscard]] ZILPResult GetSphericalSurfaceData(const ZILKIdentifier& surface, double& radius,
                                                   double* centre, double* direction1,
                                                   double* direction2) override;
  [[nodiscard]] ZILPResult GetConicalSurfaceData(const ZILKIdentifier& surface, double& radius,
                                                 double& semiAngle, double& coneIndicator,
                                                 double* origin, double* reference,
                                                 double* axis) override;
  [[nodiscard]] ZILPResult GetToroidalSurfaceData(const ZILKIdentifier& surface,
                                                  double& majorRadius, double& minorRadius,
                                                  int& toroidalType, double* centre,
                                                  double* reference, double* normal) override;
  [[nodiscard]] ZILPResult GetRevolvedSurfaceData(const ZILKIdentifier& surface, double* axisPoint,
                                                  double* axisDirection,
                                                  ZILKIdentifier& profile) override;
  [[nodiscard]] ZILPResult GetExtrudedSurfaceData(const ZILKIdentifier& surface, double* direction,
                                                  ZILKIdentifier& profile) override;
  [[nodiscard]] ZILPResult GetOffsetSurfaceData(const ZILKIdentifier& surface, double& distance,
                                                ZILKIdentifier& base) override;
  [[nodiscard]] ZILPResult GetNurbsSurfaceData(const ZILKIdentifier& surface, int& uDegree,
                                               int& vDegree, int& numberOfRows, int& pointsPerRow,
                                               double*& points, double*& weights,
                                               int& numberOfUKnots, double*& uKnots,
                                               int*& uMultiplicities, int& numberOfVKnots,
                                               double*& vKnots, int*& vMultiplicities,
                                               int& uClosure, int& vClosure) override;
  [[nodiscard]] ZILPResult DeleteNurbsSurfaceData(double*& points, double*& weights,
                                                  double*& uKnots, int*& uMultiplicities,
                                                  double*& vKnots, int*& vMultiplicities) override;

  // Arrays handed out and not yet deleted.
  int GetNumberOfLiveArrays() const { return static_cast<int>(arrays_.size()); }

 private:
  template <class T>
  ZILK_HIDDEN T* NewArray(int n);
  // A B-spline's net, knots and weights in arrays of this exporter (`dimension` values a pole).
  template <class BSpline>
  ZILK_HIDDEN void HandOutNurbs(const BSpline& nurbs, int dimension, int& degree,
                                int& numberOfPoints, double*& points, int& numberOfKnots,
                                double*& knots, int*& multiplicities, double*& weights,
                                int& closure);
  [[nodiscard]] ZILPResult DeleteArrays(double*& a, double*& b, int*& c, double*& d);

  struct Forms;  // the forms worked out per identifier, each once

  std::unique_ptr<PeerSourceGeometry> owned_;
  std::unique_ptr<Forms> forms_;
  PeerSourceGeometry* geometry_;
  std::map<const void*, void (*)(const void*)> arrays_;  // with how to free each
};
