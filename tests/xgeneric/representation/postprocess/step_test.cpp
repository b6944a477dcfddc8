// The STEP post-processing on bodies and assemblies built in the kernel: the body list sewn with
// every face kept (also when the sewing fails) and healed body by body, the pieces of a body whose
// faces cross coming after the others and healed once; the root assemblies made independent with
// the document's list following their replacements, a part taken apart keeping every placement
// and no instance left on a deleted body.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_option.h"
#include "representation/exchange/brep_exporter_shapes.h"
#include "representation/postprocess/ps_postprocessstep.h"
#include "representation/postprocess/step_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"

namespace {

using zilkmil::testing::Alive;
using zilktest::FaceCounts;
using zilktest::FacesOfBody;
using zilktest::InstancesOf;
using zilktest::PartsOf;
using zilktest::Sorted;

void StSet(Gk_Option* option, bool value) {
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->SetValue(value).IsFailure());
}

std::vector<int> StAssemblies(const Ps_DocumentTag& document) {
  std::vector<int> out;
  for (int i = 0; i < document.GetNumberOfAssemblies(); ++i)
    out.push_back(Ps_TagValue(document.GetAssemblyAt(i)));
  return out;
}

// Every face of a 1 x 2 x 3 box as a sheet of its own; they sew into the box.
std::vector<int> StBoxSheets() {
  std::vector<int> sheets;
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape();
  for (TopExp_Explorer e(box, TopAbs_FACE); e.More(); e.Next())
    sheets.push_back(brep_shapes::Body(e.Current()));
  return sheets;
}
constexpr double kStBoxArea = 2.0 * (1.0 * 2.0 + 2.0 * 3.0 + 1.0 * 3.0);

// The bodies and assemblies of a root's tree, the root included.
void StTree(int assembly, std::set<int>& bodies, std::set<int>& assemblies) {
  if (!assemblies.insert(assembly).second) return;
  for (int part : PartsOf(assembly)) {
    if (zilkmil::testing::ClassOf(part) == zilkmil::kClassAssembly) {
      StTree(part, bodies, assemblies);
    } else {
      bodies.insert(part);
    }
  }
}

// Places the part in the assembly, without transform.
int StPlace(int part, int assembly) {
  ZILKMILInstanceDef def;
  def.part = part;
  def.transform = 0;
  def.assembly = assembly;
  int instance = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);
  return instance;
}

int StAssembly() {
  int assembly = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  return assembly;
}

// Every root of the document lives; no body or assembly is reached from two of them; every
// instance of their trees places a live part.
void StExpectIndependentRoots(const Ps_DocumentTag& document) {
  std::set<int> seenBodies;
  std::set<int> seenAssemblies;
  for (int root : StAssemblies(document)) {
    ASSERT_NE(root, 0);
    ASSERT_EQ(zilkmil::testing::ClassOf(root), zilkmil::kClassAssembly) << "a dead root is listed";
    std::set<int> bodies;
    std::set<int> assemblies;
    StTree(root, bodies, assemblies);
    for (int body : bodies) EXPECT_TRUE(seenBodies.insert(body).second) << "body " << body;
    for (int assembly : assemblies) {
      EXPECT_TRUE(seenAssemblies.insert(assembly).second) << "assembly " << assembly;
      for (int part : PartsOf(assembly)) EXPECT_TRUE(Alive(part));
    }
  }
}

using StepPostprocess = ConnectorSession;

TEST_F(StepPostprocess, ANullDocumentIsASuccessWithNothingDone) {
  zilktest::RepairEventRecorder events;
  const std::vector<int> before = zilktest::SortedBodiesOf(partition_);
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessStepBrep(nullptr).Code(), 0u);
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessStepAssembly(nullptr).Code(), 0u);
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessStepDocument(nullptr).Code(), 0u);
  EXPECT_TRUE(events.Indices().empty());
  EXPECT_EQ(zilktest::SortedBodiesOf(partition_), before);
}

