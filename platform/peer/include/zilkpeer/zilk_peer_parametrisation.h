// ZILKPeerParametrisation: the parameter conventions between the geometry a B-rep exporter hands
// out (dravo/zilk_geometry_exporter.h, data forms in dravo/zilk_gk_geometry_exporter.h) and the
// Open CASCADE objects the peer makes from that data, both ways.
//
// Three parameter spaces meet here:
//   native  the source's own parameters: curve domains, edge ranges, surface spans, and the
//           control points of 2D curves (which live in their surface's own (u, v));
//   data    the parameters of the data form: for a curve s = scale * t + shift
//           (GetCurveParameterization), for a surface (a, b) the six-coefficient map of (u, v)
//           (GetSurfaceParameterization);
//   peer    the parameters of the Open CASCADE object made from the data.
// The per-kind maps below go from data to peer; composed with the exporter's maps they go from
// native to peer, and their inverses bring the peer's parameters back (importing into a source).
//
// Every map is affine, so a 2D curve moves exactly by its control points, a B-spline's parameter
// by its knots, and an interval or a box by its ends or corners.
//
// The peer objects, per kind (X the reference direction of the data, N its normal):
//   line      Geom_Line through the point along the unit direction      U = s |d|
//   circle, ellipse  Geom_Circle / Geom_Ellipse on (centre, N, X)       U = s
//             (an ellipse whose second radius is the larger is made on (centre, N, N x X) with
//             the radii swapped, U = s - pi/2)
//   B-spline  Geom_BSplineCurve / Geom_BSplineSurface of the same net    the same parameters
//   plane     Geom_Plane on (origin, N, X)                               U = a, V = b
//   cylinder, cone  Geom_CylindricalSurface / Geom_ConicalSurface on (origin, -V, X)
//                                                                        U = a, V = b / cos(angle)
//   sphere    Geom_SphericalSurface on (centre, Z, X)                    U = a, V = b
//   torus     Geom_ToroidalSurface on (centre, N, X)                     U = a, V = b
//             (a lemon, type 3, on the same frame with V = pi - b, which turns the normal)
//   revolved  Geom_SurfaceOfRevolution of the profile about the axis    U = b, V = profile(a)
//             (the swap turns the normal)
//   extruded  Geom_SurfaceOfLinearExtrusion of the profile along D      U = profile(a), V = b |D|
//   offset    Geom_OffsetSurface of the base                            (U, V) = base(a, b),
//             at the distance turned when the peer base's normal is not the base's own
// where profile() and base() are the profile's and the base's own native-to-peer maps (the data
// forms read the profile and the base in their own native parameters).
//
// The normal side: the peer object's normal, D1U x D1V, is the data form's S_a x S_b divided by
// the determinant of the data-to-peer map; it is the source surface's normal when the exporter's
// `forward` and the sign of that determinant agree (PeerNormalAgrees).
#pragma once

#include "zilkpeer/zilkpeer_export.h"

struct ZILKPEER_API ZILKPeerMap1 {
  // t' = scale * t + shift.
  double scale = 1.0;
  double shift = 0.0;

  double Apply(double t) const { return scale * t + shift; }
  // This map, then `next`.
  ZILKPeerMap1 Then(const ZILKPeerMap1& next) const;
  // False, with `inverse` untouched, when the map cannot be turned back (a zero or non-finite
  // scale, a non-finite shift).
  [[nodiscard]] bool Inverse(ZILKPeerMap1& inverse) const;
  bool Reverses() const { return scale < 0.0; }
};

struct ZILKPEER_API ZILKPeerMap2 {
  // u' = c[0] u + c[1] v + c[2], v' = c[3] u + c[4] v + c[5]: the exporter's coefficient layout.
  double c[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};

