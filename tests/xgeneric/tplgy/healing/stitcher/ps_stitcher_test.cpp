// The stitcher on real sheets: the six unshared faces of a cube sewn into a valid solid by both
// variants, the list rewritten in order, failed sewings (problem groups, failing checks, a refused
// kernel call) leaving the inputs listed and nothing made behind, fault 20 mended by a point, the
// tolerances taken from the face areas for one sewing only, and the task events around it.
#include "tplgy/healing/stitcher/ps_stitcher.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/test_models.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;

using StcBodyList = Ps_Stitcher::BodyList;

// A plane sheet of one rectangular face in z = 0 from the origin, built through the topology
// description: the sheet call refuses sides shorter than the precision, which the sewing's
// fixtures need.
int StcRectangle(double length, double width) {
  return zilkmil::testing::PolygonSheet(
      "rectangle", {{0, 0, 0}, {length, 0, 0}, {length, width, 0}, {0, width, 0}}, {0, 1, 2, 3});
}

StcBodyList StcList(const std::vector<int>& tags) {
  StcBodyList list;
  for (int tag : tags) list.Add(Ps_TagPointer<Ps_BodyTag>(tag));
  return list;
}

std::vector<int> StcTags(const StcBodyList& list) {
  std::vector<int> tags;
  for (int i = 0; i < list.Count(); ++i) tags.push_back(Ps_TagValue(list[i]));
  return tags;
}

int StcType(int body) {
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  return type;
}

// Which variant a case runs: the option that chooses it.
struct StcVariant {
  const char* name;
  bool rollback;
};
const StcVariant kStcVariants[] = {{"sewing copies", true}, {"sewing in place", false}};

class StitcherTest : public TopologySession {
 protected:
  void UseVariant(const StcVariant& variant) {
    ASSERT_TRUE(Ps_OptionDoc::RollbackSewOnError->SetValue(variant.rollback).IsSuccess());
  }

  // The two faces of the test library's crossing-faces body as two sheets, the body itself
  // deleted; its area in `area`. Empty when a step fails.
  std::vector<int> CrossingSheets(double& area) {
    const int crossing = zilkmil::testing::CrossingSheetFaces();
    EXPECT_NE(crossing, 0);
    if (crossing == 0) return {};
    area = Amount(crossing);
    std::vector<int> sheets;
    for (int face : List(ZILKMILBodyGetFaces, crossing)) {
      int sheet = 0;
      EXPECT_EQ(ZILKMILFaceMakeSheetBody(1, &face, &sheet), zilkmil::kResultOk);
      if (sheet == 0) return {};
      sheets.push_back(sheet);
    }
    int dead = crossing;
    EXPECT_EQ(ZILKMILDeleteEntity(1, &dead), zilkmil::kResultOk);
    return sheets;
  }

  static void ExpectCubeSolid(int body) {
    EXPECT_EQ(StcType(body), zilkmil::kBodyTypeSolid);
    EXPECT_EQ(FaultCount(body), 0);
    EXPECT_EQ(List(ZILKMILBodyGetFaces, body).size(), 6u);
    EXPECT_NEAR(Amount(body), 1000.0, 1e-9);
  }
};

