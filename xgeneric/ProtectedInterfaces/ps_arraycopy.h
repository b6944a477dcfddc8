// Lists of the connector's own from other lists: plain copies of a ZILKDynamicArray share their
// elements, so lists that must change independently (a healer and its copy, a result handed to a
// caller) are copied element by element here.
#pragma once

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "zilkbase/zilk_dynamic_array.h"

// A new array with the same elements in storage of its own.
template <class T>
ZILKDynamicArray<T> Ps_CopyArray(const ZILKDynamicArray<T>& list) {
  ZILKDynamicArray<T> copy;
  for (const T& element : list) copy.Add(element);
  return copy;
}

// The elements of an array the kernel handed out, in a list of the connector's own (the kernel's
// array stays with its owner, which releases it).
template <class T>
ZILKDynamicArray<T> Ps_CopyArray(const Ps_KernelArray<T>& array) {
  ZILKDynamicArray<T> copy;
  for (int i = 0; i < array.Count(); ++i) copy.Add(array[i]);
  return copy;
}
