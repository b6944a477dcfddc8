// Ps_AttribDefUtil: finds an attribute definition by name or registers it, in the three forms of
// the attribute singletons (silent, asserting, look-up only).
#pragma once

#include "zilkmil/zilkmil_options.h"

// How a singleton comes to its definition.
enum class Ps_AttribForm {
  kSilent,     // registered when missing; a failed registration leaves whatever tag came back
  kAsserting,  // registered when missing; a failure other than "exists" reaches the error manager
  kLookUpOnly  // never registered: 0 while the kernel does not know the name
};

class Ps_AttribDefUtil {
 public:
  // Looks the definition up by name; registers it from the description when the kernel does not
  // know it. Silent: the tag the kernel wrote (0 on failure) is answered. Asserting: a result of
  // 5 (the definition exists) is accepted, any other failure is reported to the error manager,
  // and only a found or registered tag is answered.
  static int FindOrRegister(const ZILKMILAttribDefnDef& description, bool asserting);
  // Only looks the definition up; 0 when the kernel does not know it.
  static int Find(const char* name);
  // The definition's tag in the given form.
  static int Resolve(const ZILKMILAttribDefnDef& description, Ps_AttribForm form);
};