// The body whose faces cross is taken apart into one sheet per face; its pieces take its place at
// the end of the list, after the bodies that were there, and are not healed again: one repair
// event per body of the list as it was. The body itself is gone and every body left checks clean.
TEST_F(StepPostprocess, PiecesOfABodyWhoseFacesCrossComeLastAndAreHealedOnce) {
  struct Case {
    const char* name;
    bool crossingFirst;
    std::vector<int> events;
  };
  const Case cases[] = {
      {"crossing body first", true, {0, 1}},
      {"crossing body last", false, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StSet(Ps_OptionDoc::DeepHealing, true);
    StSet(Ps_OptionDoc::SewBody, false);
    const int crossing = zilkmil::testing::CrossingSheetFaces();
    const int box = brep_shapes::Box(1.0, 2.0, 3.0);
    ASSERT_NE(crossing, 0);
    ASSERT_NE(box, 0);
    const double area = zilktest::AreaOfFaces(FacesOfBody(crossing));
    Ps_DocumentTag document(false, true);
    const std::vector<int> listed =
        c.crossingFirst ? std::vector<int>{crossing, box} : std::vector<int>{box, crossing};
    for (int body : listed) ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(body)));

    zilktest::RepairEventRecorder events;
    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessStepBrep(&document).Code(), 0u);

    const std::vector<int> bodies = step_postprocess::ListedBodies(document);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0], box) << "the bodies that were there come first";
    const std::vector<int> pieces(bodies.begin() + 1, bodies.end());
    EXPECT_EQ(FaceCounts(pieces), (std::vector<int>{1, 1}));
    EXPECT_NEAR(zilktest::AreaOfBodies(pieces), area, 1e-6 * area);
    EXPECT_FALSE(Alive(crossing)) << "the body taken apart goes";
    EXPECT_EQ(events.Indices(), c.events) << "one event per body listed before the loop";
    for (int body : bodies) EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
    for (int body : pieces) EXPECT_TRUE(InstancesOf(body).empty());
  }
}

// An abort while the second body heals passes on to the caller; the document then lists only
// living bodies: the second and third as they are and the pieces the first was taken apart into.
TEST_F(StepPostprocess, AnAbortLeavesTheDocumentListingOnlyLivingBodies) {
  StSet(Ps_OptionDoc::DeepHealing, true);
  StSet(Ps_OptionDoc::SewBody, false);
  const int first = zilkmil::testing::CrossingSheetFaces();
  const int second = zilkmil::testing::VertexOffEdges();
  const int third = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  ASSERT_NE(third, 0);
  Ps_DocumentTag document(false, true);
  for (int body : {first, second, third})
    ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(body)));

  zilktest::RepairEventRecorder events;
  // The second body is a solid: its heal goes through the mend, the sheet's does not.
  const ZILKEventSubscription abort(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& e) {
    const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&e);
    if (start != nullptr && start->GetEventName().ToUTF8() == "NewMendBodyStart" &&
        events.Indices().size() == 1)
      Gk_ErrMgr::requestAbort();
  });
  bool passedOn = false;
  try {
    static_cast<void>(ZILKGenericPostprocessUtils::PostProcessStepBrep(&document));
  } catch (const Gk_ErrMgr::AbortValue&) {
    passedOn = true;
  }
  EXPECT_TRUE(passedOn);
  EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());

  EXPECT_FALSE(Alive(first));
  const std::vector<int> listed = step_postprocess::ListedBodies(document);
  ASSERT_EQ(listed.size(), 4u);
  for (int body : listed) EXPECT_TRUE(Alive(body));
  EXPECT_EQ(listed[0], second);
  EXPECT_EQ(listed[1], third);
  EXPECT_EQ(FaceCounts({listed[2], listed[3]}), (std::vector<int>{1, 1}));
}