// The six unshared faces of the 10 mm cube close into one valid solid of volume 1000 with the
// default series, by either variant; the sheets sewn are gone or became the solid.
TEST_F(StitcherTest, CubeFacesSewnIntoOneSolid) {
  for (const StcVariant& variant : kStcVariants) {
    SCOPED_TRACE(variant.name);
    UseVariant(variant);
    const std::vector<int> sheets = SheetsOf("box10.brep");
    ASSERT_EQ(sheets.size(), 6u);
    StcBodyList list = StcList(sheets);
    zilktest::TaskEventRecorder tasks;
    Ps_Stitcher stitcher;
    EXPECT_EQ(stitcher.Stitch(list, true), zilk_result::kSuccess);
    ASSERT_EQ(list.Count(), 1);
    const int solid = Ps_TagValue(list[0]);
    ExpectCubeSolid(solid);
    for (int sheet : sheets) {
      if (sheet != solid) {
        EXPECT_FALSE(Alive(sheet)) << sheet;
      }
    }
    EXPECT_EQ(PartitionBodies(), std::vector<int>{solid});
    EXPECT_FALSE(stitcher.HasProblemGroups());
    EXPECT_FALSE(stitcher.HasCheckFaults());
    EXPECT_EQ(tasks.Names(), (std::vector<std::string>{"StitchStart", "StitchEnd"}));
    ASSERT_EQ(tasks.Events().size(), 2u);
    EXPECT_EQ(tasks.Events()[0].level, 50);
    EXPECT_EQ(tasks.Events()[1].result, zilk_result::kSuccess);
    EXPECT_EQ(tasks.Events()[1].task, "Stitch");
    int body = solid;
    ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

// The non-sheet bodies keep their order in front; the sewn bodies follow them.
TEST_F(StitcherTest, SolidsFirstThenTheSewnBodies) {
  for (const StcVariant& variant : kStcVariants) {
    SCOPED_TRACE(variant.name);
    UseVariant(variant);
    const int first = Import(zilktest::KernelModel("cylinder_r3_h20.brep"));
    const int second = Import(zilktest::KernelModel("sphere_r5.brep"));
    std::vector<int> sheets = SheetsOf("box10.brep");
    std::vector<int> order = {sheets[0], second,    sheets[1], sheets[2],
                              first,     sheets[3], sheets[4], sheets[5]};
    StcBodyList list = StcList(order);
    Ps_Stitcher stitcher;
    EXPECT_EQ(stitcher.Stitch(list, false), zilk_result::kSuccess);
    const std::vector<int> after = StcTags(list);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], second);
    EXPECT_EQ(after[1], first);
    ExpectCubeSolid(after[2]);
    for (int body : after) {
      int tag = body;
      ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    }
    EXPECT_TRUE(PartitionBodies().empty());
  }
}

// requireTwo with one body sews nothing and fires only the task's two events; without it, the
// same list goes to the kernel.
TEST_F(StitcherTest, RequireTwoLeavesASingleBody) {
  const std::vector<int> sheets = SheetsOf("box10.brep");
  for (size_t i = 1; i < sheets.size(); ++i) {
    int tag = sheets[i];
    ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
  }
  const int sheet = sheets[0];
  int stages = 0;
  ZILKEventSubscription stageCount(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    if (dynamic_cast<const ZILKStartConversionStageEvent*>(&event) != nullptr) ++stages;
  });
  zilktest::TaskEventRecorder tasks;
  zilktest::KernelScript script;
  StcBodyList list = StcList({sheet});
  Ps_Stitcher stitcher;
  EXPECT_EQ(stitcher.Stitch(list, true), zilk_result::kSuccess);
  EXPECT_EQ(StcTags(list), std::vector<int>{sheet});
  EXPECT_EQ(script.Calls("ZILKMILStitchBodies"), 0);
  EXPECT_EQ(stages, 0);
  EXPECT_EQ(tasks.Names(), (std::vector<std::string>{"StitchStart", "StitchEnd"}));

  // Handed to the kernel alone, the sheet comes back unsewn: that is a failed sewing, and the
  // sheet stays listed as it was.
  EXPECT_EQ(stitcher.Stitch(list, false), Ps_Stitcher::kSewingFailed);
  EXPECT_EQ(script.Calls("ZILKMILStitchBodies"), 1);
  EXPECT_EQ(stages, 4);
  EXPECT_EQ(StcTags(list), std::vector<int>{sheet});
  EXPECT_NEAR(Amount(sheet), 100.0, 1e-9);
  EXPECT_EQ(PartitionBodies(), std::vector<int>{sheet});
}

