// The manufacturing attribute singletons, defined from the table; the counter and the list are
// in ps_attholetopface.cpp and ps_attmanfentity.cpp.
#include "xgeneric/ps_attmfg.h"

#include "util/attributes/ps_attribdefine.h"

ZILKGENERIC_MFG_DEFINITIONS(PS_ATTRIB_DEFINE_MFG_CLASS)
