// A pcurve made again on another surface (a copy of the face surface that one sheet attempt
// works on) from a fresh copy of its 2D curve, and the options every trimmed-sheet attempt
// shares. The face rebuilds of the healing and the corner trimming of the sheet bodies both
// make their attempts this way.
#pragma once

#include <vector>

#include "zilkmil/zilkmil_options.h"

// The pcurve's 2D curve copied and made into a pcurve on `surface`; a copy the continuity check
// refuses is tried once more with a fresh copy. Every 2D copy made is appended to `curves2d`:
// the kernel leaves it when the new pcurve goes, so the caller deletes it afterwards. 0 when the
// kernel made no pcurve. A pcurve the continuity check still refuses sets `refusedForContinuity`
// when given (the caller answers it, with the check off) and is then not reported; any other
// failure is.
[[nodiscard]] int Ps_RebuildPCurveOnSurface(int pcurve, int surface, std::vector<int>& curves2d,
                                            bool* refusedForContinuity = nullptr);

// The options of a trimmed-sheet attempt: the loops checked, the sheet repaired and turned to run
// with its surface.
[[nodiscard]] ZILKMILSurfaceMakeTrimmedSheetOpt Ps_TrimmedSheetOptions();
