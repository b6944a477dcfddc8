// The records the healers hand to and take from the kernel's checks and repairs: check options
// built by field number, the owners of fault arrays and tracks, fault lists copied and compared.
#include "ProtectedInterfaces/ps_kernelfaults.h"

#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kerneltrack.h"
#include "connector_fixture.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"
#include "zilktest/test_models.h"

namespace {

using KernelFaults = ConnectorSession;

int HkImport(const std::string& name) {
  int body = 0;
  EXPECT_EQ(zilkmil::ImportBrepFile(zilktest::KernelModel(name).c_str(), &body), zilkmil::kResultOk)
      << name;
  return body;
}

// The ten fields of a record as the builder counts them.
template <class Options>
std::vector<int> HkFields(const Options& options) {
  std::vector<int> fields;
  for (int f = 1; f <= 10; ++f) fields.push_back(options.Field(f));
  return fields;
}

// Settings as the healers name them: fields not named keep the library's defaults.
TEST(CheckOptions, OnlyTheNamedFieldsChange) {
  const ZILKMILBodyCheckOpt defaults;
  // Field 1 1000, field 2 off, field 8 on, the others at their defaults.
  const Ps_BodyCheckOptions mend = Ps_HealerBodyCheck().WithCorruption();
  EXPECT_EQ(mend.Get().max_faults, 1000);
  EXPECT_EQ(mend.Get().check_geometry, 0);
  EXPECT_EQ(mend.Get().check_face_face, defaults.check_face_face);
  EXPECT_EQ(mend.Get().check_corruption, 1) << "field 8 is off by default and named on here";
  EXPECT_EQ(HkFields(mend),
            (std::vector<int>{1000, 0, 1, defaults.check_face_face, 1, 1, 1, 1, 1, 1}));

  // Fields 3 to 10 on with one fault at most.
  const Ps_BodyCheckOptions all = Ps_BodyCheckOptions().Limit(1).WithCorruption();
  EXPECT_EQ(HkFields(all), (std::vector<int>{1, defaults.check_geometry, 1, 1, 1, 1, 1, 1, 1, 1}));

  // The other records count their own fields: field 2 of the face options is its geometry level,
  // fields 3 and 5 of the edge options its vertex and tolerance switches.
  const Ps_FaceCheckOptions face = Ps_FaceCheckOptions().Limit(5).WithoutGeometry();
  EXPECT_EQ(face.Get().max_faults, 5);
  EXPECT_EQ(face.Get().geometry_level, 0);
  EXPECT_EQ(face.Get().check_self_intersection, 1);
  EXPECT_EQ(face.Get().check_vertices, ZILKMILFaceCheckOpt().check_vertices);
  const Ps_EdgeCheckOptions edge =
      Ps_EdgeCheckOptions().WithoutGeometry().WithVertices().WithTolerance();
  EXPECT_EQ(edge.Get().check_geometry, 0);
  EXPECT_EQ(edge.Get().check_vertices, 1);
  EXPECT_EQ(edge.Get().check_tolerance, 1);
  EXPECT_EQ(edge.Get().max_faults, ZILKMILEdgeCheckOpt().max_faults);
  const Ps_GeomCheckOptions geometry = Ps_GeomCheckOptions().Limit(1).WithoutGeometry();
  EXPECT_EQ(geometry.Get().max_faults, 1);
  EXPECT_EQ(geometry.Get().level, 0);

  // A field number outside the record reads 0.
  const Ps_BodyCheckOptions limited = Ps_BodyCheckOptions().Limit(7);
  EXPECT_EQ(HkFields(limited)[0], 7);
  EXPECT_EQ(limited.Field(0), 0);
  EXPECT_EQ(limited.Field(11), 0);
}

// Each named switch of the body options sets its own field, counted as the kernel counts them,
// and no other.
TEST(CheckOptions, EachNamedSwitchSetsItsOwnField) {
  using Switch = Ps_BodyCheckOptions& (Ps_BodyCheckOptions::*)();
  const struct {
    const char* name;
    Switch on;
    Switch off;
    int field;
  } cases[] = {
      {"geometry", &Ps_BodyCheckOptions::WithGeometry, &Ps_BodyCheckOptions::WithoutGeometry, 2},
      {"boxes", &Ps_BodyCheckOptions::WithBoxes, &Ps_BodyCheckOptions::WithoutBoxes, 3},
      {"face-face", &Ps_BodyCheckOptions::WithFaceFace, &Ps_BodyCheckOptions::WithoutFaceFace, 4},
      {"loops", &Ps_BodyCheckOptions::WithLoops, &Ps_BodyCheckOptions::WithoutLoops, 5},
      {"face geometry", &Ps_BodyCheckOptions::WithFaceGeometry,
       &Ps_BodyCheckOptions::WithoutFaceGeometry, 6},
      {"edges", &Ps_BodyCheckOptions::WithEdges, &Ps_BodyCheckOptions::WithoutEdges, 7},
      {"corruption", &Ps_BodyCheckOptions::WithCorruption, &Ps_BodyCheckOptions::WithoutCorruption,
       8},
      {"regions", &Ps_BodyCheckOptions::WithRegions, &Ps_BodyCheckOptions::WithoutRegions, 9},
      {"orientation", &Ps_BodyCheckOptions::WithOrientation,
       &Ps_BodyCheckOptions::WithoutOrientation, 10},
  };
  const std::vector<int> defaults = HkFields(Ps_BodyCheckOptions());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int value : {0, 1}) {
      Ps_BodyCheckOptions options;
      (options.*(value != 0 ? c.on : c.off))();
      std::vector<int> expected = defaults;
      expected[c.field - 1] = value;
      EXPECT_EQ(HkFields(options), expected);
    }
  }
}

