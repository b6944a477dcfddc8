// The manufacturing attribute singletons: hole, counterbore, countersink, counterdrill and
// thread values, patterns, the manufacturing type, the list of manufacturing entities, the hole
// top-face counter and the mark of the point body that carries a document's groups. One class
// per definition of the table (ps_attribtable.h), each with Instance, Set and Get, and Clear
// except Ps_AttHoleThreaded and Ps_AttMIPointBody, which live for the whole process.
//
// Values are stored as given. The scalar, flag and text classes make a new attribute per write:
// a second Set on an owner that has one answers false and the first value stays. The counter
// (Ps_AttHoleTopFace) and the list (Ps_AttManfEntity) overwrite the owner's attribute. A flag's
// Get sets the flag to true only, so callers preset it.
#pragma once

#include "xgeneric/ps_attribdeclare.h"

ZILKGENERIC_MFG_DEFINITIONS(ZILKGENERIC_DECLARE_MFG_CLASS)