// Degenerate shapes the sewing lists that are no problem, so that both variants sew: two sheets
// meeting along an edge, each with an edge of 5e-7 that the widest sewing collapses into a vertex
// whose tolerance holds it, come as one clean sheet; the cone's apex, a degenerate edge already,
// lets the cone's faces come as its clean solid (copies were once refused for either, and a cone,
// a sphere or any model with a pole never came through them).
TEST_F(StitcherTest, CollapsedShortEdgesAndPolesAreNoProblemGroups) {
  const struct {
    const char* model;
    double volume;  // of the solid; 0 for a sheet
  } models[] = {{"two_quads_short_edge.brep", 0.0}, {"cone_r4_h10.brep", M_PI * 16.0 * 10.0 / 3.0}};
  for (const auto& model : models) {
    for (const StcVariant& variant : kStcVariants) {
      SCOPED_TRACE(std::string(model.model) + ", " + variant.name);
      UseVariant(variant);
      const std::vector<int> sheets = SheetsOf(model.model);
      ASSERT_GE(sheets.size(), 2u);
      StcBodyList list = StcList(sheets);
      Ps_Stitcher stitcher;
      EXPECT_EQ(stitcher.Stitch(list, true), zilk_result::kSuccess);
      EXPECT_FALSE(stitcher.HasProblemGroups());
      ASSERT_EQ(list.Count(), 1);
      const int sewn = StcTags(list)[0];
      EXPECT_TRUE(Alive(sewn));
      EXPECT_EQ(FaultCount(sewn), 0);
      if (model.volume > 0.0) {
        EXPECT_NEAR(Amount(sewn), model.volume, 1e-6 * model.volume);
      }
      std::vector<int> all = PartitionBodies();
      ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
    }
  }
}

// The checks of the sewn solid in the variant that sews copies: the fault codes that fail the
// sewing leave the inputs listed; the others keep the solid and raise the check-fault flag. The
// sewn body is first checked without its face pairs, which lists the same faults up to theirs: a
// first fault that fails the sewing is the answer, and the whole check is spared. After faults
// that fail nothing the whole check decides, and one it cannot finish (71) raises no flag.
TEST_F(StitcherTest, FaultsOfTheSewnSolidJudged) {
  const struct {
    std::vector<int> codes;  // reported by every check of the sewn solid
    bool fails;
    bool flagged;
    int checks;              // checks of the sewn solid
    bool wholeUnfinished;    // the whole check answers 71
  } cases[] = {{{1}, true, false, 1, false},     {{21}, true, false, 1, false},
               {{22}, true, false, 1, false},    {{25}, true, false, 1, false},
               {{9}, false, true, 2, false},     {{3}, false, true, 2, false},
               {{3, 22}, true, true, 2, false},  {{3, 22}, true, false, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.codes) + (c.wholeUnfinished ? " unfinished" : ""));
    const std::vector<int> sheets = SheetsOf("box10.brep");
    const std::vector<int> before = PartitionBodies();
    StcBodyList list = StcList(sheets);
    std::vector<ZILKMILCheckError> faults;
    for (int code : c.codes) faults.push_back(zilktest::Fault(code, 0));
    zilktest::KernelScript script;
    if (c.wholeUnfinished) {
      script.Report("ZILKMILCheckBody", faults, 1);
      script.AnswerAfter("ZILKMILCheckBody", 1, zilkmil::kResultCheckIncomplete);
    } else {
      script.Report("ZILKMILCheckBody", faults, 2);
    }
    Ps_Stitcher stitcher;
    const ZILPResult result = stitcher.Stitch(list, true);
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), c.checks);
    EXPECT_EQ(stitcher.HasCheckFaults(), c.flagged);
    if (c.fails) {
      EXPECT_EQ(result, Ps_Stitcher::kSewingFailed);
      EXPECT_EQ(StcTags(list), sheets);
      EXPECT_EQ(PartitionBodies(), before);
    } else {
      EXPECT_EQ(result, zilk_result::kSuccess);
      ASSERT_EQ(list.Count(), 1);
      ExpectCubeSolid(Ps_TagValue(list[0]));
    }
    std::vector<int> all = PartitionBodies();
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
  }
}

// Two sheets that sew along their common edge into faces that cross: nothing but the face pairs'
// clash fails that sewing, which the check without the pairs passes. Sewing copies still fails
// and leaves both sheets listed and whole, without a check-fault flag.
TEST_F(StitcherTest, SewnFacesThatCrossFailTheCopiesSewing) {
  UseVariant(kStcVariants[0]);
  double area = 0.0;
  const std::vector<int> sheets = CrossingSheets(area);
  ASSERT_EQ(sheets.size(), 2u);
  const std::vector<int> before = PartitionBodies();
  StcBodyList list = StcList(sheets);
  zilktest::KernelScript script;
  Ps_Stitcher stitcher;
  EXPECT_EQ(stitcher.Stitch(list, true), Ps_Stitcher::kSewingFailed);
  EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 2) << "the check without the pairs, then the whole";
  EXPECT_EQ(StcTags(list), sheets);
  EXPECT_EQ(PartitionBodies(), before);
  EXPECT_NEAR(zilktest::AreaOfBodies(sheets), area, 1e-6 * area);
  EXPECT_FALSE(stitcher.HasCheckFaults());
  std::vector<int> all = PartitionBodies();
  ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
}