// The six faces of a box as sheets: the body branch sews them into the box with every face and
// the whole area kept; a sewing the kernel refuses keeps them all as well. The document pass does
// not sew.
TEST_F(StepPostprocess, SewingKeepsEveryFaceAndTheDocumentPassDoesNotSew) {
  struct Case {
    const char* name;
    bool document;      // PostProcessStepDocument instead of PostProcessStepBrep
    bool refuseSewing;  // the kernel's sewing fails
    size_t bodies;
  };
  const Case cases[] = {
      {"body branch", false, false, 1},
      {"body branch, sewing refused", false, true, 6},
      {"document pass", true, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StSet(Ps_OptionDoc::SewBody, true);
    const std::vector<int> sheets = StBoxSheets();
    ASSERT_EQ(sheets.size(), 6u);
    Ps_DocumentTag document(false, true);
    for (int sheet : sheets) {
      ASSERT_NE(sheet, 0);
      ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(sheet)));
    }
    {
      zilktest::KernelScript kernel;
      if (c.refuseSewing) kernel.Answer("ZILKMILStitchBodies", zilkmil::kResultFailure, 100);
      EXPECT_EQ((c.document ? ZILKGenericPostprocessUtils::PostProcessStepDocument(&document)
                            : ZILKGenericPostprocessUtils::PostProcessStepBrep(&document))
                    .Code(),
                0u);
      if (c.refuseSewing) {
        EXPECT_GT(kernel.Calls("ZILKMILStitchBodies"), 0);
      }
    }
    const std::vector<int> bodies = step_postprocess::ListedBodies(document);
    EXPECT_EQ(bodies.size(), c.bodies);
    const step_postprocess::Faces after = step_postprocess::MeasureFaces(bodies);
    EXPECT_EQ(after.count, 6);
    EXPECT_NEAR(after.area, kStBoxArea, 1e-6 * kStBoxArea);
    for (int body : bodies) {
      ASSERT_TRUE(Alive(body));
      EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
    }
    if (c.bodies == 1) {
      int type = 0;
      EXPECT_EQ(ZILKMILBodyGetType(bodies[0], &type), zilkmil::kResultOk);
      EXPECT_EQ(type, zilkmil::kBodyTypeSolid);
    }
  }
}

