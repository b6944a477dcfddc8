// ZILKGkGeometryExporter: the geometry exporter over the geometry-kernel library's objects, for
// connectors whose B-rep exporter hands out toolkit curves, 2D curves and points.
//
// A geometry identifier names its object by the object's persistent identifier (curves, 2D
// curves) or address (points), which this exporter resolves among the objects registered with
// it (AddCurve, AddPCurve, AddPoint); it keeps a reference to each until it is removed or the
// exporter goes. Anything else is not known (kNotFound). Line and ellipse data are the curve's
// own definition, read in the definition's parameter, so GetCurveParameterization answers the map
// from the curve's parameter to it; other curves and all 2D curves are answered as B-splines in
// the curve's own parameter (identity map). Surfaces are answered as B-spline nets in their own
// parameters (identity map) over their span, which must be finite: the analytic data forms
// (plane, cone, sphere, torus, swept, spun, offset) are not offered yet (kNotImplemented).
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_surface3.h"
#include "gk/zilkcurve2d.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkpoint3d.h"

class ZILKDocument;

class ZILKGkGeometryExporter : public ZILKGeometryExporter {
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
  const ZILKCurve3D* FindCurve(const ZILKIdentifier& id) const;
  const ZILKCurve2D* FindPCurve(const ZILKIdentifier& id) const;
  const Gk_Surface3* FindSurface(const ZILKIdentifier& id) const;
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