// Every check of the sewn solid finds a fault 1. Neither variant answers success, and neither
// loses a face: sewing copies leaves the six sheets listed and the partition as it was; sewing in
// place keeps the solid it sewed the sheets into listed, with every face and all the area.
TEST_F(StitcherTest, BadlyFaultySewingKeepsEveryFace) {
  for (const StcVariant& variant : kStcVariants) {
    SCOPED_TRACE(variant.name);
    UseVariant(variant);
    const std::vector<int> sheets = SheetsOf("box10.brep");
    ASSERT_EQ(sheets.size(), 6u);
    const std::vector<int> before = PartitionBodies();
    StcBodyList list = StcList(sheets);
    Ps_Stitcher stitcher;
    ZILPResult result = zilk_result::kSuccess;
    {
      zilktest::KernelScript script;
      script.Report("ZILKMILCheckBody", {zilktest::Fault(1, 0)}, 1000);
      result = stitcher.Stitch(list, true);
    }
    EXPECT_EQ(result, Ps_Stitcher::kSewingFailed);
    std::vector<int> listed = StcTags(list);
    ASSERT_FALSE(listed.empty());
    size_t faces = 0;
    for (int body : listed) {
      ASSERT_TRUE(Alive(body)) << body;
      faces += List(ZILKMILBodyGetFaces, body).size();
    }
    EXPECT_EQ(faces, 6u);
    EXPECT_NEAR(zilktest::AreaOfBodies(listed), 600.0, 1e-9);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(PartitionBodies(), listed) << "every body left is listed";
    if (variant.rollback) {
      EXPECT_EQ(StcTags(list), sheets);
      EXPECT_EQ(PartitionBodies(), before);
    } else {
      ASSERT_EQ(list.Count(), 1);
      ExpectCubeSolid(Ps_TagValue(list[0]));
      EXPECT_TRUE(stitcher.HasCheckFaults());
    }
    std::vector<int> all = PartitionBodies();
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
  }
}

