// ZILKGenericUserData: one 8-byte cell holding either an int or an untyped pointer.
#pragma once

#include "xgeneric/xgeneric_export.h"

class XGENERIC_API ZILKGenericUserData {
 public:
  // Every byte 0: the cell reads 0 as an int and null as a pointer.
  ZILKGenericUserData();
  ZILKGenericUserData(const ZILKGenericUserData& other) = default;
  ZILKGenericUserData& operator=(const ZILKGenericUserData& other);
  ~ZILKGenericUserData() = default;

  // An int goes into the first 4 bytes (the rest is left as it was), a pointer into all 8.
  void SetValue(int value);
  void SetValue(void* value);
  // The first 4 bytes as an int, or all 8 as a pointer.
  void GetValue(int& value) const;
  void GetValue(void*& value) const;

 private:
  alignas(8) unsigned char cell_[8];
};
