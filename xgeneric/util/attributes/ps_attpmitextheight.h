// Ps_AttPMITextHeight: the PMI text's height, kept beside the text on the same group in a
// definition of its own ("ZILATTRIB_PMI_TEXT_HEIGHT"), so that the stored text definition keeps
// its fields. Reached through Ps_AttPMIText::SetHeight and GetHeight.
#pragma once

#include "xgeneric/ps_attribdeclare.h"

ZILKGENERIC_PMI_COMPANION_DEFINITIONS(ZILKGENERIC_DECLARE_PMI_CLASS)
