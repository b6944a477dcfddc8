// ZILKUnit: the toolkit's length units, their factors, and the application and receiving units.
#pragma once

#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

// Unit codes. 0 means "not set"; 1 means "unitless" (values are taken as they are); the others are
// lengths, 7 (the metre) being the GENERIC documents' own unit.
enum ZILKUnit : int {
  ZILKUnitUnset = 0,
  ZILKUnitUnitless = 1,
  ZILKUnitMicrometer = 2,
  ZILKUnitMillimeter = 3,
  ZILKUnitCentimeter = 4,
  ZILKUnitDecimeter = 5,
  ZILKUnitInch = 6,
  ZILKUnitMeter = 7,
  ZILKUnitFoot = 8,
  ZILKUnitYard = 9,
  ZILKUnitKilometer = 10,
  ZILKUnitMile = 11,
  ZILKUnitMil = 12,
};

// The unit whose length is `metersPerUnit` metres (relative tolerance 1e-9). A length that no
// unit matches gives success with ZILKUnitUnset; a length that is not a positive finite number
// gives kInvalidValue and leaves the unit as it was.
[[nodiscard]] ZILKBASE_API ZILPResult GetZILKUnit(double metersPerUnit, ZILKUnit& unit);

// The length of one unit in metres; kInvalidValue (factor left as it was) for the unset and
// unitless codes and for codes that are no unit.
[[nodiscard]] ZILKBASE_API ZILPResult GetUnitScaleFactor(ZILKUnit unit, double& metersPerUnit);

// The unit's lower-case English name ("meter"); "" for codes that are no length.
ZILKBASE_API const char* GetZILKUnitName(ZILKUnit unit);

// Which unit a target system receives: the host application's or the one the user asked for when
// writing.
enum ZILKUnitSource { UserApplicationUnit, UserWriteUnit };

// Process-wide unit settings of the running translation.
class ZILKBASE_API ZILKUnitValue {
 public:
  static ZILKUnit GetApplicationUnit();
  static void SetApplicationUnit(ZILKUnit unit);
  static ZILKUnit GetWriteUnit();
  static void SetWriteUnit(ZILKUnit unit);
  // The unit the receiving system uses, following the source last given to
  // set_receiving_system_unit.
  static ZILKUnit GetReceivingSystemUnit();
  static ZILKUnitSource GetReceivingSystemUnitSource();
};

// Tells the toolkit which unit the receiving (target) system uses.
ZILKBASE_API void set_receiving_system_unit(ZILKUnitSource source);
