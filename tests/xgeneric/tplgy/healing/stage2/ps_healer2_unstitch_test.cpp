// The stage-2 healer's face-face inconsistency and re-instancing: crossing faces become one sheet
// each and the rest one more (a sheet of the rest taken apart goes); an inside-out solid is
// reversed once per check; under deep healing the healer's body or result bodies are taken apart
// and the new list placed wherever the body was placed, all or nothing, so that no instance is
// ever left on a body that is deleted; without deep healing nothing is taken apart.
#include <algorithm>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage2/ps_healer2.h"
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
using zilktest::FaceCounts;
using zilktest::FacesOfBody;
using zilktest::Fault;
using zilktest::InstancesOf;
using zilktest::PartOf;
using zilktest::Sorted;

std::vector<int> Us2Tags(const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  std::vector<int> out;
  for (int i = 0; i < bodies.Count(); ++i) out.push_back(Ps_TagValue(bodies[i]));
  return out;
}

std::vector<int> Us2Tags(const ZILKDynamicArray<int>& bodies) {
  return std::vector<int>(bodies.begin(), bodies.begin() + bodies.Count());
}

void Us2Set(Gk_Option* option, bool value) {
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->SetValue(value).IsFailure());
}

// The bodies of the partition but those listed.
std::vector<int> Us2BodiesBut(int partition, const std::vector<int>& gone) {
  std::vector<int> left;
  for (const int body : zilktest::BodiesOf(partition))
    if (std::find(gone.begin(), gone.end(), body) == gone.end()) left.push_back(body);
  return Sorted(left);
}

// Every instance refers to a live part.
void Us2ExpectPlacedOnLiveParts(const std::vector<int>& instances) {
  for (const int instance : instances) {
    ASSERT_TRUE(Alive(instance));
    EXPECT_TRUE(Alive(PartOf(instance))) << "an instance is left on a deleted part";
  }
}

const char* const kUs2Warning =
    "One or more Faces causing face-face-inconsistency in body are found. Unstitching them into "
    "separate sheet bodies and making separate sheet body for rest all faces.";

using Healer2Unstitch = ConnectorSession;

