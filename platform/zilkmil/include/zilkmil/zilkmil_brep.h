// Bringing shapes of the engine's own text format (.brep) into the kernel, for tests,
// benchmarks and the demo.
#pragma once

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_export.h"

namespace zilkmil {

// Reads the .brep file at `path` into the current partition as one new body (every entity gets
// a new tag; tolerances above the session precision are recorded). Answers 1 for a null
// argument, 157 when the file cannot be read or converted, 39 without a session.
[[nodiscard]] ZILKMIL_API ZILKMILResult ImportBrepFile(const char* path, int* body);

}  // namespace zilkmil
