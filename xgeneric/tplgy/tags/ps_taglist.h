// Ps_TagList: turns a list of kernel tags into the list of tag pointers handed to callers, and
// picks one entry of a kernel list by index (0 outside the list).
#pragma once

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "zilkbase/zilk_dynamic_array.h"

template <class Tag>
ZILKDynamicArray<Tag*> Ps_TagList(const Ps_KernelArray<int>& tags) {
  ZILKDynamicArray<Tag*> list;
  for (int i = 0; i < tags.Count(); ++i) list.Add(Ps_TagPointer<Tag>(tags[i]));
  return list;
}

inline int Ps_TagAt(const Ps_KernelArray<int>& tags, int index) {
  return index >= 0 && index < tags.Count() ? tags[index] : 0;
}
