// The healer's face-face inconsistency: a body whose faces cross is taken apart into sheet bodies
// (one per crossing face, one of the rest) whose areas add up to the body's, the body itself
// untouched and the warning given once; an inside-out solid is reversed once per check; every way
// that gives up leaves the partition exactly as it was and no instance on a dead body; a face
// whose vertices touch is split at the touch point only when the split leaves clean faces.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "util/ps_optiondoc.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::HealFixture;
using zilktest::Fault;
using Faults = std::vector<ZILKMILCheckError>;

// Reads the tag value behind each pointer, in list order, so that results can be compared as plain
// integer vectors. Tests that look at a given position of the result, such as results[0], rely on
// the order being kept.
std::vector<int> UsTags(const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  std::vector<int> out;
  for (int i = 0; i < bodies.Count(); ++i) out.push_back(Ps_TagValue(bodies[i]));
  return out;
}

// The range ends at begin() plus Count(), so exactly the counted elements are copied, and an empty
// array gives an empty vector.
std::vector<int> UsTags(const ZILKDynamicArray<int>& bodies) {
  return std::vector<int>(bodies.begin(), bodies.begin() + bodies.Count());
}

// Compared as a whole string, so a change to the wording of the healer's warning must be made here
// as well.
const char* const kUsWarning =
    "One or more Faces causing face-face-inconsistency in body are found. Unstitching them into "
    "separate sheet bodies and making separate sheet body for rest all faces.";

using HealerUnstitch = ConnectorSession;

// Nothing is scripted here: the kernel's own check has to name the faces. Both faces cross, so no
// face is left over and two pieces come back instead of three.
TEST_F(HealerUnstitch, CrossingFacesBecomeOneSheetEachWithTheirAreasAndNames) {
  const int body = zilkmil::testing::CrossingSheetFaces();
  ASSERT_NE(body, 0);
  const std::vector<int> faces = zilktest::FacesOfBody(body);
  ASSERT_EQ(faces.size(), 2u);
  std::vector<std::string> names;
  for (const int face : faces) names.push_back(zilkmil::testing::NameOf(face));
  const double area = zilktest::AreaOfFaces(faces);

  // The recorder has to be in place before the call, since the warning is read back from it
  // afterwards.
  zilktest::TextEventRecorder texts;
  const std::vector<int> pieces = UsTags(Ps_Healer::UnstitchInconsistentFaces(body, false));

  ASSERT_EQ(pieces.size(), 2u) << "one sheet per crossing face, none of the rest (no face left)";
  EXPECT_EQ(zilktest::FaceCounts(pieces), (std::vector<int>{1, 1}));
  EXPECT_NEAR(zilktest::AreaOfBodies(pieces), area, 1e-6 * area);
  std::vector<std::string> pieceNames;
  for (const int piece : pieces) {
    EXPECT_EQ(FaultCount(piece), 0);
    pieceNames.push_back(zilkmil::testing::NameOf(zilktest::FacesOfBody(piece)[0]));
  }
  // The order of the pieces is not part of the contract, so both name lists are sorted and
  // compared as sets that keep duplicates.
  std::sort(names.begin(), names.end());
  std::sort(pieceNames.begin(), pieceNames.end());
  EXPECT_EQ(pieceNames, names) << "each piece keeps its face's name";
  EXPECT_EQ(texts.Warnings(), std::vector<std::string>{kUsWarning});
  EXPECT_TRUE(Alive(body)) << "the body is never deleted here";
  // The same face tags in the same order: the pieces must not take the faces away from the body.
  EXPECT_EQ(zilktest::FacesOfBody(body), faces);
}

