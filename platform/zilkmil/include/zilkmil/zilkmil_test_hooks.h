// Test-only hooks of the kernel-interface library (present only in builds with
// ZILKMIL_FAULT_INJECTION): make a named ZILKMIL function answer a given result, or a check
// function a given fault list, on its next N calls, so that rarely taken paths can be tested.
#pragma once

#include <string>
#include <vector>

#include "zilkmil/zilkmil_records.h"

namespace zilkmil::test {

// Every record of a partition, one line each in tag order (equal dumps mean equal stores).
std::string DumpPartition(int partition);
// The number of undo entries a partition's journal holds.
size_t JournalSize(int partition);

}  // namespace zilkmil::test

#ifdef ZILKMIL_FAULT_INJECTION

namespace zilkmil::test {

// The next `calls` calls of `function` (its exact name, e.g. "ZILKMILBodyGetFaces") answer
// `result` without doing anything; their outputs stay as the caller preset them.
void InjectResult(const char* function, ZILKMILResult result, int calls = 1);
// The next `calls` calls of a check function answer 0 with a copy of `faults` (a new array that
// the caller releases with ZILKMILArrayDelete).
void InjectFaults(const char* function, const std::vector<ZILKMILCheckError>& faults,
                  int calls = 1);
// Forgets every injection and every call count.
void ClearInjections();
// Calls of the function since the last ClearInjections.
int CallCount(const char* function);

// A geometry record of the given class (a curve, surface or pcurve class) with no shape, in the
// current partition: lets topology tests attach and detach geometry before any shape exists.
int CreateBareGeometry(int entity_class);
// Records that geometry `dependent` is built on geometry `base`.
void AddGeometryDependency(int dependent, int base);
// A point at a position, in the current partition.
int CreateBarePoint(double x, double y, double z);
// Replaces the shape checks that attach calls run when the session's switches are on (null
// functions: no check). Answer 0, 84 or 86.
void SetShapeChecks(ZILKMILResult (*curve)(int, bool, bool),
                    ZILKMILResult (*surface)(int, bool, bool));
// The next `calls` results written back over input bodies are spoilt before the write-back rule
// sees them: their new vertices (the first vertex when none is new) move one unit along z.
void SpoilNextResults(int calls = 1);
// Replaces the point-on-curve test of etching (null: none; answer 0 or 157).
void SetPointOnCurveCheck(ZILKMILResult (*check)(int curve, int point, double tolerance));

}  // namespace zilkmil::test

#endif  // ZILKMIL_FAULT_INJECTION
