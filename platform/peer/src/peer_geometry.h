// Curves, 2D curves and surfaces of the engine made from a geometry exporter's answers, with the
// maps from the exporter's parameters to those of the objects made.
#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include "dravo/zilk_geometry_exporter.h"
#include "dravo/zilk_identifier.h"

// A curve and the map from the source's own curve parameter t to the engine curve's parameter:
// factor * t + offset.
struct PeerCurve {
  Handle(Geom_Curve) curve;
  double factor = 1.0;
  double offset = 0.0;
};

// A surface and the map from the source's own surface parameters (u, v) to the engine surface's
// (U, V): U = map[0] u + map[1] v + map[2], V = map[3] u + map[4] v + map[5]. `sameNormal` says
// whether the engine surface's normal is the source surface's.
struct PeerSurface {
  Handle(Geom_Surface) surface;
  double map[6] = {1, 0, 0, 0, 1, 0};
  bool sameNormal = true;
};

// False (and nothing made) when the exporter does not answer or the data make no valid object.
// Lengths are multiplied by `scale` (the source unit against the target's); the maps follow.
bool PeerMakeCurve(ZILKGeometryExporter& reader, const ZILKIdentifier& curve, double scale,
                   PeerCurve& made);
bool PeerMakeSurface(ZILKGeometryExporter& reader, const ZILKIdentifier& surface, double scale,
                     PeerSurface& made);
// The 2D curve carried into the engine surface's parameters (by its control points: the map is
// affine); null when the exporter does not answer.
Handle(Geom2d_BSplineCurve) PeerMakePCurve(ZILKGeometryExporter& reader,
                                           const ZILKIdentifier& pcurve, const PeerSurface& on);
