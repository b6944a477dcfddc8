// ZILKGeometryExporter: the reader of the geometry identifiers that a B-rep exporter hands out
// (points, curves, 2D curves, surfaces). Importers rebuild geometry from these answers alone.
//
// Arrays handed out by the NURBS queries belong to the exporter until the matching Delete call.
// Each query returns kSuccess, or a failure with its outputs left as the caller preset them.
// The base answers nothing (kNotImplemented): an exporter overrides what its geometry offers.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilp_result.h"

class DRAVO_API ZILKGeometryExporter {
 public:
  // Type-name constants of geometry identifiers; each text is the constant's own name.
  static const char* const ZILKGeometryTypePoint;
  static const char* const ZILKGeometryTypeCurve;
  static const char* const ZILKGeometryTypePCurve;
  static const char* const ZILKGeometryTypeSurface;

  // Kinds answered by GetCurveType; any other value is read as a B-spline.
  enum ZILKCurveKind {
    ZILKCurveLine = 1,
    ZILKCurveCircle = 2,
    ZILKCurveEllipse = 3,
    ZILKCurveBSpline = 4
  };
  // Kinds answered by GetPCurveType.
  enum ZILKPCurveKind { ZILKPCurveBSpline = 1 };
  // Kinds answered by GetSurfaceType; any other value is read as a B-spline.
  enum ZILKSurfaceKind {
    ZILKSurfacePlane = 1,
    ZILKSurfaceCylinder = 2,
    ZILKSurfaceCone = 3,
    ZILKSurfaceSphere = 4,
    ZILKSurfaceTorus = 5,
    ZILKSurfaceBSpline = 6,
    ZILKSurfaceRevolved = 7,
    ZILKSurfaceExtruded = 8,
    ZILKSurfaceOffset = 9,
  };
  // Closure of a NURBS curve or of a surface direction; 3 is periodic.
  enum ZILKClosure { ZILKClosureOpen = 0, ZILKClosureClosed = 1, ZILKClosurePeriodic = 3 };
  // Kinds of torus; 3 is the lemon (apple cut away), made with a negative major radius.
  enum ZILKToroidalType { ZILKTorusDoughnut = 1, ZILKTorusApple = 2, ZILKTorusLemon = 3 };

  virtual ~ZILKGeometryExporter();

  // Points.
  [[nodiscard]] virtual ZILPResult GetCartesianPointData(const ZILKIdentifier& point, double& x,
                                                         double& y, double& z);

  // 3D curves. The parametrisation is t_exported = scale * t_native + shift; `forward` tells
  // whether the curve runs in the direction of the data handed out.
  [[nodiscard]] virtual ZILPResult GetCurveType(const ZILKIdentifier& curve, int& kind);
  [[nodiscard]] virtual ZILPResult GetCurveDomain(const ZILKIdentifier& curve, double& low,
                                                  double& high);
  [[nodiscard]] virtual ZILPResult GetCurveParameterization(const ZILKIdentifier& curve,
                                                            double& scale, double& shift,
                                                            bool& forward);
  [[nodiscard]] virtual ZILPResult GetLinearCurveData(const ZILKIdentifier& curve, double* point,
                                                      double* direction);
  // Circle (equal radii) or ellipse: centre, reference direction (towards parameter 0), normal.
  [[nodiscard]] virtual ZILPResult GetEllipticalCurveData(const ZILKIdentifier& curve,
                                                          double& radius1, double& radius2,
                                                          double* centre, double* reference,
                                                          double* normal);
  // Control points as x y z triples; `weights` null when the curve is not rational; knots as
  // distinct values with their multiplicities.
  [[nodiscard]] virtual ZILPResult GetNurbsCurveData(const ZILKIdentifier& curve, int& degree,
                                                     int& numberOfPoints, double*& points,
                                                     int& numberOfKnots, double*& knots,
                                                     int*& multiplicities, double*& weights,
                                                     int& closure);
  [[nodiscard]] virtual ZILPResult DeleteNurbsCurveData(double*& points, double*& knots,
                                                        int*& multiplicities, double*& weights);

