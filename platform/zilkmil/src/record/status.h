// Result codes of the adapter's operations, mapped to the library's public codes at the API layer.
#pragma once

namespace zilkmil {
namespace record {

// Every adapter call answers one of these; outputs are written only on kOk.
enum class Status {
  kOk = 0,
  kBadArgument,      // null geometry, empty body, index out of range, negative tolerance
  kNotImplemented,   // the operation exists in the interface but is not built yet
  kKernelException,  // the numerical engine raised an exception (caught at the boundary)
  kAlgorithmFailed,  // the engine ran but reported failure or produced nothing usable
  kNoSolution,       // a search (inversion, intersection, distance) found nothing
  kOutOfDomain,      // a parameter outside the geometry's domain
  kDegenerate,       // degenerate input (zero-length vector, coincident points, zero radius)
  kUnsupported,      // a geometry or topology kind the operation does not handle
  kToleranceNotMet,  // an approximation could not reach the requested error
  kFileError,        // a file could not be read or parsed
  kAtSingularity,    // a tangent or normal is undefined at the point asked
  kBadPeriodicity,   // a periodic definition whose ends do not meet
  kBadTransform,     // a transform the operation cannot apply (shear, non-uniform scale)
  kSpanTooLarge,     // a parameter span beyond the geometry's own
  kCollapsed,        // geometry that collapses to a point over the range asked (an iso at a pole)
  kResultInvalid,    // the operation's result fails the body check where the input passed it
};

// Short stable name for logs and test messages.
const char* StatusName(Status status);

}  // namespace record
}  // namespace zilkmil