// The argument true builds the variant whose faces share an edge without crossing. An empty list
// is the answer for nothing to do, and it comes with no warning and no trace in the partition.
TEST_F(HealerUnstitch, FacesThatMeetOnlyAlongTheirEdgeStayTogether) {
  const int twin = zilkmil::testing::CrossingSheetFaces(true);
  ASSERT_NE(twin, 0);
  const zilktest::PartitionState before(partition_);
  zilktest::TextEventRecorder texts;
  EXPECT_EQ(Ps_Healer::UnstitchInconsistentFaces(twin, false).Count(), 0);
  EXPECT_TRUE(texts.Warnings().empty());
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// Scripted first checks of a clean cube (its faces f0..f5): which faces cross decides the
// pieces; the sheet of the rest is checked by the kernel itself.
TEST_F(HealerUnstitch, ScriptedCrossingFacesGiveOneSheetEachAndOneOfTheRest) {
  // Each case makes a sound cube look faulty through scripted records, so the choice of faces is
  // tested apart from the kernel's ability to find crossings.
  struct Case {
    const char* name;
    std::vector<int> crossing;  // face indices named by code-25 records, in order
    std::vector<int> other;     // codes of further records on face 0
    bool foreignFace;           // a code-25 record names a face of another body
    std::vector<int> counts;    // face counts of the pieces, smallest first
  };
  // With faces 0 and 3 crossing, each gets its own sheet and 6 - 2 = 4 faces remain, hence {1, 1,
  // 4}. The list {2, 2, 5} names two distinct faces and must give the same counts, not a third
  // single sheet. With all six crossing the rest is empty, so there is no seventh piece. A code 22
  // record, or a face that belongs to another body, selects nothing.
  const std::vector<Case> cases = {
      {"two faces", {0, 3}, {}, false, {1, 1, 4}},
      {"a face reported twice", {2, 2, 5}, {}, false, {1, 1, 4}},
      {"every face", {0, 1, 2, 3, 4, 5}, {}, false, {1, 1, 1, 1, 1, 1}},
      {"no crossing face", {}, {22}, false, {}},
      {"only a face of another body", {}, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int cube = zilkmil::testing::CubeFaceReversed(true);
    // This second cube is there to lend a face that is not part of the body under test.
    const int other = zilkmil::testing::CubeFaceReversed(true);
    ASSERT_NE(cube, 0);
    const std::vector<int> faces = zilktest::FacesOfBody(cube);
    ASSERT_EQ(faces.size(), 6u);
    Faults script;
    for (const int i : c.crossing) script.push_back(Fault(25, faces[static_cast<size_t>(i)]));
    for (const int code : c.other) script.push_back(Fault(code, faces[0]));
    if (c.foreignFace) script.push_back(Fault(25, zilktest::FacesOfBody(other)[0]));

    const double area = zilktest::AreaOfFaces(faces);
    zilktest::TextEventRecorder texts;
    zilktest::KernelScript kernel;
    kernel.Report("ZILKMILCheckBody", script);
    const std::vector<int> pieces = UsTags(Ps_Healer::UnstitchInconsistentFaces(cube, false));

    EXPECT_EQ(zilktest::FaceCounts(pieces), c.counts);
    // An empty counts list stands for a body left whole, which must stay silent. Otherwise there
    // is one warning for the call, however many faces are taken out.
    EXPECT_EQ(texts.Warnings().size(), c.counts.empty() ? 0u : 1u);
    // Without pieces the sum of areas would be zero and could not match the cube, so the
    // comparison applies to the cases that unstitch.
    if (!pieces.empty()) {
      EXPECT_NEAR(zilktest::AreaOfBodies(pieces), area, 1e-9 * area);
    }
    for (const int piece : pieces) EXPECT_EQ(FaultCount(piece), 0);
    EXPECT_EQ(zilktest::FacesOfBody(cube).size(), 6u);
  }
}

// The first check is told of one crossing face of the overlapping cubes only: the sheet of the
// other eleven faces still crosses itself, so it is taken apart in turn and goes.
TEST_F(HealerUnstitch, ASheetOfTheRestThatIsTakenApartGivesWayToItsPieces) {
  const int lumps = zilkmil::testing::OverlappingLumps();
  ASSERT_NE(lumps, 0);
  const std::vector<int> faces = zilktest::FacesOfBody(lumps);
  ASSERT_EQ(faces.size(), 12u);
  // Asks the kernel before any script is installed, so the face handed to the scripted check below
  // is one that really crosses. The test on zero keeps the first such record and passes over the
  // later ones.
  int crossing = 0;
  for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(lumps))
    if (fault.code == zilkmil::kFaultFacesInconsistent && crossing == 0) crossing = fault.entity;
  ASSERT_NE(crossing, 0);
  const double area = zilktest::AreaOfFaces(faces);

  // Declared outside the block so that the script ends with the call, while the pieces stay
  // available to the checks that follow.
  std::vector<int> pieces;
  {
    zilktest::KernelScript kernel;
    kernel.Report("ZILKMILCheckBody", {Fault(25, crossing)});
    pieces = UsTags(Ps_Healer::UnstitchInconsistentFaces(lumps, false));
  }
  // Two pieces would mean the crossing face and an untouched sheet of eleven. More than two shows
  // that the sheet of the rest was examined and divided as well.
  ASSERT_GT(pieces.size(), 2u);
  EXPECT_NEAR(zilktest::AreaOfBodies(pieces), area, 1e-6 * area);
  int total = 0;
  // If the eleven-face sheet were returned next to its own pieces, its faces would be counted
  // twice and the total would exceed 12.
  for (const int piece : pieces) total += static_cast<int>(zilktest::FacesOfBody(piece).size());
  EXPECT_EQ(total, 12) << "every face is in exactly one piece";
  // Nothing but the body and its pieces: the sheet that was taken apart is gone.
  std::vector<int> expected = pieces;
  // The original body outlives the call, so it belongs to the expected content of the partition.
  expected.push_back(lumps);
  std::sort(expected.begin(), expected.end());
  int n = 0;
  int* bodies = nullptr;
  // The kernel hands out an array that the caller has to release. It is copied into a vector
  // first, and the release is skipped when no array came back.
  ASSERT_EQ(ZILKMILPartitionAskBodies(partition_, &n, &bodies), zilkmil::kResultOk);
  std::vector<int> present(bodies, bodies + n);
  if (bodies) {
    EXPECT_EQ(ZILKMILMemoryRelease(bodies), zilkmil::kResultOk);
  }
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, expected);
}

