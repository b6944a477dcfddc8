// The toolkit's unit codes and the geometry kernel's length units, one to one where both know
// the unit.
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_unit.h"
#include "zilkbase/zilk_unit.h"
#include "zilkbase/zilp_result.h"

// The kernel unit of a toolkit unit code. The unset and unitless codes, the mil and codes that
// are no unit have no kernel unit: kInvalidValue, unit left as it was.
[[nodiscard]] GK_API ZILPResult GetGkUnitFromZILKUnit(ZILKUnit code, Gk_Unit& unit);

// The toolkit unit code of a kernel unit; kInvalidValue (code left as it was) for an unset unit.
[[nodiscard]] GK_API ZILPResult GetZILKUnitFromGkUnit(const Gk_Unit& unit, ZILKUnit& code);
