// Ps_AttribDefUtil: finds an attribute definition by name or registers it, in the two result
// forms of the attribute singletons (silent and asserting).
#pragma once

#include "zilkmil/zilkmil_options.h"

class Ps_AttribDefUtil {
 public:
  // Looks the definition up by name; registers it from the description when the kernel does not
  // know it. Silent: the tag the kernel wrote (0 on failure) is answered. Asserting: a result of
  // 5 (the definition exists) is accepted, any other failure is reported to the error manager,
  // and only a found or registered tag is answered.
  static int FindOrRegister(const ZILKMILAttribDefnDef& description, bool asserting);
  // Only looks the definition up; 0 when the kernel does not know it.
  static int Find(const char* name);
};
