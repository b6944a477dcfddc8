// Memory of the kernel-interface library: every array a ZILKMIL call hands out is allocated
// here and given back by the caller with one of the release calls below.
#pragma once

#include <cstddef>

#include "zilkmil/zilkmil_codes.h"

// Allocates n_bytes (0 gives a valid, distinct block); *out is preset-safe: left alone on failure.
ZILKMILResult ZILKMILMemoryAllocate(size_t n_bytes, void** out);

// Releases an array the library handed out (tags, integers, doubles, strings). A null pointer or
// memory the library did not hand out answers 88 and is left alone.
ZILKMILResult ZILKMILMemoryRelease(void* memory);

// Releases an array of records (vectors, check faults, problem groups). Same rules.
ZILKMILResult ZILKMILArrayDelete(void* memory);

// Releases a byte array (the side flags of ZILKMILGetFacesFromShell). Same rules.
ZILKMILResult ZILKMILDelete(void* memory);

struct ZILKMILBSplCrvDef;
struct ZILKMILBSplSrfDef;
struct ZILKMILBooleanResult;
struct ZILKMILTplgyTrack;

// Release the arrays of a record that the library filled (the record itself is the caller's).
ZILKMILResult ZILKMILBSplCrvMemoryFree(ZILKMILBSplCrvDef def);
ZILKMILResult ZILKMILBSplSrfMemoryFree(ZILKMILBSplSrfDef def);
ZILKMILResult ZILKMILBooleanMemoryFree(ZILKMILBooleanResult* result);
ZILKMILResult ZILKMILTrackMemoryFree(ZILKMILTplgyTrack* track);

namespace zilkmil {
// Number of library allocations not yet released (tests use it to prove nothing leaks).
size_t LiveAllocationCount();
}  // namespace zilkmil
