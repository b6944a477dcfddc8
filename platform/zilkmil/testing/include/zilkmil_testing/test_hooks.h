// Test-only hooks of the kernel-interface library: make a named ZILKMIL function answer a given
// result, or a check function a given fault list, on its next N calls, so that rarely taken paths
// can be tested; store dumps and bare records for topology tests. Present only in libraries built
// with the hooks (ZILK_TEST_HOOKS); reached through the zilkmil_testing target, which only tests,
// benchmarks and fuzz targets link.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_records.h"

// The hooks stay exported when the library hides everything it does not mark.
#define ZILKMIL_TESTING_API __attribute__((visibility("default")))

namespace zilkmil::test {

// Every record of a partition, one line each in tag order (equal dumps mean equal stores).
ZILKMIL_TESTING_API std::string DumpPartition(int partition);
// The number of undo entries a partition's journal holds.
ZILKMIL_TESTING_API size_t JournalSize(int partition);

// The next `calls` calls of `function` (its exact name, e.g. "ZILKMILBodyGetFaces") answer
// `result` without doing anything; their outputs stay as the caller preset them. A count of 0
// or less scripts nothing and drops what was scripted for the function.
ZILKMIL_TESTING_API void InjectResult(const char* function, ZILKMILResult result, int calls = 1);
// The same, after `passed` calls of the function that run as usual.
ZILKMIL_TESTING_API void InjectResultAfter(const char* function, int passed, ZILKMILResult result,
                                           int calls = 1);
// The next `calls` calls of a check function answer 0 with a copy of `faults` (a new array that
// the caller releases with ZILKMILArrayDelete). A count of 0 or less scripts nothing, as above.
ZILKMIL_TESTING_API void InjectFaults(const char* function,
                                      const std::vector<ZILKMILCheckError>& faults, int calls = 1);
// The next calls of a check function answer 0 with the lists of `series` in turn, one list a
// call (each a new array that the caller releases); then the function checks again.
ZILKMIL_TESTING_API void InjectFaultSeries(
    const char* function, const std::vector<std::vector<ZILKMILCheckError>>& series);
// The next `calls` calls of ZILKMILRepairBody that repair their body give it a new tag: a copy
// of the repaired body, with every attribute, takes its place in its partition, the old tag dies
// and the caller's tag is updated; the call then answers `result` (0: the repair's own result),
// so that a caller can be shown a repair that both renamed the body and failed.
ZILKMIL_TESTING_API void RetagOnNextRepair(int calls = 1, ZILKMILResult result = 0);
// The next calls of ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves that get as far as making a
// sheet answer the checks of the list in turn in place of their own (the sheet, when one was
// made, stays); then they answer their own again.
ZILKMIL_TESTING_API void AnswerSheetChecks(const std::vector<int>& checks);
// The tolerances of the calls of ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves that were not
// answered by InjectResult, in order, since the last ClearInjections.
ZILKMIL_TESTING_API std::vector<double> SheetTolerances();
// The gap widths each call of ZILKMILStitchBodies stepped through (the series of its options up
// to its gap width, then the gap width), one list a call, in order, since the last
// ClearInjections. Calls answered by InjectResult or refused for their arguments note none.
ZILKMIL_TESTING_API std::vector<std::vector<double>> SewWidths();
// Forgets every injection and every call count.
ZILKMIL_TESTING_API void ClearInjections();
// The native files the kernel has opened for reading so far (reads and version queries, failed
// opens included).
ZILKMIL_TESTING_API int FilesOpenedForReading();
// Calls of the function since the last ClearInjections.
ZILKMIL_TESTING_API int CallCount(const char* function);

// A geometry record of the given class (a curve, surface or pcurve class) with no shape, in the
// current partition: lets topology tests attach and detach geometry before any shape exists.
ZILKMIL_TESTING_API int CreateBareGeometry(int entity_class);
// Records that geometry `dependent` is built on geometry `base`.
ZILKMIL_TESTING_API void AddGeometryDependency(int dependent, int base);
// A point at a position, in the current partition.
ZILKMIL_TESTING_API int CreateBarePoint(double x, double y, double z);
// Replaces the shape checks that attach calls run when the session's switches are on (null
// functions: no check). Answer 0, 84 or 86.
ZILKMIL_TESTING_API void SetShapeChecks(ZILKMILResult (*curve)(int, bool, bool),
                                        ZILKMILResult (*surface)(int, bool, bool));
// The next `calls` results written back over input bodies are spoilt before the write-back rule
// sees them: their new vertices (the first vertex when none is new) move one unit along z.
ZILKMIL_TESTING_API void SpoilNextResults(int calls = 1);
// The next `calls` writes over input bodies store their results spoilt: the stored points of the
// new vertices (the first vertex when none is new) move one unit along z after the result is
// written, before the write-back rule reads the body back.
ZILKMIL_TESTING_API void SpoilNextStores(int calls = 1);
// Replaces the point-on-curve test of etching (null: none; answer 0 or 157).
ZILKMIL_TESTING_API void SetPointOnCurveCheck(ZILKMILResult (*check)(int curve, int point,
                                                                     double tolerance));
// Face questions (span, curve intersection, containment) answer from their whole body's shape
// on every call (on) or, as usual, from what the face depends on after a change (off).
ZILKMIL_TESTING_API void AskFacesOnWholeBodies(bool on);
// Face and edge checks read, build and (edges) analyse their whole body (on) or, as usual, only
// what the engine judges the face or edge against (off). While on, the last body read, built and
// analysed is kept for the next checks of its faces and edges while it stays unchanged; switching
// either way lets it go.
ZILKMIL_TESTING_API void CheckEntitiesOnWholeBodies(bool on);
// Edge checks run the engine's analyzer over the faces and edges around the edge (on) or, as
// usual, the engine's edge and vertex checks on the edge and its vertices alone (off).
ZILKMIL_TESTING_API void CheckEdgesByAnalyzer(bool on);
// Body checks keep what they found for the next check (on, as usual: the costly parts of the last
// check, the face-against-face test's meshes and pair answers) or judge each body from nothing and
// keep nothing (off).
ZILKMIL_TESTING_API void KeepCheckResults(bool on);
// Forgets what body checks kept of each body and state (the face-against-face test's meshes and
// pair answers stay): the next check of any body runs from its first part.
ZILKMIL_TESTING_API void ForgetKeptChecks();
// The faces whose display meshes the session keeps for the face-against-face test.
ZILKMIL_TESTING_API size_t KeptFaceMeshes();
// Edge repairs write the whole body back (on) or, as usual, only the edges and vertices they
// changed, checking the faces around them (off).
ZILKMIL_TESTING_API void WriteEdgeRepairsOnWholeBodies(bool on);
// The edge repairs that have written their changes in place so far (refused ones included).
ZILKMIL_TESTING_API int EdgeRepairsWrittenInPlace();
// After an edge repair written in place, or refused for its tolerance, the body's conversion is
// brought up (or back) to the store and kept for the next repair (on, as usual) or read and
// converted afresh by it (off).
ZILKMIL_TESTING_API void KeepEdgeRepairsAfterWrites(bool on);
// The conversions brought up and kept after writes in place so far.
ZILKMIL_TESTING_API int EdgeRepairsKeptAfterWrites();
// The conversions brought back and kept after refused edge repairs so far.
ZILKMIL_TESTING_API int EdgeRepairsKeptAfterRefusals();
// The next face question builds its shape anew, as right after a change to its body.
ZILKMIL_TESTING_API void ForgetKeptFaceShapes();
// The engine shapes built for face questions so far (the face's surroundings or its whole body).
ZILKMIL_TESTING_API int FaceShapesBuilt();
// Span questions pass over the spans kept in the store and measure the face on its shape (on), as
// when nothing is kept, or read the kept spans (off, as usual).
ZILKMIL_TESTING_API void MeasureFaceSpansAnew(bool on);

}  // namespace zilkmil::test
