// Pcurves the engine projected for a face's edges, brought into one piece of a periodic surface's
// parameter plane with the rest of their wire.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <vector>

namespace zilkmil {
namespace occt {

// Lays the wire's pcurves on `face` out in one piece of the surface's parameter plane:
// `projected` flags (one per edge, in the wire's order) the pcurves the engine has just projected,
// each of which lands in the surface's first period, not necessarily the one the edges around it
// run in. Going round the wire from a seam (else from a pcurve not projected), each pcurve is
// moved by whole periods to start where the one before it ends; seams and poles stay. An edge the
// wire runs along twice that holds a single pcurve (a seam that lost one side) gets its second
// side a period away, on the side that closes the wire. Nothing happens on a surface periodic in
// neither direction. May throw engine exceptions.
void MeetProjectedPCurves(const TopoDS_Face& face, const TopoDS_Wire& wire,
                          const std::vector<bool>& projected);

// Puts the two pcurves of a seam `edge` on `face` (the face taken forward, as it is built) on the
// sides its wire runs them: the face lies on the left of each use of the edge, so the use along
// the edge takes the side from which the other lies to its left. The engine's projection of a
// seam makes the pair a period apart but gives each use a side without looking at the wire; the
// wrong choice turns the face inside out round the seam. On a periodic surface the pair is moved
// by whole periods into the surface's first period; on one closed without being periodic, onto
// the two ends of its parameter range (the projection may put the second side past the upper
// end). Nothing happens to an edge without two pcurves on the face. May throw engine exceptions.
void PutSeamSidesByMaterial(const TopoDS_Face& face, const TopoDS_Edge& edge);

}  // namespace occt
}  // namespace zilkmil
