// The PMI attribute singletons: datum, datum reference, datum reference frame and datum target;
// the annotation's display placement and leader points; the parameter note and the flag note;
// the dimension line's end points; the dimension, the geometric tolerance, the annotation text
// and the roughness symbol. One class per definition of the table (ps_attribtable.h), each with
// Instance and Clear and the accessors its list names.
//
// Every Set writes into the owner's one attribute of the definition, making it when there is
// none (the notes, whose definitions allow several, make one per Set); a field that was never
// written fails to read. A Set that fails leaves the attribute it made nowhere. Short texts fit
// in 1024 UTF-16 units; the dimension's texts have no limit. Entity tags stored in the integer
// fields are kept as they are, also through native files.
#pragma once

#include "xgeneric/ps_attribdeclare.h"

ZILKGENERIC_PMI_DEFINITIONS(ZILKGENERIC_DECLARE_PMI_CLASS)