// Sewing in place mends a fault 20 of the sewn solid by imprinting a point at the fault on the
// face named; only a fault of another code raises the check-fault flag.
TEST_F(StitcherTest, FaultTwentyMendedByAPoint) {
  UseVariant(kStcVariants[1]);
  const struct {
    int code;
    int imprints;
    bool flagged;
  } cases[] = {{20, 1, false}, {3, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<int> sheets = SheetsOf("box10.brep");
    // The sewn solid keeps the oldest sheet's tag and its face; fault on the middle of that face.
    const int face = List(ZILKMILBodyGetFaces, sheets[0])[0];
    ZILKMILVector centre;
    {
      ZILKMILTplgyMassPropsOpt options;
      options.centre = 1;
      double amount = 0.0, mass = 0.0, periphery = 0.0, inertia[9];
      ASSERT_EQ(ZILKMILGetMassProps(1, &face, 1.0, &options, &amount, &mass, &centre, inertia,
                                    &periphery, 0),
                zilkmil::kResultOk);
    }
    StcBodyList list = StcList(sheets);
    zilktest::KernelScript script;
    script.Report("ZILKMILCheckBody", {zilktest::Fault(c.code, face, 0, centre)});
    Ps_Stitcher stitcher;
    EXPECT_EQ(stitcher.Stitch(list, true), zilk_result::kSuccess);
    EXPECT_EQ(script.Calls("ZILKMILFaceImprintPoint"), c.imprints);
    EXPECT_EQ(stitcher.HasCheckFaults(), c.flagged);
    ASSERT_EQ(list.Count(), 1);
    const int solid = Ps_TagValue(list[0]);
    EXPECT_EQ(StcType(solid), zilkmil::kBodyTypeSolid);
    EXPECT_NEAR(Amount(solid), 1000.0, 1e-9);
    std::vector<int> all = PartitionBodies();
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
  }
}

// A sewing the kernel refuses: sewing copies leaves the list and the partition as they were;
// sewing in place deletes nothing and keeps the inputs listed. Null and deleted entries of the
// caller's list name no body and leave it in both.
TEST_F(StitcherTest, RefusedSewingKeepsTheInputs) {
  for (const StcVariant& variant : kStcVariants) {
    SCOPED_TRACE(variant.name);
    UseVariant(variant);
    const std::vector<int> sheets = SheetsOf("box10.brep");
    int dead = sheets[5];
    ASSERT_EQ(ZILKMILDeleteEntity(1, &dead), zilkmil::kResultOk);
    const std::vector<int> live(sheets.begin(), sheets.begin() + 5);
    const std::vector<int> before = PartitionBodies();
    StcBodyList list = StcList({0, sheets[0], sheets[1], dead, sheets[2], sheets[3], sheets[4]});
    zilktest::KernelScript script;
    script.Answer("ZILKMILStitchBodies", zilkmil::kResultFailure);
    Ps_Stitcher stitcher;
    EXPECT_EQ(stitcher.Stitch(list, true), Ps_Stitcher::kSewingFailed);
    EXPECT_EQ(StcTags(list), live);
    EXPECT_EQ(PartitionBodies(), before);
    for (int sheet : live) EXPECT_NEAR(Amount(sheet), 100.0, 1e-9);
    std::vector<int> all = PartitionBodies();
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
  }
}

// A list without sheets has nothing to sew: a failed sewing that leaves the solids listed and
// whole, with no kernel sewing asked for.
TEST_F(StitcherTest, SolidsAloneAreNotSewn) {
  for (const StcVariant& variant : kStcVariants) {
    SCOPED_TRACE(variant.name);
    UseVariant(variant);
    const std::vector<int> solids = {Import(zilktest::KernelModel("box10.brep")),
                                     Import(zilktest::KernelModel("sphere_r5.brep"))};
    StcBodyList list = StcList(solids);
    zilktest::KernelScript script;
    Ps_Stitcher stitcher;
    EXPECT_EQ(stitcher.Stitch(list, true), Ps_Stitcher::kSewingFailed);
    EXPECT_EQ(script.Calls("ZILKMILStitchBodies"), 0);
    EXPECT_EQ(StcTags(list), solids);
    EXPECT_NEAR(Amount(solids[0]), 1000.0, 1e-9);
    std::vector<int> all = PartitionBodies();
    EXPECT_EQ(all.size(), 2u);
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
  }
}

// The same dead and null entries in a sound sewing: the five live faces of the cube sew into one
// open sheet, and the list names it alone.
TEST_F(StitcherTest, DeadEntriesLeaveASoundSewing) {
  for (const StcVariant& variant : kStcVariants) {
    SCOPED_TRACE(variant.name);
    UseVariant(variant);
    const std::vector<int> sheets = SheetsOf("box10.brep");
    int dead = sheets[5];
    ASSERT_EQ(ZILKMILDeleteEntity(1, &dead), zilkmil::kResultOk);
    StcBodyList list = StcList({sheets[0], 0, dead, sheets[1], sheets[2], sheets[3], sheets[4]});
    Ps_Stitcher stitcher;
    EXPECT_EQ(stitcher.Stitch(list, true), zilk_result::kSuccess);
    ASSERT_EQ(list.Count(), 1);
    const int sewn = Ps_TagValue(list[0]);
    EXPECT_EQ(StcType(sewn), zilkmil::kBodyTypeSheet);
    EXPECT_EQ(List(ZILKMILBodyGetFaces, sewn).size(), 5u);
    EXPECT_NEAR(Amount(sewn), 500.0, 1e-9);
    EXPECT_EQ(PartitionBodies(), std::vector<int>{sewn});
    int tag = sewn;
    ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
  }
}

// Face areas 2e-7 and 0.006 lower the tolerances to 2e-7 and 0.002 while the sewing runs; a
// largest area of 0.02 (not below the maximum) changes nothing, and a face below 1e-10 takes no
// part. The options are back afterwards, also when the sewing ends by an exception.
TEST_F(StitcherTest, TolerancesFromFaceAreasForOneSewing) {
  ASSERT_TRUE(Ps_OptionDoc::SewingTolerancesFromFaceAreas->SetValue(true).IsSuccess());
  const auto sheet = [](double length, double width) {
    const int body = StcRectangle(length, width);
    EXPECT_NE(body, 0);
    return body;
  };
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> sheets;  // length, width
    double minimum, maximum;                        // while sewing
  } cases[] = {
      {"small areas", {{2e-7, 1.0}, {0.006, 1.0}}, 2e-7, 0.002},
      {"largest area above the maximum", {{2e-7, 1.0}, {0.02, 1.0}}, 1e-6, 0.01},
      {"tiny face left out", {{1e-4, 1e-7}, {5e-7, 1.0}, {0.003, 1.0}}, 5e-7, 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> tags;
    for (const auto& s : c.sheets) tags.push_back(sheet(s.first, s.second));
    double minimum = 0.0, maximum = 0.0;
    ZILKEventSubscription watch(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      const auto* stage = dynamic_cast<const ZILKStartConversionStageEvent*>(&event);
      if (stage == nullptr || stage->GetStageName().ToUTF8() != "SewingProcessing") return;
      ASSERT_TRUE(Ps_OptionDoc::MinSewTol->GetValue(minimum).IsSuccess());
      ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->GetValue(maximum).IsSuccess());
    });
    StcBodyList list = StcList(tags);
    Ps_Stitcher stitcher;
    // Apart, the sheets do not sew: the result does not matter here.
    const ZILPResult result = stitcher.Stitch(list, true);
    EXPECT_TRUE(result == zilk_result::kSuccess || result == Ps_Stitcher::kSewingFailed);
    EXPECT_NEAR(minimum, c.minimum, c.minimum * 1e-9);
    EXPECT_NEAR(maximum, c.maximum, c.maximum * 1e-9);
    double after = 0.0;
    ASSERT_TRUE(Ps_OptionDoc::MinSewTol->GetValue(after).IsSuccess());
    EXPECT_DOUBLE_EQ(after, 1e-6);
    ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->GetValue(after).IsSuccess());
    EXPECT_DOUBLE_EQ(after, 0.01);
    std::vector<int> all = PartitionBodies();
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
  }

  // A listener that throws in the middle of the sewing.
  StcBodyList list = StcList({sheet(2e-7, 1.0), sheet(0.006, 1.0)});
  {
    ZILKEventSubscription thrower(ZILKEventBus::GetEventBus(), [](const ZILKEvent& event) {
      const auto* stage = dynamic_cast<const ZILKStartConversionStageEvent*>(&event);
      if (stage != nullptr && stage->GetStageName().ToUTF8() == "SewingProcessing")
        throw std::runtime_error("listener gave up");
    });
    Ps_Stitcher stitcher;
    EXPECT_THROW(static_cast<void>(stitcher.Stitch(list, true)), std::runtime_error);
  }
  double after = 0.0;
  ASSERT_TRUE(Ps_OptionDoc::MinSewTol->GetValue(after).IsSuccess());
  EXPECT_DOUBLE_EQ(after, 1e-6);
  ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->GetValue(after).IsSuccess());
  EXPECT_DOUBLE_EQ(after, 0.01);
  std::vector<int> all = PartitionBodies();
  ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
}

