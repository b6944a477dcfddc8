// ZILKGkSurfaceData: what the geometry exporter answers for one geometry-kernel surface, read
// from the surface's definition (the kind, the definition data in the exporter's forms and the
// map from the definition's parameters to the parameters of that data).
#pragma once

#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_bilinmap.h"
#include "gk/gk_surface3.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkpoint3d.h"

struct ZILKGkSurfaceData {
  // A ZILKGeometryExporter::ZILKSurfaceKind; B-spline for every definition without a data form
  // of its own (blends, ellipsoids that are not spheres, cones over ellipses).
  int kind = ZILKGeometryExporter::ZILKSurfaceBSpline;
  // Definition parameters to the parameters of the data handed out.
  Gk_BiLinMap toData;
  // The surface's map (definition parameters to surface parameters) and sense, and the forward
  // flag its base handed over with the definition.
  Gk_BiLinMap surfaceMap;
  bool sense = true;
  bool definitionForward = true;

  ZILKPoint3D origin;     // plane origin, cone/sphere/torus centre, spun axis point
  ZILKPoint3D reference;  // plane first direction, cone/sphere/torus reference direction
  ZILKPoint3D direction;  // plane/torus normal, cone V, sphere pole, spun axis, sweep direction
  double radius = 0.0;    // cone/sphere radius, torus major radius, offset distance
  double radius2 = 0.0;   // cone semi-angle, torus minor radius
  int toroidalType = 0;
  ZILKCurve3DHandle profile;  // swept and spun
  Gk_Surface3Handle base;     // offset
};

// Reads the surface's definition through its traverse.
ZILKGkSurfaceData ReadGkSurfaceData(const Gk_Surface3& surface);
