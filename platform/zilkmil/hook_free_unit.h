// Forced into each unit that the kernels with and without the test hooks share (zilkmil_hook_free,
// hook_units.cmake): the hooks' define named there, in the unit or in a header it includes, stops
// the compile, since the unit's code would then differ between the two kernels.
#pragma once
#pragma GCC poison ZILKMIL_FAULT_INJECTION