  void Apply(double u, double v, double& uOut, double& vOut) const;
  // This map, then `next`.
  ZILKPeerMap2 Then(const ZILKPeerMap2& next) const;
  // False, with `inverse` untouched, when the map is singular or not finite.
  [[nodiscard]] bool Inverse(ZILKPeerMap2& inverse) const;
  double Determinant() const { return c[0] * c[4] - c[1] * c[3]; }
  bool TurnsNormal() const { return Determinant() < 0.0; }
  // Whether u' depends on one of (u, v) alone and v' on the other: boxes map onto boxes.
  bool KeepsBoxes() const;
};

struct ZILKPEER_API ZILKPeerInterval {
  double low = 0.0;
  double high = 0.0;
};

class ZILKPEER_API ZILKPeerParametrisation {
 public:
  // Data to peer, per kind of curve. A line's direction is taken as answered (not unit); an
  // ellipse's radii as answered (radius1 along the reference direction).
  static ZILKPeerMap1 Line(const double* direction);
  static ZILKPeerMap1 Ellipse(double radius1, double radius2);
  static ZILKPeerMap1 Identity1() { return ZILKPeerMap1(); }

  // Data to peer, per kind of surface (plane, sphere, B-spline: Identity2). A cylinder is a cone
  // of semi-angle 0; `profile` and `base` are native-to-peer maps of the profile curve and the
  // base surface; an extrusion's direction is taken as answered (not unit).
  static ZILKPeerMap2 Identity2() { return ZILKPeerMap2(); }
  static ZILKPeerMap2 Cone(double semiAngle);
  static ZILKPeerMap2 Torus(int toroidalType);
  static ZILKPeerMap2 Revolved(const ZILKPeerMap1& profile);
  static ZILKPeerMap2 Extruded(const double* direction, const ZILKPeerMap1& profile);
  static ZILKPeerMap2 Offset(const ZILKPeerMap2& base) { return base; }
  // The peer offset's distance: the data's distance, turned when the peer base's normal is not
  // the base's own (baseForward and baseDataToPeer as for PeerNormalAgrees on the base).
  static double OffsetDistance(double distance, bool baseForward,
                               const ZILKPeerMap2& baseDataToPeer);

  // The exporter's answers as native-to-data maps, and composed with a data-to-peer map.
  static ZILKPeerMap1 CurveNativeToData(double scale, double shift) { return {scale, shift}; }
  static ZILKPeerMap2 SurfaceNativeToData(const double* coefficients);
  static ZILKPeerMap1 CurveNativeToPeer(double scale, double shift, const ZILKPeerMap1& dataToPeer);
  static ZILKPeerMap2 SurfaceNativeToPeer(const double* coefficients,
                                          const ZILKPeerMap2& dataToPeer);

  // Whether the peer surface's normal is the source surface's: `forward` as the exporter answers
  // it (the source's normal is the data form's S_a x S_b), and the kind's data-to-peer map.
  static bool PeerNormalAgrees(bool forward, const ZILKPeerMap2& dataToPeer) {
    return forward != dataToPeer.TurnsNormal();
  }

  // Moving geometry by a map.
  // An interval's ends, in increasing order.
  static ZILKPeerInterval MoveInterval(const ZILKPeerMap1& map, double low, double high);
  // A box (u[0..1] by v[0..1]) to the smallest box holding its image (exactly its image when
  // the map KeepsBoxes).
  static void MoveBox(const ZILKPeerMap2& map, const double* u, const double* v, double* uOut,
                      double* vOut);
  // 2D control points (u v pairs) in place; weights do not change.
  static void MovePoints(const ZILKPeerMap2& map, double* points, int numberOfPoints);
  // A B-spline's parameter, in place: distinct knots mapped; when the map reverses, knots,
  // multiplicities, control points (`dimension` values each) and weights (may be null) are
  // put in reverse order so that the knots still increase. False, nothing changed, for a zero
  // or non-finite scale or negative counts.
  [[nodiscard]] static bool MoveBSplineParameter(const ZILKPeerMap1& map, int numberOfKnots,
                                                 double* knots, int* multiplicities,
                                                 int numberOfPoints, int dimension, double* points,
                                                 double* weights);
};