  // 2D curves in the parameter space of their face's surface (u v pairs).
  [[nodiscard]] virtual ZILPResult GetPCurveType(const ZILKIdentifier& pcurve, int& kind);
  [[nodiscard]] virtual ZILPResult GetPCurveParameterization(const ZILKIdentifier& pcurve,
                                                             double& scale, double& shift,
                                                             bool& forward);
  [[nodiscard]] virtual ZILPResult GetNurbsPCurveData(const ZILKIdentifier& pcurve, int& degree,
                                                      int& numberOfPoints, double*& points,
                                                      int& numberOfKnots, double*& knots,
                                                      int*& multiplicities, double*& weights,
                                                      int& closure);
  [[nodiscard]] virtual ZILPResult DeleteNurbsPCurveData(double*& points, double*& knots,
                                                         int*& multiplicities, double*& weights);

  // Surfaces. The parametrisation is six coefficients, u map (u, v, shift) then v map
  // (u, v, shift), and whether the surface's normal is the one of the data handed out.
  [[nodiscard]] virtual ZILPResult GetSurfaceType(const ZILKIdentifier& surface, int& kind);
  [[nodiscard]] virtual ZILPResult GetSurfaceParameterization(const ZILKIdentifier& surface,
                                                              double* coefficients, bool& forward);
  [[nodiscard]] virtual ZILPResult GetSurfaceSpan(const ZILKIdentifier& surface, double* u,
                                                  double* v);
  [[nodiscard]] virtual ZILPResult GetPlanarSurfaceData(const ZILKIdentifier& surface,
                                                        double* origin, double* direction,
                                                        double* normal);
  [[nodiscard]] virtual ZILPResult GetSphericalSurfaceData(const ZILKIdentifier& surface,
                                                           double& radius, double* centre,
                                                           double* direction1, double* direction2);
  // Cylinder or cone: radius, semi-angle and a cone indicator (0 for a cylinder); origin,
  // reference direction and the direction of the axis.
  [[nodiscard]] virtual ZILPResult GetConicalSurfaceData(const ZILKIdentifier& surface,
                                                         double& radius, double& semiAngle,
                                                         double& coneIndicator, double* origin,
                                                         double* reference, double* axis);
  [[nodiscard]] virtual ZILPResult GetToroidalSurfaceData(const ZILKIdentifier& surface,
                                                          double& majorRadius, double& minorRadius,
                                                          int& toroidalType, double* centre,
                                                          double* reference, double* normal);
  [[nodiscard]] virtual ZILPResult GetRevolvedSurfaceData(const ZILKIdentifier& surface,
                                                          double* axisPoint, double* axisDirection,
                                                          ZILKIdentifier& profile);
  [[nodiscard]] virtual ZILPResult GetExtrudedSurfaceData(const ZILKIdentifier& surface,
                                                          double* direction,
                                                          ZILKIdentifier& profile);
  [[nodiscard]] virtual ZILPResult GetOffsetSurfaceData(const ZILKIdentifier& surface,
                                                        double& distance, ZILKIdentifier& base);
  // Control points row after row (rows along u), x y z triples; weights null when not rational.
  [[nodiscard]] virtual ZILPResult GetNurbsSurfaceData(
      const ZILKIdentifier& surface, int& uDegree, int& vDegree, int& numberOfRows,
      int& pointsPerRow, double*& points, double*& weights, int& numberOfUKnots, double*& uKnots,
      int*& uMultiplicities, int& numberOfVKnots, double*& vKnots, int*& vMultiplicities,
      int& uClosure, int& vClosure);
  [[nodiscard]] virtual ZILPResult DeleteNurbsSurfaceData(double*& points, double*& weights,
                                                          double*& uKnots, int*& uMultiplicities,
                                                          double*& vKnots, int*& vMultiplicities);
};