// Two roots share a box; one of them also holds an assembly placing twice a sheet whose faces
// cross (and, in one case, the first root places the second as well). After the pass no body or
// assembly is reached from two roots, the document lists the roots as the de-sharing left them,
// the sheet's pieces stand under one new assembly that two instances place, inside the root that
// held it (the second root's parts are healed in its replacement), and the sheet is gone. The
// document pass also heals its loose body list, without sewing.
TEST_F(StepPostprocess, SharedRootsAreMadeIndependentAndASplitPartKeepsItsPlacements) {
  struct Case {
    const char* name;
    bool document;       // PostProcessStepDocument instead of PostProcessStepAssembly
    int holderRoot;      // the root that holds the sheet's assembly
    bool secondInFirst;  // the first root places the second root as well
    bool refuseFlatten;  // the kernel cannot flatten the second root: it stays, unreplaced
  };
  const Case cases[] = {
      {"assembly pass", false, 0, false, false},
      {"assembly pass, the sheet in the replaced root", false, 1, false, false},
      {"assembly pass, second root placed in the first", false, 0, true, false},
      {"assembly pass, flattening refused", false, 1, false, true},
      {"document pass", true, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StSet(Ps_OptionDoc::DeepHealing, true);
    StSet(Ps_OptionDoc::SewBody, true);
    int holder = 0;
    const int crossing = zilkmil::testing::InstancedCrossingSheet(false, &holder);
    ASSERT_NE(crossing, 0);
    const double crossingArea = zilktest::AreaOfFaces(FacesOfBody(crossing));
    const int box = brep_shapes::Box(1.0, 1.0, 1.0);
    ASSERT_NE(box, 0);
    const int first = StAssembly();
    const int second = StAssembly();
    StPlace(box, first);
    StPlace(box, second);
    StPlace(holder, c.holderRoot == 0 ? first : second);
    if (c.secondInFirst) StPlace(second, first);
    // A loose body that crosses itself too.
    const int loose = zilkmil::testing::CrossingSheetFaces();
    ASSERT_NE(loose, 0);

    Ps_DocumentTag document(false, true);
    ASSERT_TRUE(document.AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(first)));
    ASSERT_TRUE(document.AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(second)));
    ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(loose)));

    {
      zilktest::KernelScript kernel;
      if (c.refuseFlatten) kernel.Answer("ZILKMILFlattenAssembly", zilkmil::kResultFailure);
      EXPECT_EQ((c.document ? ZILKGenericPostprocessUtils::PostProcessStepDocument(&document)
                            : ZILKGenericPostprocessUtils::PostProcessStepAssembly(&document))
                    .Code(),
                0u);
    }

    StExpectIndependentRoots(document);
    const std::vector<int> roots = StAssemblies(document);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], first) << "the first root is never replaced";
    EXPECT_EQ(roots[1] == second, c.refuseFlatten) << "the shared root is replaced in the list";
    EXPECT_EQ(Alive(second), c.secondInFirst || c.refuseFlatten)
        << "an old root goes unless still placed";
    std::set<int> firstBodies, firstAssemblies;
    StTree(first, firstBodies, firstAssemblies);
    EXPECT_EQ(firstBodies.count(box), 1u) << "the first root keeps the shared box";

    // The sheet's pieces, one face each, under one new assembly that two instances place.
    EXPECT_FALSE(Alive(crossing));
    std::set<int> bodies, assemblies;
    StTree(roots[c.holderRoot], bodies, assemblies);
    std::vector<int> pieces;
    for (int body : bodies)
      if (FacesOfBody(body).size() == 1) pieces.push_back(body);
    ASSERT_EQ(pieces.size(), 2u) << "the sheet is healed in the root that holds it";
    EXPECT_NEAR(zilktest::AreaOfBodies(pieces), crossingArea, 1e-6 * crossingArea);
    ASSERT_EQ(InstancesOf(pieces[0]).size(), 1u);
    const int placed = zilktest::AssemblyOf(InstancesOf(pieces[0])[0]);
    EXPECT_EQ(Sorted(PartsOf(placed)), Sorted(pieces));
    EXPECT_EQ(InstancesOf(placed).size(), 2u) << "both placements of the sheet are kept";

    // The loose body: taken apart by the document pass, left alone by the assembly pass.
    const std::vector<int> listed = step_postprocess::ListedBodies(document);
    if (c.document) {
      EXPECT_FALSE(Alive(loose));
      EXPECT_EQ(FaceCounts(listed), (std::vector<int>{1, 1})) << "two sheets, not sewn";
    } else {
      EXPECT_EQ(listed, std::vector<int>{loose});
      EXPECT_TRUE(Alive(loose));
    }
  }
}

// A placed part the document also lists loose: taken apart by the assembly pass, its pieces take
// its place in the body list, which never names the deleted part.
TEST_F(StepPostprocess, AListedPartTakenApartIsReplacedInTheBodyListByItsPieces) {
  StSet(Ps_OptionDoc::DeepHealing, true);
  int holder = 0;
  const int crossing = zilkmil::testing::InstancedCrossingSheet(false, &holder);
  ASSERT_NE(crossing, 0);
  const int box = brep_shapes::Box(1.0, 1.0, 1.0);
  ASSERT_NE(box, 0);
  const int root = StAssembly();
  StPlace(holder, root);
  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(root)));
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(crossing)));
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(box)));

  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessStepAssembly(&document).Code(), 0u);

  EXPECT_FALSE(Alive(crossing));
  const std::vector<int> listed = step_postprocess::ListedBodies(document);
  ASSERT_EQ(listed.size(), 3u);
  for (int body : listed) EXPECT_TRUE(Alive(body));
  EXPECT_EQ(FaceCounts({listed[0], listed[1]}), (std::vector<int>{1, 1}));
  EXPECT_EQ(listed[2], box) << "the pieces stand where the part stood";
  const std::vector<int> placed = PartsOf(zilktest::AssemblyOf(InstancesOf(listed[0]).at(0)));
  EXPECT_EQ(Sorted(placed), Sorted({listed[0], listed[1]}));
}

