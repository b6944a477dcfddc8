// Gk_ImportContext: what one import shares with every creator and importer: the target and the
// source document, and the unit morph that takes source lengths to target lengths.
#pragma once

#include "gk/gk_unit.h"
#include "gk/zilkmorph3d.h"

class ZILKDocument;  // the translation framework's document; not read here

class Gk_ImportContext {
 public:
  // Identity unit morph (the documents' units are not known to this library).
  Gk_ImportContext(ZILKDocument* target, ZILKDocument* source);
  // Unit morph: a uniform scale by sourceUnit.mapTo(targetUnit) (identity when either is unset).
  Gk_ImportContext(ZILKDocument* target, ZILKDocument* source, const Gk_Unit& sourceUnit,
                   const Gk_Unit& targetUnit);

  ZILKDocument* getTarget() const { return target_; }
  ZILKDocument* getSource() const { return source_; }
  const ZILKMorph3D& getMorph() const { return morph_; }
  void setMorph(const ZILKMorph3D& morph) { morph_ = morph; }
  double getUnitScale() const { return morph_.scaleFactor(); }

 private:
  ZILKDocument* target_;
  ZILKDocument* source_;
  ZILKMorph3D morph_;
};
