// What the peer's importers tell the user on the event bus: a body left out (an error: the
// translation fails rather than write a file without it) and edges whose tolerance had to grow
// past the source's (a warning: the file is written).
#pragma once

#include <string>

class TopoDS_Shape;

// `body` names the body as the user knows it ("body 2 of 3", "the body 'Wheel' (2 of 3)"); `why`
// says in words what went wrong.
void PeerBodyLeftOut(const std::string& body, const char* why);
// Nothing when `grown` is 0, or when no edge of the shape went past ten times the engine's
// precision (the floor every edge gets). `metres` is the length of the shape's unit in metres:
// the largest edge tolerance is given in millimetres.
void PeerWarnGrownTolerances(const std::string& body, const TopoDS_Shape& shape, int grown,
                             double metres);
