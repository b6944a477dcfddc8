// Memory of the kernel-interface library: every array a ZILKMIL call hands out is allocated
// here and given back by the caller with one of the release calls below.
#pragma once

#include <cstddef>

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_export.h"

// Allocates n_bytes (0 gives a valid, distinct block); *out is preset-safe: left alone on failure.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILMemoryAllocate(size_t n_bytes, void** out);

// Releases an array the library handed out (tags, integers, doubles, strings). A null pointer or
// memory the library did not hand out answers 88 and is left alone.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILMemoryRelease(void* memory);

// Releases an array of records (vectors, check faults, problem groups). Same rules.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILArrayDelete(void* memory);

// Releases a byte array (the side flags of ZILKMILGetFacesFromShell). Same rules.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILDelete(void* memory);

struct ZILKMILBSplCrvDef;
struct ZILKMILBSplSrfDef;
struct ZILKMILBooleanResult;
struct ZILKMILTplgyTrack;

// Release the arrays of a record that the library filled (the record itself is the caller's).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBSplCrvMemoryFree(ZILKMILBSplCrvDef def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBSplSrfMemoryFree(ZILKMILBSplSrfDef def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBooleanMemoryFree(ZILKMILBooleanResult* result);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILTrackMemoryFree(ZILKMILTplgyTrack* track);

namespace zilkmil {
// Number of library allocations not yet released (tests use it to prove nothing leaks).
ZILKMIL_API size_t LiveAllocationCount();
}  // namespace zilkmil