// The counterpart of the test before: the sheet of the rest reports code 22 instead of 25, so
// there is no crossing face to take out of it. It is kept as a piece in spite of the fault, which
// gives 1 + 5 = 6 faces.
TEST_F(HealerUnstitch, ASheetOfTheRestThatStillHasFaultsIsKeptWhole) {
  const int cube = zilkmil::testing::CubeFaceReversed(true);
  ASSERT_NE(cube, 0);
  const std::vector<int> faces = zilktest::FacesOfBody(cube);
  zilktest::KernelScript kernel;
  // The cube's check, the check of the sheet of the rest, and that sheet's own examination.
  kernel.ReportInTurn("ZILKMILCheckBody", {{Fault(25, faces[0])}, {Fault(22, 0)}, {Fault(22, 0)}});
  const std::vector<int> pieces = UsTags(Ps_Healer::UnstitchInconsistentFaces(cube, false));
  EXPECT_EQ(zilktest::FaceCounts(pieces), (std::vector<int>{1, 5}));
  for (const int piece : pieces) EXPECT_TRUE(Alive(piece));
}

// Reversing the inside-out cube once mends it; reversing it twice would bring the fault back.
TEST_F(HealerUnstitch, AnInsideOutSolidIsReversedOncePerCheck) {
  struct Case {
    const char* name;
    int records;  // scripted inside-out records; -1: the kernel's own check
    int reversals;
  };
  // Two records are the telling case: one reversal per record would turn the solid twice and leave
  // it inside out. Three would end the right way round by luck, which is why the number of
  // reversals is checked as well as the final orientation.
  const std::vector<Case> cases = {
      {"the kernel's check", -1, 1}, {"one record", 1, 1},           {"two records", 2, 1},
      {"three records", 3, 1},       {"no inside-out record", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::SolidInsideOut();
    ASSERT_NE(body, 0);
    ASSERT_TRUE(zilktest::InsideOut(body));
    zilktest::KernelScript kernel;
    // A negative count leaves the script empty, so the kernel's real check answers.
    if (c.records >= 0) {
      Faults script(static_cast<size_t>(c.records), Fault(3, body));
      // The additional code 22 record keeps the list from being empty when there are no inside-out
      // records, so that case shows a faulty body that still must not be reversed.
      script.push_back(Fault(22, 0));
      kernel.Report("ZILKMILCheckBody", script);
    }
    // Reversing mends the body in place and is not unstitching, so no pieces are returned even
    // though the body has changed.
    EXPECT_EQ(Ps_Healer::UnstitchInconsistentFaces(body, false).Count(), 0);
    ASSERT_TRUE(Alive(body));
    EXPECT_EQ(kernel.Calls("ZILKMILReverseBodyOrientation"), c.reversals);
    // Holds in both directions: a reversed body is no longer inside out, and one that was not
    // reversed still is.
    EXPECT_EQ(zilktest::InsideOut(body), c.reversals == 0);
  }
}

// The reversed solid measures as its sound twin does.
TEST_F(HealerUnstitch, AnInsideOutSolidEndsWithPositiveVolume) {
  // Covers the kernel's own answer and an even number of records, where reversing for each record
  // would cancel out.
  for (const int records : {-1, 2}) {
    SCOPED_TRACE(records < 0 ? "the kernel's check" : "two scripted records");
    const int body = zilkmil::testing::SolidInsideOut();
    // The argument true builds the same solid the right way round, which supplies the expected
    // measure without a number written into the test.
    const int twin = zilkmil::testing::SolidInsideOut(true);
    ASSERT_NE(body, 0);
    ASSERT_NE(twin, 0);
    zilktest::KernelScript kernel;
    if (records >= 0) {
      kernel.Report("ZILKMILCheckBody", Faults(records, Fault(3, body)));
    }
    EXPECT_EQ(Ps_Healer::UnstitchInconsistentFaces(body, false).Count(), 0);
    EXPECT_NEAR(Amount(body), Amount(twin), 1e-6 * Amount(twin));
  }
}

// An unchanged partition alone could also mean that the body was examined and then restored. The
// count of zero body checks proves that the healer turned back before asking the kernel.
TEST_F(HealerUnstitch, BodiesThatAreNotExaminedStayExactlyAsTheyWere) {
  struct Case {
    const char* name;
    // The builders share one signature, so a case can hold a pointer to its builder. They are
    // called with false, which gives the faulty variant.
    int (*build)(bool);
    bool noHealing;
  };
  const std::vector<Case> cases = {
      {"no healing at all", &zilkmil::testing::CrossingSheetFaces, true},
      {"inside out, no healing at all", &zilkmil::testing::SolidInsideOut, true},
      {"a single face", &zilkmil::testing::BowTieSheet, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = c.build(false);
    ASSERT_NE(body, 0);
    if (c.noHealing) {
      // Set before the snapshot and the call, because the option lives outside the healer and is
      // read by it during the call.
      ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(true).IsSuccess());
    }
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript kernel;
    EXPECT_EQ(Ps_Healer::UnstitchInconsistentFaces(body, true).Count(), 0);
    EXPECT_EQ(kernel.Calls("ZILKMILCheckBody"), 0);
    EXPECT_TRUE(before.ExactlyAsItWas());
    // The option outlasts the case, so it is switched off again here. Left on, it would let the
    // single-face case pass for the wrong reason and would reach into later tests.
    ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(false).IsSuccess());
  }
}

