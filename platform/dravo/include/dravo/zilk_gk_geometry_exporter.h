// ZILKGkGeometryExporter: the geometry exporter over the geometry-kernel library's objects, for
// connectors whose B-rep exporter hands out toolkit curves, 2D curves, surfaces and points.
//
// Finding geometry. A curve, 2D curve or surface identifier carries the object's persistent
// identifier (GetPersistentIdentifier) as its entity value; a point identifier carries the
// point's address. Curves, 2D curves and surfaces are looked up first among the objects
// registered here (AddCurve, AddPCurve, AddSurface; each kept until Remove or the exporter goes),
// then among all live objects of the geometry kernel (gk/gk_geometryregistry.h): an exporter that
// keeps the geometry it hands out in a cache, and drops it when told it is no longer needed, needs
// no registration, and an identifier resolves exactly as long as its object lives somewhere.
// Points are only read when registered (AddPoint): an address alone cannot be checked. Anything
// else (a zero or oversized value, an object gone) is not known: kNotFound, outputs untouched.
//
// Curves. Line and ellipse data are the curve's own definition, read in the definition's
// parameter, so GetCurveParameterization answers the map from the curve's parameter to it; other
// curves and all 2D curves are answered as B-splines in the curve's own parameter (identity map).
//
// Surfaces are answered with their own definition data. GetSurfaceParameterization answers the
// map from the surface's parameters (u, v) to the parameters (a, b) of the data form below, and
// `forward` tells whether the surface's normal (Gk_Surface3::normal: its base's d/du x d/dv,
// turned around when its sense is false) is the data form's S_a x S_b:
//   plane     S = origin + a X + b (N x X)                           (X unit, N unit normal)
//   cylinder, cone  S = origin + (r + b tan(semi-angle)) (cos a X + sin a (X x V)) - b V
//             (cone indicator 0 for a cylinder, 1 for a cone; V is the unit normal of the base
//             circle, so the axis along which b runs is -V)
//   sphere    S = centre + r cos b (cos a X + sin a (Z x X)) + r sin b Z  (X, Z the two directions)
//   torus     S = centre + (R + r cos b)(cos a X + sin a (N x X)) + r sin b N; for a lemon
//             (type 3) R and X are both turned around first
//   spun      S = the profile at a, turned by the angle b right-handed about the axis
//   swept     S = the profile at a + b D                          (D as answered, not unit)
//   offset    S = base(a, b) + d N_base(a, b)                     (the base in its own parameters)
// The profile and base identifiers answered name curves and surfaces this exporter then keeps.
// Every other definition (blends, ellipsoids that are not spheres, cones over ellipses, B-spline
// surfaces) is a B-spline: GetNurbsSurfaceData answers its net in the surface's own parameters
// (identity map) over its span, which must be finite; it answers kInvalidValue for the other
// kinds, as the kind-specific queries do for a surface of another kind.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "dravo/dravo_export.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_surface3.h"
#include "gk/zilkcurve2d.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkpoint3d.h"

class ZILKDocument;
struct ZILKGkSurfaceData;

class DRAVO_API ZILKGkGeometryExporter : public ZILKGeometryExporter {
 public:
  explicit ZILKGkGeometryExporter(ZILKDocument* document) : document_(document) {}
  ZILKGkGeometryExporter(const ZILKGkGeometryExporter&) = delete;
  ZILKGkGeometryExporter& operator=(const ZILKGkGeometryExporter&) = delete;
  ~ZILKGkGeometryExporter() override;

  ZILKDocument* GetDocument() const { return document_; }

  // Registration; an empty handle or a null point is refused (kNullArgument). Registering an
  // object again is harmless.
  [[nodiscard]] ZILPResult AddCurve(const ZILKCurve3DHandle& curve);
  [[nodiscard]] ZILPResult AddPCurve(const ZILKCurve2DHandle& pcurve);
  [[nodiscard]] ZILPResult AddPoint(const ZILKPoint3D* point);
  [[nodiscard]] ZILPResult AddSurface(const Gk_Surface3Handle& surface);
  // Forgets the object an identifier names (kNotFound when it is not registered).
  [[nodiscard]] ZILPResult Remove(const ZILKIdentifier& geometry);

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

  // Arrays handed out and not yet deleted (tests prove that nothing is left behind).
  int GetNumberOfLiveArrays() const { return static_cast<int>(arrays_.size()); }

 private:
  ZILKCurve3DHandle FindCurve(const ZILKIdentifier& id) const;
  ZILKCurve2DHandle FindPCurve(const ZILKIdentifier& id) const;
  Gk_Surface3Handle FindSurface(const ZILKIdentifier& id) const;
  // The surface's data when it is of one of the two kinds (kInvalidValue for another kind).
  [[nodiscard]] ZILPResult ReadData(const ZILKIdentifier& surface, int kind1, int kind2,
                                    ZILKGkSurfaceData& data) const;
  template <class T>
  T* NewArray(int n);
  [[nodiscard]] ZILPResult DeleteArrays(double*& points, double*& knots, int*& multiplicities,
                                        double*& weights);

  ZILKDocument* document_;
  std::map<uint32_t, ZILKCurve3DHandle> curves_;
  std::map<uint32_t, ZILKCurve2DHandle> pcurves_;
  std::set<const ZILKPoint3D*> points_;
  std::map<uint32_t, Gk_Surface3Handle> surfaces_;
  std::map<const void*, void (*)(const void*)> arrays_;  // with how to free each
};
