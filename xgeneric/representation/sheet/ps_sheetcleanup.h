// The clean-up of a trimmed sheet that the kernel made after a repair: its edges made accurate
// again where their geometry allows, redundant topology removed, and the curve of every edge that
// the body check says must be re-attached put back on the edge.
#pragma once

#include "zilkmil/zilkmil_codes.h"

// Works on the sheet in place. The result is the body check's, or the first failed
// re-attachment's, else the last re-attachment's. The clean-up ends at the first edge to
// re-attach that has no curve; the edges re-attached before it stay so. A re-attachment the
// kernel refuses is undone, so that no edge loses its curve.
[[nodiscard]] ZILKMILResult Ps_CleanUpSheet(int sheet);
