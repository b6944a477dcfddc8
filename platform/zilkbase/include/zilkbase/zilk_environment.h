// ZILKEnvironment: typed reads of the process environment.
#pragma once

#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

// Each read answers kFailure (0x1000001) when the variable is not set, kNullArgument for an empty
// name or one with '=', and kInvalidValue when its text is not of the asked type; the out value
// changes only on success. Booleans accept 1/0, true/false, yes/no, on/off (any case).
class ZILKBASE_API ZILKEnvironment {
 public:
  [[nodiscard]] static ZILPResult GetVariable(const ZILKString& name, ZILKString& value);
  [[nodiscard]] static ZILPResult GetVariable(const ZILKString& name, bool& value);
  [[nodiscard]] static ZILPResult GetVariable(const ZILKString& name, int& value);
  [[nodiscard]] static ZILPResult GetVariable(const ZILKString& name, double& value);
};
