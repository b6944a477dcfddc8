// The PMI attribute singletons, defined from the table; the members with an algorithm of their
// own are in ps_attnote.cpp, ps_attdimextremities.cpp, ps_attpmitext.cpp and ps_attroughness.cpp.
#include "xgeneric/ps_attpmi.h"

#include "util/attributes/ps_attpmitextheight.h"
#include "util/attributes/ps_attribdefine.h"

ZILKGENERIC_PMI_DEFINITIONS(PS_ATTRIB_DEFINE_PMI_CLASS)
ZILKGENERIC_PMI_COMPANION_DEFINITIONS(PS_ATTRIB_DEFINE_PMI_CLASS)