// The limit reaches the kernel: a body with several faults reports one when asked for one.
TEST_F(KernelFaults, TheLimitReachesTheCheck) {
  const int body = HkImport("box10_gap.brep");
  ASSERT_NE(body, 0);
  Ps_KernelFaults faults;
  const Ps_BodyCheckOptions all = Ps_BodyCheckOptions().Limit(1000);
  ASSERT_EQ(ZILKMILCheckBody(body, all.Data(), faults.count(), faults.out()), zilkmil::kResultOk);
  ASSERT_GT(faults.Count(), 1) << "the gapped box must have several faults";
  const Ps_BodyCheckOptions one = Ps_BodyCheckOptions().Limit(1);
  ASSERT_EQ(ZILKMILCheckBody(body, one.Data(), faults.count(), faults.out()), zilkmil::kResultOk);
  EXPECT_EQ(faults.Count(), 1);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
}

// The owner gives back every array it was handed, also when it serves a check and its re-check;
// its copy is a list of the connector's own that outlives the array.
TEST_F(KernelFaults, OwnerReleasesEveryArrayAndCopiesOut) {
  const int body = HkImport("box10.brep");
  ASSERT_NE(body, 0);
  const std::vector<ZILKMILCheckError> scripted = {
      zilktest::Fault(25, body + 1, body + 2, {1, 2, 3}), zilktest::Fault(6, body + 3, body + 4)};
  zilktest::KernelScript script;
  script.Report("ZILKMILCheckBody", scripted, 2);
  const zilktest::PartitionState before(partition_);
  Ps_FaultList kept;
  {
    Ps_KernelFaults faults;
    const Ps_BodyCheckOptions options;
    ASSERT_EQ(PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out()),
              zilkmil::kResultOk);
    ASSERT_EQ(faults.Count(), 2);
    EXPECT_EQ(before.NewAllocations(), 1);
    // The re-check into the same owner: the first array goes back before the second comes.
    ASSERT_EQ(PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out()),
              zilkmil::kResultOk);
    EXPECT_EQ(before.NewAllocations(), 1);
    EXPECT_TRUE(faults.Has(6));
    EXPECT_FALSE(faults.Has(7));
    kept = faults.Copy();
    // The real check of the sound box, into the same owner: nothing reported.
    ASSERT_EQ(PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out()),
              zilkmil::kResultOk);
    EXPECT_TRUE(faults.IsEmpty());
  }
  EXPECT_TRUE(before.NothingLeftBehind());
  ASSERT_EQ(kept.Count(), 2);
  EXPECT_TRUE(Ps_Faults::Same(kept[0], scripted[0]));
  EXPECT_TRUE(Ps_Faults::Same(kept[1], scripted[1]));
  EXPECT_EQ(Ps_Faults::Find(kept, 6), 1);
  EXPECT_EQ(Ps_Faults::Find(kept, 34), -1);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
}

