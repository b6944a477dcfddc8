// Gk_ImportContext: what one import shares with every creator and importer: the target and the
// source document, and the unit morph that takes source lengths to target lengths.
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_unit.h"
#include "gk/zilkmorph3d.h"

class ZILKDocument;  // the translation framework's document, read through the unit reader

class GK_API Gk_ImportContext {
 public:
  // The unit of a document. This library lies below the framework's documents: the framework
  // hands the reader in when it loads.
  using DocumentUnitReader = Gk_Unit (*)(const ZILKDocument* document);
  static void setDocumentUnitReader(DocumentUnitReader reader);

  // Unit morph from the documents' own units: a uniform scale by the source unit mapped to the
  // target unit; the identity when a document is null, a unit is not set or has no kernel unit,
  // or no reader was handed in.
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