// The real check of each fixture names its crossing faces: each becomes a one-face sheet and the
// rest one more; the pieces cover the body's area, the body stays, and nothing but the body and
// its pieces is left (a sheet of the rest taken apart in turn goes). Deep healing is not needed
// to take one body apart.
TEST_F(Healer2Unstitch, CrossingAndOverlappingFacesGiveOneSheetEachAndOneOfTheRest) {
  struct Case {
    const char* name;
    int (*build)(bool);
    bool onlyOneReported;     // the first check names only the first crossing face
    std::vector<int> counts;  // face counts of the pieces, smallest first
  };
  const std::vector<Case> cases = {
      {"crossing sheet faces", &zilkmil::testing::CrossingSheetFaces, false, {1, 1}},
      {"overlapping lumps", &zilkmil::testing::OverlappingLumps, false, {1, 1, 1, 1, 1, 1, 6}},
      {"overlapping lumps, one face reported",
       &zilkmil::testing::OverlappingLumps,
       true,
       {1, 1, 1, 1, 1, 1, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = c.build(false);
    ASSERT_NE(body, 0);
    const std::vector<int> faces = FacesOfBody(body);
    std::vector<int> crossing;
    for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(body))
      if (fault.code == zilkmil::kFaultFacesInconsistent &&
          std::find(crossing.begin(), crossing.end(), fault.entity) == crossing.end())
        crossing.push_back(fault.entity);
    ASSERT_FALSE(crossing.empty());
    const double area = zilktest::AreaOfFaces(faces);
    std::vector<std::string> names;
    for (const int face : faces) names.push_back(zilkmil::testing::NameOf(face));

    const std::vector<int> bodiesBefore = zilktest::BodiesOf(partition_);
    zilktest::TextEventRecorder texts;
    std::vector<int> pieces;
    {
      zilktest::KernelScript kernel;
      if (c.onlyOneReported) kernel.Report("ZILKMILCheckBody", {Fault(25, crossing[0])});
      pieces = Us2Tags(Ps_Healer2::UnstitchInconsistentFaces(body, false));
    }
    if (!c.counts.empty()) {
      EXPECT_EQ(FaceCounts(pieces), c.counts);
    }
    const std::vector<int> counts = FaceCounts(pieces);
    const long single = std::count(counts.begin(), counts.end(), 1);
    EXPECT_GE(single, c.onlyOneReported ? 1 : static_cast<long>(crossing.size()))
        << "one sheet per crossing face";
    int total = 0;
    for (const int n : counts) total += n;
    EXPECT_EQ(total, static_cast<int>(faces.size())) << "every face is in exactly one piece";
    EXPECT_NEAR(zilktest::AreaOfBodies(pieces), area, 1e-6 * area);
    std::vector<std::string> pieceNames;
    for (const int piece : pieces)
      for (const int face : FacesOfBody(piece))
        pieceNames.push_back(zilkmil::testing::NameOf(face));
    std::sort(names.begin(), names.end());
    std::sort(pieceNames.begin(), pieceNames.end());
    EXPECT_EQ(pieceNames, names) << "each piece keeps its faces' names";
    EXPECT_FALSE(texts.Warnings().empty());
    EXPECT_EQ(texts.Warnings()[0], kUs2Warning);
    EXPECT_TRUE(Alive(body)) << "the body is never deleted here";
    EXPECT_EQ(FacesOfBody(body), faces);

    // Nothing but the pieces is new: a sheet of the rest taken apart in turn is gone.
    std::vector<int> expected = bodiesBefore;
    expected.insert(expected.end(), pieces.begin(), pieces.end());
    EXPECT_EQ(Us2BodiesBut(partition_, {}), Sorted(expected));
  }
}

// Reversing the inside-out solid once mends it; a second reversal would bring the fault back.
TEST_F(Healer2Unstitch, AnInsideOutSolidIsReversedOncePerCheckAndEndsWithPositiveVolume) {
  struct Case {
    const char* name;
    int records;  // scripted inside-out records; -1: the kernel's own check
    int reversals;
  };
  const std::vector<Case> cases = {
      {"the kernel's check", -1, 1},
      {"two records", 2, 1},
      {"three records", 3, 1},
      {"no inside-out record", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::SolidInsideOut();
    const int twin = zilkmil::testing::SolidInsideOut(true);
    ASSERT_NE(body, 0);
    ASSERT_NE(twin, 0);
    const double volume = Amount(twin);
    ASSERT_GT(volume, 0.0);
    zilktest::KernelScript kernel;
    if (c.records >= 0) {
      std::vector<ZILKMILCheckError> script(static_cast<size_t>(c.records), Fault(3, body));
      script.push_back(Fault(22, 0));
      kernel.Report("ZILKMILCheckBody", script);
    }
    EXPECT_EQ(Ps_Healer2::UnstitchInconsistentFaces(body, false).Count(), 0);
    ASSERT_TRUE(Alive(body));
    EXPECT_EQ(kernel.Calls("ZILKMILReverseBodyOrientation"), c.reversals);
    if (c.reversals == 1) {
      EXPECT_NEAR(Amount(body), volume, 1e-6 * volume);
    }
    EXPECT_EQ(zilktest::InsideOut(body), c.reversals == 0);
  }
}

// The crossing sheet placed twice: under deep healing its pieces stand under one new assembly
// that both instances place; the body itself stays for the caller to delete.
TEST_F(Healer2Unstitch, TheHealersPlacedBodyIsReplacedByANewAssemblyOfItsPieces) {
  Us2Set(Ps_OptionDoc::DeepHealing, true);
  int assembly = 0;
  const int body = zilkmil::testing::InstancedCrossingSheet(false, &assembly);
  ASSERT_NE(body, 0);
  const std::vector<int> instances = InstancesOf(body);
  ASSERT_EQ(instances.size(), 2u);
  const double area = zilktest::AreaOfFaces(FacesOfBody(body));

  Ps_Healer2 healer(body);
  healer.SplitInconsistentBodies();
  const std::vector<int> pieces = Us2Tags(healer.GetResultBodies());
  ASSERT_EQ(FaceCounts(pieces), (std::vector<int>{1, 1}));
  EXPECT_NEAR(zilktest::AreaOfBodies(pieces), area, 1e-6 * area);
  for (const int piece : pieces) EXPECT_EQ(zilkmil::testing::FaultCount(piece), 0);

  EXPECT_TRUE(Alive(body));
  EXPECT_TRUE(InstancesOf(body).empty()) << "no instance is left on the body";
  const int placed = PartOf(instances[0]);
  EXPECT_EQ(PartOf(instances[1]), placed) << "both instances place the same new assembly";
  EXPECT_NE(placed, assembly);
  EXPECT_EQ(zilkmil::testing::ClassOf(placed), zilkmil::kClassAssembly);
  EXPECT_EQ(Sorted(zilktest::PartsOf(placed)), Sorted(pieces));
  for (const int instance : instances) EXPECT_EQ(zilktest::AssemblyOf(instance), assembly);
}

// Re-instancing is all or nothing: when the new assembly, one of its instances or a re-pointing
// is refused, the instances place the body as before and nothing stands in its place (a list
// handed out would have the body deleted under its instances). The healer's own body comes back
// exactly as it was; result bodies taken apart are made whole again and what the healer made
// for the body's place goes.
TEST_F(Healer2Unstitch, ARefusedReinstancingHandsOutNothingAndKeepsTheBodyPlaced) {
  const std::vector<const char*> refusals = {"ZILKMILCreateEmptyAssembly", "ZILKMILInstanceCreate",
                                             "ZILKMILInstanceReplacePart"};
  for (const char* refused : refusals) {
    for (const bool rollback : {true, false}) {
      for (const bool withResults : {false, true}) {
        SCOPED_TRACE(std::string(refused) + (rollback ? ", rollback on" : ", rollback off") +
                     (withResults ? ", result bodies" : ", the body itself"));
        Us2Set(Ps_OptionDoc::DeepHealing, true);
        int assembly = 0;
        // With result bodies the placed body is clean; the crossing sheet is one of its results.
        const int body = zilkmil::testing::InstancedCrossingSheet(withResults, &assembly);
        ASSERT_NE(body, 0);
        const std::vector<int> instances = InstancesOf(body);
        Ps_Healer2 healer(body);
        std::vector<int> results;
        if (withResults) {
          results = {zilkmil::testing::CrossingSheetFaces(true),
                     zilkmil::testing::CrossingSheetFaces()};
          for (const int result : results) {
            ASSERT_NE(result, 0);
            healer.ResultBodies.Add(result);
          }
        }
        const zilktest::PartitionState before(partition_);
        const std::vector<int> remaining = Us2BodiesBut(partition_, results);

        {
          zilktest::KernelScript kernel;
          if (!rollback) zilktest::RollbackOff(kernel);
          kernel.Answer(refused, zilkmil::kResultFailure);
          healer.SplitInconsistentBodies();
          EXPECT_EQ(kernel.Calls(refused), 1);
        }

        EXPECT_EQ(healer.ResultBodies.Count(), 0);
        ASSERT_TRUE(Alive(body));
        EXPECT_EQ(InstancesOf(body), instances);
        for (const int instance : instances) EXPECT_EQ(zilktest::AssemblyOf(instance), assembly);
        EXPECT_EQ(FacesOfBody(body).size(), 2u);
        if (withResults) {
          EXPECT_EQ(Us2BodiesBut(partition_, {}), remaining)
              << "no piece is left, and the results made for the body's place go";
        } else {
          EXPECT_TRUE(before.ExactlyAsItWas());
        }
        Us2ExpectPlacedOnLiveParts(instances);
      }
    }
  }
}

// Result bodies present: under deep healing the crossing one gives way to its pieces at its place
// in the order (and goes), the clean one stays; without it nothing is split, but the results are
// placed wherever the body was, both ways.
TEST_F(Healer2Unstitch, ResultBodiesAreTakenApartOnlyUnderDeepHealingAndPlacedEitherWay) {
  for (const bool deep : {true, false}) {
    SCOPED_TRACE(deep ? "deep healing" : "no deep healing");
    Us2Set(Ps_OptionDoc::DeepHealing, deep);
    int assembly = 0;
    const int body = zilkmil::testing::InstancedCrossingSheet(true, &assembly);
    const int clean = zilkmil::testing::CrossingSheetFaces(true);
    const int crossing = zilkmil::testing::CrossingSheetFaces();
    ASSERT_NE(body, 0);
    ASSERT_NE(clean, 0);
    ASSERT_NE(crossing, 0);
    const std::vector<int> instances = InstancesOf(body);

    Ps_Healer2 healer(body);
    healer.ResultBodies.Add(clean);
    healer.ResultBodies.Add(crossing);
    healer.SplitInconsistentBodies();

    const std::vector<int> results = Us2Tags(healer.ResultBodies);
    ASSERT_EQ(results.size(), deep ? 3u : 2u);
    EXPECT_EQ(results[0], clean) << "a body that is not taken apart keeps its place";
    if (deep) {
      EXPECT_EQ(FaceCounts({results[1], results[2]}), (std::vector<int>{1, 1}));
      EXPECT_FALSE(Alive(crossing)) << "a body taken apart goes";
    } else {
      EXPECT_EQ(results[1], crossing);
      EXPECT_EQ(FacesOfBody(crossing).size(), 2u);
    }
    EXPECT_TRUE(Alive(body));
    EXPECT_TRUE(InstancesOf(body).empty());
    const int placed = PartOf(instances[0]);
    EXPECT_EQ(PartOf(instances[1]), placed);
    EXPECT_EQ(Sorted(zilktest::PartsOf(placed)), Sorted(results));
    Us2ExpectPlacedOnLiveParts(instances);
  }
}

// A result body that an assembly places is taken apart with its instance following its pieces;
// when the body's own instances (in another partition, which the kernel refuses to mix) cannot
// follow the new list, the result body is made whole and placed again, and stays.
TEST_F(Healer2Unstitch, APlacedResultBodyIsMadeWholeAgainWhenTheBodyCannotBeReplaced) {
  Us2Set(Ps_OptionDoc::DeepHealing, true);
  int elsewhere = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&elsewhere), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(elsewhere), zilkmil::kResultOk);
  int assembly = 0;
  const int body = zilkmil::testing::InstancedCrossingSheet(true, &assembly);
  ASSERT_NE(body, 0);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), zilkmil::kResultOk);
  const int crossing = zilkmil::testing::CrossingSheetFaces();
  ASSERT_NE(crossing, 0);
  const int holder = zilkmil::testing::AssemblyPlacing({crossing});
  ASSERT_NE(holder, 0);
  const std::vector<int> held = InstancesOf(crossing);
  ASSERT_EQ(held.size(), 1u);
  const std::vector<int> instances = InstancesOf(body);
  const zilktest::PartitionState before(partition_);
  const zilktest::PartitionState beforeElsewhere(elsewhere);

  Ps_Healer2 healer(body);
  healer.ResultBodies.Add(crossing);
  zilktest::KernelScript kernel;
  healer.SplitInconsistentBodies();
  EXPECT_GE(kernel.Calls("ZILKMILCreateEmptyAssembly"), 2)
      << "the result body's pieces were placed";

  EXPECT_EQ(healer.ResultBodies.Count(), 0);
  ASSERT_TRUE(Alive(crossing)) << "a placed result body is kept";
  EXPECT_EQ(FacesOfBody(crossing).size(), 2u);
  EXPECT_EQ(InstancesOf(crossing), held);
  EXPECT_EQ(zilktest::PartsOf(holder), std::vector<int>{crossing});
  EXPECT_EQ(InstancesOf(body), instances);
  Us2ExpectPlacedOnLiveParts(instances);
  Us2ExpectPlacedOnLiveParts(held);
  EXPECT_EQ(before.NewEntities(), 0) << "no piece or assembly is left behind";
  EXPECT_TRUE(before.ExactlyAsItWas());
  EXPECT_TRUE(beforeElsewhere.ExactlyAsItWas());
}

