// Small makers of assembly structures shared by the assembly tests.
#pragma once

#include <gtest/gtest.h>

#include "zilkmil/zilkmil.h"

namespace zilkmil::testing {

inline int MakeTransform(const ZILKMILMorphDef& m) {
  int t = 0;
  EXPECT_EQ(ZILKMILCreateTransform(&m, &t), kResultOk);
  return t;
}
inline int MakeAssembly() {
  int a = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAssembly(&a), kResultOk);
  return a;
}
// An instance of `part` in `assembly`, placed by `transform` (0: where the part is).
inline int Place(int assembly, int part, int transform = 0) {
  ZILKMILInstanceDef d;
  d.assembly = assembly;
  d.part = part;
  d.transform = transform;
  int i = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&d, &i), kResultOk);
  return i;
}

}  // namespace zilkmil::testing
