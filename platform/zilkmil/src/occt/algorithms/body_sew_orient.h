// Orientation of a solid made from a closed sewn shell.
#pragma once

#include <TopoDS_Solid.hxx>

namespace zilkmil {
namespace occt {

// Puts a closed solid's material inside its shell, the engine's rule (the point at infinity is
// outside; BRepLib::OrientClosedSolid). Decided by one clean ray from a point of a face along its
// normal, which crosses the shell an even number of times when the normal points out of the
// material; the ray only meets faces whose boxes it crosses. Where no clean ray is found among
// the first faces tried (it grazes an edge or touches a face), the engine's classifier decides.
// May throw engine exceptions.
void OrientSewnSolid(TopoDS_Solid& solid);

}  // namespace occt
}  // namespace zilkmil
