// The import context and its unit morph.
#include "gk/gk_importcontext.h"

namespace {
// Sets up the unit morph from source to target document. The reader has to be installed before a
// context is built, since it is called in the constructor; without it or either document, morph_
// keeps its default.
Gk_ImportContext::DocumentUnitReader s_unitReader = nullptr;
}  // namespace

void Gk_ImportContext::setDocumentUnitReader(DocumentUnitReader reader) {
  s_unitReader = reader;
}

Gk_ImportContext::Gk_ImportContext(ZILKDocument* target, ZILKDocument* source)
    : target_(target), source_(source) {
  if (s_unitReader == nullptr || target == nullptr || source == nullptr) return;
  morph_ = ZILKMorph3D(s_unitReader(source).mapTo(s_unitReader(target)));
}

Gk_ImportContext::Gk_ImportContext(ZILKDocument* target, ZILKDocument* source,
                                   const Gk_Unit& sourceUnit, const Gk_Unit& targetUnit)
    : target_(target), source_(source), morph_(sourceUnit.mapTo(targetUnit)) {}
