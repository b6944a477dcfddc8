// The curve queries a pcurve answers as the 3D curve it stands for on its surface: its parameter
// interval, its points, and the geometry check's faults of a trimming curve.
#pragma once

#include <vector>

#include "record/check_fault.h"
#include "store/geometry_records.h"
#include "store/store.h"
#include "zilkmil/zilkmil_records.h"

namespace zilkmil {
namespace api {

// The interval a bounded pcurve runs over; kResultWrongEntityType for an unbounded one.
[[nodiscard]] ZILKMILResult PCurveInterval(const store::PCurve& pcurve, ZILKMILDomain& domain);
// The point of the surface at the pcurve's point of parameter t.
[[nodiscard]] ZILKMILResult PCurveImagePoint(const store::Store& store, const store::PCurve& pcurve,
                                             double t, ZILKMILVector& point);
// The faults of the pcurve as a trimming curve: an invalid parametrisation (unbounded, empty, or
// leaving a bounded direction of its surface's parameters by more than the tolerance) and, with
// `degeneracy`, an image on the surface no longer than the tolerance.
[[nodiscard]] ZILKMILResult CheckPCurve(const store::Store& store, const store::PCurve& pcurve,
                                        double tolerance, bool degeneracy,
                                        std::vector<record::Fault>& faults);

}  // namespace api
}  // namespace zilkmil
