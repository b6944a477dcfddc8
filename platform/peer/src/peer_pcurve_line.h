// A 2D B-spline that is exactly a straight line, given the engine's own form of it.
#pragma once

#include <Geom2d_Curve.hxx>

// The 2D curve as a line when it is a non-rational (or evenly weighted) B-spline that runs along
// a straight line at unit speed within 1e-9 of its size, parameter for parameter, as the engine's
// lines do (a line's parameter is its length); else the curve itself. A straight B-spline run at
// another speed keeps its form: a line would change the parameters its edge relies on. The line
// is left unbounded, as the engine's own shapes hold their 2D lines (the edge's range bounds it):
// the STEP writer writes such a line as a line, but a trimmed one as a B-spline again. Lines are
// what the engine's files hold for iso lines and straight boundaries in a surface's parameters,
// read and written more cheaply.
Handle(Geom2d_Curve) PeerExactLine(const Handle(Geom2d_Curve) & pcurve);