// A sheet of one planar face that has lost its loop: the healer, told by the check that the
// face's loops are bad, finds no face left to keep and marks the sheet to be dropped.
int StLooplessSheet() {
  const int classes[] = {zilkmil::kClassShell, zilkmil::kClassFace};
  const int parents[] = {0};
  const int children[] = {1};
  const ZILKMILTplgySenseEnm senses[] = {zilkmil::kSenseNone};
  int tags[2] = {0, 0};
  int body = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = 0;
  if (ZILKMILCreateSheetTplgy(2, classes, 1, parents, children, senses, &body, tags, &fault,
                              &faultIndex) != zilkmil::kResultOk)
    return 0;
  const int plane = zilkmil::testing::Plane();
  const ZILKMILLogical sense = 1;
  if (ZILKMILFacesAttachSurfaces(1, &tags[1], &plane, &sense) != zilkmil::kResultOk) return 0;
  return body;
}

// A body the healing drops leaves the list and the partition; a placed one that cannot be taken
// out of its placements stays where it is, placed and listed, so that no instance is left on a
// deleted body.
TEST_F(StepPostprocess, ADroppedBodyGoesOnlyWhenNothingIsLeftPlacingIt) {
  struct Case {
    const char* name;
    bool placed;
    bool refuseRepointing;
    bool goes;
  };
  const Case cases[] = {
      {"loose", false, false, true},
      {"placed", true, false, true},
      {"placed, its instance cannot be re-pointed", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StSet(Ps_OptionDoc::DeepHealing, true);
    StSet(Ps_OptionDoc::SewBody, false);
    const int sheet = StLooplessSheet();
    ASSERT_NE(sheet, 0);
    const int box = brep_shapes::Box(1.0, 1.0, 1.0);
    ASSERT_NE(box, 0);
    const int face = FacesOfBody(sheet).at(0);
    int instance = 0;
    if (c.placed) instance = StPlace(sheet, StAssembly());
    Ps_DocumentTag document(false, true);
    ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(sheet)));
    ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(box)));
    {
      zilktest::KernelScript kernel;
      kernel.Report("ZILKMILCheckBody", {zilktest::Fault(zilkmil::kFaultBadLoops, face)}, 1000);
      if (c.refuseRepointing)
        kernel.Answer("ZILKMILInstanceReplacePart", zilkmil::kResultFailure, 100);
      EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessStepBrep(&document).Code(), 0u);
    }
    EXPECT_EQ(Alive(sheet), !c.goes);
    EXPECT_EQ(step_postprocess::ListedBodies(document),
              c.goes ? std::vector<int>{box} : (std::vector<int>{sheet, box}));
    if (c.placed) {
      ASSERT_TRUE(Alive(instance));
      EXPECT_TRUE(Alive(zilktest::PartOf(instance))) << "an instance is left on a deleted body";
      EXPECT_EQ(zilktest::PartOf(instance) == sheet, !c.goes);
    }
  }
}

// A body replaced by results goes only when it is not among them and nothing places it.
TEST_F(StepPostprocess, AReplacedBodyGoesOnlyWhenNotAmongItsResultsAndNotPlaced) {
  struct Case {
    const char* name;
    bool amongResults;
    bool placed;
    bool goes;
  };
  const Case cases[] = {
      {"replaced", false, false, true},
      {"among its results", true, false, false},
      {"still placed", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = brep_shapes::Box(1.0, 1.0, 1.0);
    const int other = brep_shapes::Box(2.0, 1.0, 1.0);
    ASSERT_NE(body, 0);
    ASSERT_NE(other, 0);
    if (c.placed) StPlace(body, StAssembly());
    ZILKDynamicArray<int> results;
    results.Add(other);
    if (c.amongResults) results.Add(body);
    EXPECT_EQ(Ps_PostprocessStep::RetireReplaced(body, results), c.goes);
    EXPECT_EQ(Alive(body), !c.goes);
    EXPECT_TRUE(Alive(other));
  }
}

}  // namespace
