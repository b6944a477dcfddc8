// ZILKGenericPartitionContents: what a document hands the partition manager at the end of a
// translation, so that the manager copies the entities back without knowing the document type.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class ZILKGenericPartitionContents {
 public:
  // The tags of the listed bodies and of the listed assemblies, in list order; the lists are
  // emptied.
  virtual void TakeEntities(ZILKDynamicArray<int>& bodies, ZILKDynamicArray<int>& assemblies) = 0;
  // Copies an assembly tree into the current partition; the copy is 0 when nothing was made.
  [[nodiscard]] virtual ZILPResult CopyAssembly(int assembly, int& copy) = 0;
  // Lists a copied entity; false when it is neither a body nor an assembly.
  virtual bool AddCopy(int copy) = 0;

 protected:
  ZILKGenericPartitionContents() = default;
  ZILKGenericPartitionContents(const ZILKGenericPartitionContents&) = default;
  ZILKGenericPartitionContents& operator=(const ZILKGenericPartitionContents&) = default;
  ~ZILKGenericPartitionContents() = default;
};
