// The architecture hook: the function through which the framework tells what machine and system
// it runs on. Libraries loaded into a host may find the active hook replaced by the host; the
// backup keeps the framework's own, so that a connector can put it back when it starts.
#pragma once

#include "dravo/dravo_export.h"
#include "zilkbase/zilp_result.h"

// Writes the processor architecture name, the operating-system name, the framework version and
// the pointer width in bits. The texts have static lifetime.
using ZILKArchitectureFunction = int (*)(const char*& architecture, const char*& system,
                                         double& version, int& bits);

extern DRAVO_API ZILKArchitectureFunction ZILKArchitecture_fct;
extern DRAVO_API ZILKArchitectureFunction ZILKArchitecture_fctBackup;

// The framework's own hook (what both pointers hold at load).
DRAVO_API int ZILKDefaultArchitecture(const char*& architecture, const char*& system,
                                      double& version, int& bits);

// Asks the active hook; kNullArgument when none is set, kFailure when it answers non-zero.
[[nodiscard]] DRAVO_API ZILPResult ZILKQueryArchitecture(const char*& architecture,
                                                         const char*& system, double& version,
                                                         int& bits);
