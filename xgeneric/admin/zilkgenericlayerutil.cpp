// Layers built from the layer numbers of given kernel entities, through a temporary document.
#include "xgeneric/zilkgenericlayerutil.h"

#include "tplgy/document/ps_documenttag.h"

ZILKGenericLayerUtil& ZILKGenericLayerUtil::operator=(const ZILKGenericLayerUtil&) {
  return *this;
}

void ZILKGenericLayerUtil::CreateLayers(const int* count, int*& tags, const bool* keep) {
  CreateLayers(count, &tags, keep);
}

void ZILKGenericLayerUtil::CreateLayers(const int* count, int* const* tags, const bool* keep) {
  if (count == nullptr || tags == nullptr || *tags == nullptr || *count < 1) return;
  // The document only lists the entities for the layer build: not captive, its destruction
  // leaves them in the kernel session.
  Ps_DocumentTag document;
  document.SetNativeDocumentCaptive(false);
  for (int i = 0; i < *count; ++i) {
    // Entities that are neither bodies nor assemblies carry no layers of their own here.
    static_cast<void>(document.AddEntity((*tags)[i]));
  }
  // Always answers 0.
  static_cast<void>(document.CreateLayers(keep));
}
