// The adapter's results and faults in the library's own codes (zilkmil_codes.h).
#pragma once

#include "record/check_fault.h"
#include "record/status.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

namespace zilkmil {
namespace record {

// The library result for an adapter status.
ZILKMILResult ToResult(Status status);

// The check-fault code and state of a fault.
int FaultCode(const Fault& fault);
int FaultState(const Fault& fault);

// A fault as the check functions hand it out. A vertex found off its edge's curve or its face's
// surface names the edge or face first and the vertex second.
ZILKMILCheckError ToCheckError(const Fault& fault);

}  // namespace record
}  // namespace zilkmil