// Run with the kernel's rollback and without it, since the outcome has to be the same whether or
// not the healer can lean on rollback to undo its work.
TEST_F(HealerUnstitch, WhenTheRestCannotBecomeSheetsNothingIsLeftBehind) {
  for (const bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback on" : "rollback off");
    const int cube = zilkmil::testing::CubeFaceReversed(true);
    ASSERT_NE(cube, 0);
    const std::vector<int> faces = zilktest::FacesOfBody(cube);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript kernel;
    if (!rollback) zilktest::RollbackOff(kernel);
    kernel.Report("ZILKMILCheckBody", {Fault(25, faces[0])});
    // The crossing face's sheet, the sheet of the rest and the first face of the rest alone.
    kernel.Answer("ZILKMILFaceMakeSheetBody", zilkmil::kResultFailure, 3);
    EXPECT_EQ(Ps_Healer::UnstitchInconsistentFaces(cube, false).Count(), 0);
    // Exactly three calls: once a single face of the rest is refused too, the healer gives up and
    // does not try the remaining four of the five.
    EXPECT_EQ(kernel.Calls("ZILKMILFaceMakeSheetBody"), 3);
    EXPECT_TRUE(before.ExactlyAsItWas());
    // Checked in addition to the entities: giving up must not leave allocations behind either.
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

// The instances keep their tags and their place in the outer assembly, and what changes is the
// part they refer to. The structure gains a level: outer assembly, instance, new assembly, pieces.
TEST_F(HealerUnstitch, ThePiecesStandWhereverTheBodyWasPlaced) {
  int assembly = 0;
  const int cube = zilkmil::testing::InstancedTwice(false, &assembly);
  ASSERT_NE(cube, 0);
  const std::vector<int> faces = zilktest::FacesOfBody(cube);
  // Read before the call, because afterwards the cube has no instances left through which they
  // could be found.
  const std::vector<int> instances = zilktest::InstancesOf(cube);
  ASSERT_EQ(instances.size(), 2u);
  zilktest::KernelScript kernel;
  kernel.Report("ZILKMILCheckBody", {Fault(25, faces[0]), Fault(25, faces[1])});
  std::vector<int> pieces = UsTags(Ps_Healer::UnstitchInconsistentFaces(cube, true));
  ASSERT_EQ(zilktest::FaceCounts(pieces), (std::vector<int>{1, 1, 4}));

  EXPECT_TRUE(zilktest::InstancesOf(cube).empty()) << "no instance is left on the body";
  const int placed = zilktest::PartOf(instances[0]);
  // Both instances share one new assembly; a separate one for each placement would fail here.
  EXPECT_EQ(zilktest::PartOf(instances[1]), placed);
  EXPECT_EQ(zilkmil::testing::ClassOf(placed), zilkmil::kClassAssembly);
  std::vector<int> parts = zilktest::PartsOf(placed);
  std::sort(parts.begin(), parts.end());
  std::sort(pieces.begin(), pieces.end());
  EXPECT_EQ(parts, pieces) << "the new assembly places every piece";
  // The instance itself still sits in the assembly it was created in.
  EXPECT_EQ(zilktest::AssemblyOf(instances[0]), assembly);
}

// Re-instancing is all or nothing: a refusal at any step undoes the unstitching, and the body
// stays whole and placed where it was.
TEST_F(HealerUnstitch, ARefusedReinstancingUndoesTheUnstitching) {
  struct Case {
    const char* refused;
    int calls;  // the refused call counted from the first
  };
  // Refusals at three different steps: making the assembly, placing a piece in it, and pointing an
  // existing instance at it. The further the work has come, the more there is to take back, from
  // the sheets alone up to a filled assembly.
  const std::vector<Case> cases = {
      {"ZILKMILCreateEmptyAssembly", 1},
      {"ZILKMILInstanceCreate", 1},
      {"ZILKMILInstanceReplacePart", 1},
  };
  for (const Case& c : cases) {
    for (const bool rollback : {true, false}) {
      SCOPED_TRACE(std::string(c.refused) + (rollback ? ", rollback on" : ", rollback off"));
      const int cube = zilkmil::testing::InstancedTwice();
      ASSERT_NE(cube, 0);
      const std::vector<int> faces = zilktest::FacesOfBody(cube);
      const std::vector<int> instances = zilktest::InstancesOf(cube);
      const zilktest::PartitionState before(partition_);
      zilktest::KernelScript kernel;
      if (!rollback) zilktest::RollbackOff(kernel);
      kernel.Report("ZILKMILCheckBody", {Fault(25, faces[0])});
      kernel.Answer(c.refused, zilkmil::kResultFailure, c.calls);
      EXPECT_EQ(Ps_Healer::UnstitchInconsistentFaces(cube, true).Count(), 0);
      // Compares the instance tags themselves, so instances deleted and created anew on the cube
      // would not pass.
      EXPECT_EQ(zilktest::InstancesOf(cube), instances);
      EXPECT_TRUE(before.ExactlyAsItWas());
    }
  }
}

// No result bodies are added beforehand, so the healer has to work on the body it was constructed
// with and store the pieces as its results.
TEST_F(HealerUnstitch, SplittingTheHealersOwnBodyKeepsItsPieces) {
  const int body = zilkmil::testing::CrossingSheetFaces();
  ASSERT_NE(body, 0);
  Ps_Healer healer(body);
  healer.SplitInconsistentBodies();
  const std::vector<int> results = UsTags(healer.ResultBodies);
  EXPECT_EQ(zilktest::FaceCounts(results), (std::vector<int>{1, 1}))
      << "the pieces must not be replaced by an empty list";
  // The healer's own body survives being taken apart, unlike a result body, which is deleted once
  // its pieces replace it.
  EXPECT_TRUE(Alive(body));
  for (const int piece : results) EXPECT_TRUE(Alive(piece));
}

// The instanced body is not the one taken apart. Its instances must nevertheless end up on an
// assembly that places the complete final result: the clean body and both pieces.
TEST_F(HealerUnstitch, SplittingResultBodiesReplacesOnlyThoseTakenApart) {
  int assembly = 0;
  const int body = zilkmil::testing::InstancedTwice(false, &assembly);
  const int crossing = zilkmil::testing::CrossingSheetFaces();
  const int clean = zilkmil::testing::CrossingSheetFaces(true);
  ASSERT_NE(body, 0);
  ASSERT_NE(crossing, 0);
  ASSERT_NE(clean, 0);
  const std::vector<int> instances = zilktest::InstancesOf(body);

  Ps_Healer healer(body);
  // The clean body goes in first, so the checks below can tell that it keeps index 0 while the
  // pieces of the second entry follow it.
  healer.ResultBodies.Add(clean);
  healer.ResultBodies.Add(crossing);
  healer.SplitInconsistentBodies();

  const std::vector<int> results = UsTags(healer.ResultBodies);
  // One clean body, plus two pieces in place of the crossing one.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0], clean) << "a body that is not taken apart keeps its place";
  EXPECT_EQ(zilktest::FaceCounts({results[1], results[2]}), (std::vector<int>{1, 1}));
  EXPECT_FALSE(Alive(crossing)) << "a body taken apart goes";
  EXPECT_TRUE(Alive(body));
  EXPECT_TRUE(zilktest::InstancesOf(body).empty());
  const int placed = zilktest::PartOf(instances[0]);
  EXPECT_EQ(zilktest::PartOf(instances[1]), placed);
  std::vector<int> parts = zilktest::PartsOf(placed);
  // Sorts a copy, since the order of the parts in the assembly is not under test.
  std::vector<int> sorted = results;
  std::sort(parts.begin(), parts.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(parts, sorted);
}

// Here the instance sits on the result body that is going to be deleted. It has to be moved to the
// pieces first, or it would refer to a dead part.
TEST_F(HealerUnstitch, APlacedResultBodyHasItsInstancesFollowItsPiecesBeforeItGoes) {
  const int body = zilkmil::testing::CubeFaceReversed(true);
  const int crossing = zilkmil::testing::CrossingSheetFaces();
  ASSERT_NE(body, 0);
  ASSERT_NE(crossing, 0);
  const int assembly = zilkmil::testing::AssemblyPlacing({crossing});
  ASSERT_NE(assembly, 0);
  const std::vector<int> instances = zilktest::InstancesOf(crossing);
  ASSERT_EQ(instances.size(), 1u);

  Ps_Healer healer(body);
  healer.ResultBodies.Add(crossing);
  healer.SplitInconsistentBodies();
  EXPECT_EQ(zilktest::FaceCounts(UsTags(healer.ResultBodies)), (std::vector<int>{1, 1}));
  EXPECT_FALSE(Alive(crossing));
  const int placed = zilktest::PartOf(instances[0]);
  // Asserted, not merely expected, because the class and part queries below need a live entity.
  ASSERT_TRUE(Alive(placed)) << "no instance is left on a deleted body";
  EXPECT_EQ(zilkmil::testing::ClassOf(placed), zilkmil::kClassAssembly);
  EXPECT_EQ(zilktest::PartsOf(placed).size(), 2u);
}

// The hourglass's two vertices meet at (5, 5); its twin has them apart.
TEST_F(HealerUnstitch, AFaceIsSplitOnlyWhereTwoOfItsVerticesTouch) {
  struct Case {
    const char* name;
    bool twin;
    ZILKMILVector point;
    int faces;  // faces of the sheet afterwards
  };
  // At (5, 5) two vertices coincide and both triangles are cut, giving 2 x 2 = 4 faces. At (10, 0)
  // there is one vertex, and at (5, 0) and (5, 2) there is none, so the single face stays. In the
  // twin the vertices do not meet at (5, 5), so the same point must have no effect.
  const std::vector<Case> cases = {
      // Its u iso-line through the point cuts both of its triangles in two.
      {"the touch point", false, zilkmil::testing::V(5, 5, 0), 4},
      {"one vertex only", false, zilkmil::testing::V(10, 0, 0), 1},
      {"inside an edge", false, zilkmil::testing::V(5, 0, 0), 1},
      {"inside the face", false, zilkmil::testing::V(5, 2, 0), 1},
      {"the twin's apart vertices", true, zilkmil::testing::V(5, 5, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int sheet = zilkmil::testing::HourglassSheet(c.twin);
    ASSERT_NE(sheet, 0);
    const int face = zilktest::FacesOfBody(sheet)[0];
    const double area = Amount(face);
    const zilktest::PartitionState before(partition_);
    // The call returns nothing, so its outcome is read from the faces of the sheet afterwards.
    Ps_Healer::SplitFaceAtVerticesTouch(face, c.point);
    const std::vector<int> faces = zilktest::FacesOfBody(sheet);
    EXPECT_EQ(faces.size(), static_cast<size_t>(c.faces));
    EXPECT_NEAR(zilktest::AreaOfFaces(faces), area, 1e-9 * area);
    if (c.faces == 1) {
      // For a point that does not qualify, equal area is not enough: the partition must show no
      // change at all.
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      for (const int f : faces) EXPECT_FALSE(Ps_Healer::IsFaceFaulty(f));
    }
  }
}

TEST_F(HealerUnstitch, ARefusedOrFaultySplitIsUndone) {
  struct Case {
    const char* name;
    const char* function;
    int calls;
  };
  // Both counts have to cover the whole attempt. If one split were refused, the second could still
  // succeed; if the faulty reports ran out, the kernel's real check could accept the new faces and
  // the split would stay.
  const std::vector<Case> cases = {
      {"both splits refused", "ZILKMILFaceSplitAtParam", 2},
      {"every split face faulty", "ZILKMILFaceCheck", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int sheet = zilkmil::testing::HourglassSheet();
    ASSERT_NE(sheet, 0);
    const int face = zilktest::FacesOfBody(sheet)[0];
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript kernel;
    // The check has to succeed and report a fault, while the split has to fail with a result code,
    // so the two cases are scripted through different calls.
    if (std::string(c.function) == "ZILKMILFaceCheck") {
      kernel.Report(c.function, {Fault(22, face)}, c.calls);
    } else {
      kernel.Answer(c.function, zilkmil::kResultFailure, c.calls);
    }
    Ps_Healer::SplitFaceAtVerticesTouch(face, zilkmil::testing::V(5, 5, 0));
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

}  // namespace