// Two passes compare whole records in order; a copy changes apart from its original.
TEST(FaultLists, CompareWholeRecordsInOrderAndCopyApart) {
  const ZILKMILCheckError a = zilktest::Fault(25, 10, 11, {0.5, 0, 0});
  const ZILKMILCheckError b = zilktest::Fault(6, 12, 13, {1, 1, 1});
  auto list = [](std::vector<ZILKMILCheckError> records) {
    Ps_FaultList l;
    for (const ZILKMILCheckError& r : records) l.Add(r);
    return l;
  };
  ZILKMILCheckError otherCode = a, otherEntity = a, otherSecond = a, otherPosition = a;
  otherCode.code = 26;
  otherEntity.entity = 99;
  otherSecond.entity_2 = 0;
  otherPosition.position.x += 1e-12;
  ZILKMILCheckError otherState = a;
  otherState.state = 3;  // the word no healer reads
  const struct {
    const char* name;
    Ps_FaultList other;
    bool same;
  } cases[] = {
      {"the same records", list({a, b}), true},
      {"another order", list({b, a}), false},
      {"one record fewer", list({a}), false},
      {"another code", list({otherCode, b}), false},
      {"another first entity", list({otherEntity, b}), false},
      {"another second entity", list({otherSecond, b}), false},
      {"a position off by a hair", list({otherPosition, b}), false},
      {"only the unread word differs", list({otherState, b}), true},
  };
  const Ps_FaultList reference = list({a, b});
  for (const auto& c : cases) {
    EXPECT_EQ(Ps_Faults::Same(reference, c.other), c.same) << c.name;
    EXPECT_EQ(Ps_Faults::Same(c.other, reference), c.same) << c.name;
  }
  EXPECT_TRUE(Ps_Faults::Same(Ps_FaultList(), Ps_FaultList()));

  Ps_FaultList copy = Ps_Faults::Copy(reference);
  EXPECT_FALSE(copy.SharesStorageWith(reference));
  copy[0].code = 1;
  copy.Add(a);
  EXPECT_EQ(reference.Count(), 2);
  EXPECT_EQ(reference[0].code, 25);

  ZILKDynamicArray<int> tags;
  tags.Add(3);
  ZILKDynamicArray<int> tagCopy = Ps_CopyArray(tags);
  tagCopy[0] = 4;
  EXPECT_EQ(tags[0], 3);
}

// The track owner gives back what a boolean filled in, also when it is made to serve again.
TEST_F(KernelFaults, TrackOwnerReleasesWhatTheKernelFilled) {
  const int target = HkImport("box10.brep");
  int tool = HkImport("box10.brep");
  ZILKMILMorphDef shift;
  shift.matrix[0][3] = 5.0;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&shift, &transform), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(tool, transform, 1e-6), zilkmil::kResultOk);
  const zilktest::PartitionState before(partition_);
  for (bool serveAgain : {false, true}) {
    SCOPED_TRACE(serveAgain ? "served again" : "out of scope");
    const int copy = [&] {
      int c = 0;
      EXPECT_EQ(ZILKMILCopyEntity(target, &c), zilkmil::kResultOk);
      return c;
    }();
    int toolCopy = 0;
    ASSERT_EQ(ZILKMILCopyEntity(tool, &toolCopy), zilkmil::kResultOk);
    const long allocations = before.NewAllocations();
    {
      Ps_KernelTrack track;
      ZILKMILBodyBooleanOpt options;
      ZILKMILBooleanResult result;
      ASSERT_EQ(ZILKMILBodyDoBoolean2(copy, 1, &toolCopy, &options, track.out(), &result),
                zilkmil::kResultOk);
      ASSERT_EQ(ZILKMILBooleanMemoryFree(&result), zilkmil::kResultOk);
      EXPECT_GT(track.RecordCount(), 0) << "the union splits and merges faces";
      EXPECT_GT(before.NewAllocations(), allocations);
      if (serveAgain) {
        EXPECT_NE(track.out(), nullptr);
        EXPECT_EQ(track.RecordCount(), 0);
        EXPECT_EQ(before.NewAllocations(), allocations);
      }
    }
    EXPECT_EQ(before.NewAllocations(), allocations);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &copy), zilkmil::kResultOk);
  }
  const int bodies[] = {target, tool};
  ASSERT_EQ(ZILKMILDeleteEntity(2, bodies), zilkmil::kResultOk);
}

}  // namespace
