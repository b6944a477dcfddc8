// The import context and its unit morph.
#include "gk/gk_importcontext.h"

Gk_ImportContext::Gk_ImportContext(ZILKDocument* target, ZILKDocument* source)
    : target_(target), source_(source) {}

Gk_ImportContext::Gk_ImportContext(ZILKDocument* target, ZILKDocument* source,
                                   const Gk_Unit& sourceUnit, const Gk_Unit& targetUnit)
    : target_(target), source_(source), morph_(sourceUnit.mapTo(targetUnit)) {}
