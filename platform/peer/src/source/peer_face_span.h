// The span of a face's parameters: what its boundary covers in the surface's parameter plane.
#pragma once

#include <TopoDS_Face.hxx>

// The engine's UV bounds of the face (u[0..1], v[0..1]), widened to the boundary's own extent where
// a pcurve runs past a side of the surface's parameter box: the engine clips its bounds to the box,
// while the source lays such a boundary on the surface continued past it. May throw
// Standard_Failure (from the engine's bounds; a pcurve that cannot be bounded exactly is passed
// over).
void PeerFaceSpan(const TopoDS_Face& face, double* u, double* v);