// Sliver sheets leave the list before the sewing when asked for.
TEST_F(StitcherTest, SliverSheetsRemovedFirst) {
  ASSERT_TRUE(Ps_OptionDoc::RemoveSliverSheets->SetValue(true).IsSuccess());
  std::vector<int> sheets = SheetsOf("box10.brep");
  const int sliver = StcRectangle(1.0, 1e-7);
  ASSERT_NE(sliver, 0);
  sheets.push_back(sliver);
  StcBodyList list = StcList(sheets);
  Ps_Stitcher stitcher;
  EXPECT_EQ(stitcher.Stitch(list, true), zilk_result::kSuccess);
  EXPECT_FALSE(Alive(sliver));
  ASSERT_EQ(list.Count(), 1);
  ExpectCubeSolid(Ps_TagValue(list[0]));
}

// The document sews its own body list: the cube's faces become the one solid it lists.
TEST_F(StitcherTest, DocumentSewsItsBodies) {
  Ps_DocumentTag doc(false, true);
  for (int sheet : SheetsOf("box10.brep"))
    ASSERT_TRUE(doc.AddBody(Ps_TagPointer<Ps_BodyTag>(sheet)));
  EXPECT_EQ(doc.StitchBodies(), zilk_result::kSuccess);
  ASSERT_EQ(doc.GetNumberOfSolids(), 1);
  ExpectCubeSolid(Ps_TagValue(doc.GetSolids()[0]));
}