TEST_F(Healer2Unstitch, WithoutDeepHealingTheHealersOwnBodyIsLeftAlone) {
  const int body = zilkmil::testing::InstancedCrossingSheet();
  ASSERT_NE(body, 0);
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript kernel;
  Ps_Healer2 healer(body);
  healer.SplitInconsistentBodies();
  EXPECT_EQ(healer.ResultBodies.Count(), 0);
  EXPECT_EQ(kernel.Calls("ZILKMILCheckBody"), 0);
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// A dropped body goes only once no instance refers to it; every refusal on the way leaves the
// instances and the body as they were.
TEST_F(Healer2Unstitch, ReplacingAPartByAnEmptyAssemblyNeverLeavesAnInstanceOnADeletedBody) {
  struct Case {
    const char* name;
    bool placed;
    const char* refused;  // null: nothing refused
  };
  const std::vector<Case> cases = {
      {"not placed", false, nullptr},
      {"placed twice", true, nullptr},
      {"instances unknown", true, "ZILKMILPartGetReferringInstances"},
      {"assembly refused", true, "ZILKMILCreateEmptyAssembly"},
      {"re-pointing refused", true, "ZILKMILInstanceReplacePart"},
      {"deletion refused", true, "ZILKMILDeleteEntity"},
      {"deletion of an unplaced body refused", false, "ZILKMILDeleteEntity"},
  };
  for (const Case& c : cases) {
    for (const bool rollback : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback on" : ", rollback off"));
      int assembly = 0;
      const int body = c.placed ? zilkmil::testing::InstancedTwice(false, &assembly)
                                : zilkmil::testing::CubeFaceReversed(true);
      ASSERT_NE(body, 0);
      const std::vector<int> instances = InstancesOf(body);
      ASSERT_EQ(instances.size(), c.placed ? 2u : 0u);
      const zilktest::PartitionState before(partition_);
      const std::vector<int> others = Us2BodiesBut(partition_, {body});

      Ps_Healer2 healer(body);
      bool replaced = false;
      {
        zilktest::KernelScript kernel;
        if (!rollback) zilktest::RollbackOff(kernel);
        if (c.refused != nullptr) kernel.Answer(c.refused, zilkmil::kResultFailure);
        replaced = healer.ReplacePartByAssembly();
      }

      EXPECT_EQ(replaced, c.refused == nullptr);
      Us2ExpectPlacedOnLiveParts(instances);
      if (!replaced) {
        EXPECT_TRUE(Alive(body));
        EXPECT_TRUE(before.ExactlyAsItWas());
        continue;
      }
      EXPECT_FALSE(Alive(body));
      EXPECT_EQ(Us2BodiesBut(partition_, {}), others) << "only the body went";
      if (!c.placed) continue;
      const int emptied = PartOf(instances[0]);
      EXPECT_EQ(PartOf(instances[1]), emptied);
      EXPECT_EQ(zilkmil::testing::ClassOf(emptied), zilkmil::kClassAssembly);
      EXPECT_TRUE(zilktest::PartsOf(emptied).empty());
      for (const int instance : instances) EXPECT_EQ(zilktest::AssemblyOf(instance), assembly);
    }
  }
}

}  // namespace
