// The forms in which the peer's geometry exporter hands out Open CASCADE geometry: per kind the
// data form and the map from the geometry's own parameters to the form's, the inverse of what the
// peer's importer builds from the same data (zilkpeer/zilk_peer_parametrisation.h).
//
// Each function catches Open CASCADE's exceptions and answers kFailure; a form it cannot make
// exactly and cannot approximate within the tolerance is kFailure too.
#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "zilkbase/zilp_result.h"

struct PeerCurveForm {
  int kind = 0;          // ZILKGeometryExporter::ZILKCurveKind
  gp_Pnt point;          // a line's point
  gp_Dir direction;      // a line's direction
  gp_Ax2 frame;          // a circle's or an ellipse's: centre, normal, reference direction
  double radius1 = 0.0;  // along the reference direction
  double radius2 = 0.0;
  Handle(Geom_BSplineCurve) nurbs;
  // Set when the NURBS is an approximation, with the largest deviation found.
  bool approximated = false;
  double deviation = 0.0;
};

// A 3D curve in the form answered for its range [first, last] (a NURBS made for a curve with no
// exact form covers that range, approximated within `tolerance`). Forms keep the parameter: the
// map from the curve's parameter to the form's is the identity.
[[nodiscard]] ZILPResult PeerCurveFormOf(const Handle(Geom_Curve) & curve, double first,
                                         double last, double tolerance, PeerCurveForm& form);

// A 2D curve as a NURBS over exactly [first, last] in the same parameter, exact where a B-spline
// form keeps the parameter, else approximated within `tolerance` (in the 2D curve's own
// coordinates). `approximated` tells which.
[[nodiscard]] ZILPResult PeerPCurveFormOf(const Handle(Geom2d_Curve) & pcurve, double first,
                                          double last, double tolerance,
                                          Handle(Geom2d_BSplineCurve) & nurbs, bool& approximated);
// The bound on 2D deviations that keeps the 3D deviation on `surface` within `tolerance`.
double PeerParameterTolerance(const Handle(Geom_Surface) & surface, double tolerance);

struct PeerSurfaceForm {
  int kind = 0;  // ZILKGeometryExporter::ZILKSurfaceKind
  // From the surface's (u, v) to the form's (a, b): the exporter's six coefficients, and whether
  // the surface's normal is the form's S_a x S_b.
  double map[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  bool forward = true;
  // Elementary kinds: the origin or centre, the reference direction and the third direction as
  // each kind answers it (a plane's normal, a cylinder's or cone's base normal V, a sphere's pole,
  // a torus's axis).
  gp_Pnt origin;
  gp_Dir reference;
  gp_Dir normal;
  double radius = 0.0;  // a cylinder's or cone's, a sphere's, a torus's minor
  double majorRadius = 0.0;
  double semiAngle = 0.0;
  int toroidalType = 0;
  // Swept kinds: the axis of revolution or the extrusion's direction, and the profile.
  gp_Ax1 axis;
  Handle(Geom_Curve) profile;
  // Offsets: the distance along the base's own normal, and the base.
  double distance = 0.0;
  Handle(Geom_Surface) base;
  // B-spline kinds (B-splines, Bezier surfaces, any other surface approximated).
  Handle(Geom_BSplineSurface) nurbs;
  bool approximated = false;
  double deviation = 0.0;
};

// A surface's form; surfaces with no form of their own are approximated within `tolerance` over
// their bounds, which must be finite.
[[nodiscard]] ZILPResult PeerSurfaceFormOf(const Handle(Geom_Surface) & surface, double tolerance,
                                           PeerSurfaceForm& form);