// Sewn in place, the two faces of the crossing sheet come back together as one sheet whose faces
// cross. With "DeepHealing" each body of the list that crosses itself, the solid of two
// overlapping lumps in front as well as the sewn sheet, is replaced by the healer's one-face
// sheets at the end of the list, each framed by its task events; the pieces are not looked at
// again, and neither body they replace is left. Without it the list is the solid and the sewn
// sheet.
TEST_F(StitcherTest, DeepHealingTakesApartTheBodiesWhoseFacesCross) {
  ASSERT_TRUE(Ps_OptionDoc::RollbackSewOnError->SetValue(false).IsSuccess());
  for (const bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "deep healing" : "no deep healing");
    ASSERT_TRUE(Ps_OptionDoc::DeepHealing->SetValue(deep).IsSuccess());
    const int lumps = zilkmil::testing::OverlappingLumps();
    ASSERT_NE(lumps, 0);
    double area = 0.0;
    const std::vector<int> sheets = CrossingSheets(area);
    ASSERT_EQ(sheets.size(), 2u);

    StcBodyList list = StcList({lumps, sheets[0], sheets[1]});
    zilktest::TaskEventRecorder tasks;
    Ps_Stitcher stitcher;
    EXPECT_EQ(stitcher.Stitch(list, true), zilk_result::kSuccess);
    const std::vector<int> after = StcTags(list);
    std::vector<int> listed = after;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(PartitionBodies(), listed) << "every body left is listed";
    EXPECT_TRUE(tasks.Balanced());

    if (!deep) {
      ASSERT_EQ(after.size(), 2u);
      EXPECT_EQ(after[0], lumps);
      EXPECT_EQ(List(ZILKMILBodyGetFaces, after[1]).size(), 2u);
      EXPECT_NEAR(Amount(after[1]), area, 1e-6 * area);
      EXPECT_EQ(tasks.Names(), (std::vector<std::string>{"StitchStart", "StitchEnd"}));
    } else {
      EXPECT_FALSE(Alive(lumps));
      // The lumps' pieces first, then the sheet's two: every face in exactly one piece.
      ASSERT_GT(after.size(), 3u);
      size_t faces = 0;
      for (int body : after) {
        EXPECT_EQ(StcType(body), zilkmil::kBodyTypeSheet) << body;
        faces += List(ZILKMILBodyGetFaces, body).size();
      }
      EXPECT_EQ(faces, 12u + 2u);
      const int last[2] = {after[after.size() - 2], after.back()};
      for (int piece : last) EXPECT_EQ(List(ZILKMILBodyGetFaces, piece).size(), 1u);
      EXPECT_NEAR(Amount(last[0]) + Amount(last[1]), area, 1e-6 * area);
      EXPECT_EQ(tasks.Names(), (std::vector<std::string>{
                                   "StitchStart", "FaFaInconsistencyStart", "FaFaInconsistencyEnd",
                                   "FaFaInconsistencyStart", "FaFaInconsistencyEnd", "StitchEnd"}));
      for (const auto& event : tasks.Events()) {
        if (event.name.rfind("FaFa", 0) != 0) continue;
        EXPECT_EQ(event.task, "FaFaInconsistency");
        EXPECT_EQ(event.level, 50);
        if (!event.start) {
          EXPECT_EQ(event.result, zilk_result::kSuccess);
          EXPECT_FALSE(event.flag);
        }
      }
    }
    for (int body : after) {
      int tag = body;
      ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    }
  }
}

}  // namespace
