// The toolkit net of a kernel B-spline surface record.
#pragma once

#include "gk/zilkbsplinenetdef3d.h"
#include "zilkmil/zilkmil_records.h"

// The record's net (vertices row after row, weighted coordinates and weight when rational, a
// periodic direction in the kernel's wrapped form unrolled). False, and net untouched, when the
// record cannot describe a net: a vertex dimension other than 3 or 4, missing arrays or counts
// that do not fit; nothing is read beyond the record's arrays.
[[nodiscard]] bool Ps_NetFromKernelRecord(const ZILKMILBSplSrfDef& record,
                                          ZILKBSplineNetDef3D& net);
