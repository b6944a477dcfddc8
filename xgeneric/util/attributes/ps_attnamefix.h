// Ps_AttNameFix: names and aliases written to the kernel lose the characters a name may not hold
// (* / \ ? : " < > |), each replaced by '_', unless the environment or the option turns this off.
#pragma once

#include "zilkbase/zilk_string.h"

class Ps_AttNameFix {
 public:
  // Whether to fix: the environment variable "DisableAttributeNamesFix", when it reads as a bool,
  // decides; otherwise the option "/XGeneric/DisableAttributeNamesFix". The fix applies when the
  // deciding value is false.
  static bool Applies();
  // The name with every character of the set replaced by '_'.
  static ZILKString Replace(const ZILKString& name);
  // The name to write: fixed when the fix applies and the name is not empty. A change is reported
  // by a warning holding the whole text before and after.
  static ZILKString Apply(const ZILKString& name);
};
