// Pcurves of the poles of a face's wire that the record gives none: the parameter line where the
// surface closes on the pole's vertex, or that bridges a gap the surface squeezes onto it.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

namespace zilkmil {
namespace occt {

// Gives each pole of `wire` on `face` (a degenerated edge without a pcurve there) the straight
// pcurve from where the edge before it ends on the face to where the edge after it starts: the
// iso line of the surface's singular parameter between them. Run once the wire's other pcurves
// are laid out in one piece. Ends that do not share one parameter go onto a boundary line of
// the surface that collapses onto the vertex, where each stays within the vertex's tolerance in
// space (near a pole, projection places points poorly across the singular line). Failing both,
// the pole bridges the gap between the ends with the straight line from one to the other, where
// the surface keeps all of that line within the vertex's tolerance (a reader's healing fills a
// gap of the parameter plane that is none in space so). A pole whose neighbours have no pcurve,
// or whose ends no such line joins, keeps none, and the checks then find it. May throw engine
// exceptions.
void AddPolePCurves(const TopoDS_Face& face, const TopoDS_Wire& wire);

}  // namespace occt
}  // namespace zilkmil
