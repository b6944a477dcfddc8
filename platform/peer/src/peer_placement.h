// Placements of an assembly's components: the twelve values an assembly exporter hands out (the
// linear part column by column, then the translation) with a uniform scale on top, and the
// transformed copies that carry a placement a location cannot hold.
#pragma once

#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>
#include <vector>

struct PeerPlacement {
  gp_GTrsf map;        // the whole placement: x -> scale * (A x + t)
  bool rigid = false;  // a rotation and a translation, which a location holds
  gp_Trsf motion;      // the rigid motion, when rigid
};

// The placement of the values, with its translation multiplied by `lengths` (source lengths into
// the document's). False for values that are not finite or a linear part that is singular.
bool PeerPlacementOf(const double values[12], double scale, double lengths,
                     PeerPlacement& placement);

// The location of a rigid motion: the empty location when the motion leaves every point where it
// stands (within rounding), which the writers take for "not moved"; a location built from any
// transform, even the identity, is never empty.
TopLoc_Location PeerLocationOf(const gp_Trsf& motion);

// A copy of the shape moved by the map: exact for a similarity (rotation, mirror and uniform
// scale), through B-spline approximations for any other map. `faces` are faces of the shape on
// entry and their images on return. False when the engine could not make the copy.
bool PeerTransformedCopy(const TopoDS_Shape& shape, const gp_GTrsf& map, TopoDS_Shape& copy,
                         std::vector<TopoDS_Shape>& faces);
