// The cocoon healing of a document's bodies and of its assemblies' parts: each part healed once,
// in a cocoon of its own, and what it came back as standing in every one of its places; the free
// bodies of the list healed in one cocoon. No instance is ever left on a deleted body.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gk/gk_errmgr.h"
#include "postprocess_parts_fixture.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::AssemblyPlacing;

void HtSet(Gk_Option* option, bool value) {
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->SetValue(value).IsFailure());
}

int HtHeals(const zilktest::TaskEventRecorder& events) {
  const std::vector<std::string> names = events.Names();
  return static_cast<int>(std::count(names.begin(), names.end(), "NewHealBodyStart"));
}

// The total area of the faces of the bodies.
double HtFaceArea(const std::vector<int>& bodies) {
  double area = 0.0;
  for (const int body : bodies)
    for (const int face : PostprocessParts::List(ZILKMILBodyGetFaces, body))
      area += zilkmil::testing::Amount(face);
  return area;
}

using PostprocessHeal = PostprocessParts;

// A cube with a corner off its edges placed by two roots, twice by the second: healed once, it
// stands healed in all three places, directly (no assembly is added), and the document lists the
// same roots.
TEST_F(PostprocessHeal, ASharedPartIsHealedOnceInAllItsPlaces) {
  const int cube = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(cube, 0);
  ASSERT_GT(zilkmil::testing::FaultCount(cube), 0);
  const double volume = zilkmil::testing::Amount(cube);
  const std::vector<int> roots = {AssemblyPlacing({cube}), AssemblyPlacing({cube, cube})};
  const std::vector<int> assemblies = PartitionAssemblies();
  Ps_DocumentTag document(false, true);
  Fill(document, roots, {});
  zilktest::TaskEventRecorder events;
  EXPECT_EQ(ZILKGenericPostprocessUtils::HealAssemblyParts(&document).Code(), 0u);
  EXPECT_EQ(HtHeals(events), 1);
  EXPECT_EQ(Tags(document.GetAssemblies()), roots);
  EXPECT_EQ(PartitionAssemblies(), assemblies);
  ExpectNoInstanceOnADeletedPart();
  std::vector<int> placed = Placed(roots[0]);
  const std::vector<int> second = Placed(roots[1]);
  placed.insert(placed.end(), second.begin(), second.end());
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(std::set<int>(placed.begin(), placed.end()).size(), 1u);
  ExpectSound(placed[0]);
  EXPECT_NEAR(zilkmil::testing::Amount(placed[0]), volume, 1e-3 * volume);
  EXPECT_EQ(PartitionBodies(), std::vector<int>{placed[0]});
}

// A part that heals into several bodies (a wire cut at its tangent break, two overlapping lumps
// taken apart) is replaced in each of its places by one new assembly of those bodies; the part
// is gone unless it is one of them, nothing else is in the partition, no instance places a deleted
// body, and the wire's length or the faces' area is kept.
TEST_F(PostprocessHeal, APartHealedIntoSeveralBodiesKeepsAllItsPlaces) {
  struct Case {
    const char* name;
    int (*make)(bool);
    Gk_Option* option;
    bool wire;
  };
  const Case cases[] = {
      {"kinked wire", zilkmil::testing::KinkedBSplineWire, Ps_OptionDoc::FixCurveGeomErrors, true},
      {"overlapping lumps", zilkmil::testing::OverlappingLumps, Ps_OptionDoc::DeepHealing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HtSet(c.option, true);
    const int part = c.make(false);
    ASSERT_NE(part, 0);
    const double amount = c.wire ? EdgeLength({part}) : HtFaceArea({part});
    const std::vector<int> roots = {AssemblyPlacing({part}), AssemblyPlacing({part, part})};
    Ps_DocumentTag document(false, true);
    Fill(document, roots, {});
    EXPECT_EQ(ZILKGenericPostprocessUtils::HealAssemblyParts(&document).Code(), 0u);

    ExpectNoInstanceOnADeletedPart();
    EXPECT_EQ(Tags(document.GetAssemblies()), roots);
    std::set<int> standIns;
    for (const int root : roots)
      for (const int placed : Placed(root)) standIns.insert(placed);
    EXPECT_EQ(Placed(roots[1]).size(), 2u);
    ASSERT_EQ(standIns.size(), 1u);
    const int standIn = *standIns.begin();
    ASSERT_EQ(zilkmil::testing::ClassOf(standIn), zilkmil::kClassAssembly);
    const std::vector<int> pieces = Placed(standIn);
    EXPECT_GE(pieces.size(), 2u);
    // The lumps' body keeps the first lump; the cut wire is gone.
    if (Alive(part)) {
      EXPECT_FALSE(c.wire);
      EXPECT_EQ(std::count(pieces.begin(), pieces.end(), part), 1);
    }
    EXPECT_EQ(PartitionBodies(), Sorted(pieces));
    if (c.wire) {
      EXPECT_NEAR(EdgeLength(pieces), amount, 1e-3 * amount);
      for (const int piece : pieces) ExpectSound(piece);
    } else {
      EXPECT_NEAR(HtFaceArea(pieces), amount, 1e-6 * amount);
    }
    HtSet(c.option, false);
    Clear();
  }
}

// The body list: its free bodies healed in one cocoon and listed as it gives them back, each
// sound afterwards; a listed body that an assembly places is healed as a part, its pieces listed
// in its stead and standing in its place.
TEST_F(PostprocessHeal, HealDocumentBodiesHealsTheList) {
  HtSet(Ps_OptionDoc::FixCurveGeomErrors, true);
  const int corner = zilkmil::testing::VertexOffEdges();
  const int edge = zilkmil::testing::EdgeCurveOffFaces();
  const int wire = zilkmil::testing::KinkedBSplineWire();
  for (const int body : {corner, edge, wire}) {
    ASSERT_NE(body, 0);
    ASSERT_GT(zilkmil::testing::FaultCount(body), 0) << body;
  }
  const double length = EdgeLength({wire});
  const int root = AssemblyPlacing({wire});
  Ps_DocumentTag document(false, true);
  Fill(document, {root}, {corner, wire, edge});
  zilktest::TaskEventRecorder events;
  EXPECT_EQ(ZILKGenericPostprocessUtils::HealDocumentBodies(&document).Code(), 0u);
  EXPECT_EQ(HtHeals(events), 3);

  EXPECT_FALSE(Alive(wire));
  ExpectNoInstanceOnADeletedPart();
  const std::vector<int> listed = Tags(document.GetSolids());
  EXPECT_EQ(std::set<int>(listed.begin(), listed.end()).size(), listed.size());
  EXPECT_EQ(Sorted(listed), PartitionBodies());
  ASSERT_GE(listed.size(), 4u);
  // The free bodies first, as the cocoon gives them back, then the placed one's pieces.
  EXPECT_EQ(listed[0], corner);
  EXPECT_EQ(listed[1], edge);
  const std::vector<int> pieces(listed.begin() + 2, listed.end());
  for (const int body : listed) ExpectSound(body);
  EXPECT_NEAR(EdgeLength(pieces), length, 1e-3 * length);
  const std::vector<int> standIn = Placed(root);
  ASSERT_EQ(standIn.size(), 1u);
  EXPECT_EQ(Placed(standIn[0]), pieces);
}

// An assembly listed among the bodies is kept where the list names it and not healed: nothing is
// reported for it.
TEST_F(PostprocessHeal, AnAssemblyInTheBodyListIsKeptUnhealed) {
  const int corner = zilkmil::testing::VertexOffEdges();
  const int root = AssemblyPlacing({MakeBox()});
  ASSERT_NE(corner, 0);
  ASSERT_NE(root, 0);
  Ps_DocumentTag document(false, true);
  document.AppendBody(Ps_TagPointer<Ps_BodyTag>(corner));
  document.AppendBody(Ps_TagPointer<Ps_BodyTag>(root));
  const long assertions = Gk_ErrMgr::assertionCount();
  EXPECT_EQ(ZILKGenericPostprocessUtils::HealDocumentBodies(&document).Code(), 0u);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), assertions)
      << Gk_ErrMgr::lastAssertFile() << ":" << Gk_ErrMgr::lastAssertLine();
  EXPECT_EQ(Tags(document.GetSolids()), (std::vector<int>{corner, root}));
  ExpectSound(corner);
}

// The whole document: a part that is also listed is healed once, with the list's free bodies and
// the parts of every assembly, and the list names what it became.
TEST_F(PostprocessHeal, HealDocumentHealsEachBodyOnce) {
  const int free = zilkmil::testing::EdgeCurveOffFaces();
  const int listedPart = zilkmil::testing::VertexOffEdges();
  const int part = zilkmil::testing::VertexOffEdges();
  const int sub = AssemblyPlacing({part, listedPart});
  const std::vector<int> roots = {AssemblyPlacing({sub, listedPart}), AssemblyPlacing({sub})};
  Ps_DocumentTag document(false, true);
  Fill(document, roots, {free, listedPart});
  zilktest::TaskEventRecorder events;
  EXPECT_EQ(ZILKGenericPostprocessUtils::HealDocument(&document).Code(), 0u);
  EXPECT_EQ(HtHeals(events), 3);
  ExpectNoInstanceOnADeletedPart();
  for (const int body : PartitionBodies()) ExpectSound(body);
  const std::vector<int> listed = Tags(document.GetSolids());
  ASSERT_EQ(listed.size(), 2u);
  for (const int body : listed) EXPECT_TRUE(Alive(body));
  EXPECT_EQ(Placed(roots[0]), (std::vector<int>{sub, listed[1]}));
  EXPECT_EQ(Placed(roots[1]), std::vector<int>{sub});
  EXPECT_EQ(Tags(document.GetAssemblies()), roots);
}

// A part the healing drops (a wire reaching outside the size box whose check reports a bad
// curve) goes with its placements: the instances are deleted, never left on the deleted part, and
// an assembly left empty goes too.
TEST_F(PostprocessHeal, ADroppedPartGoesWithItsPlaces) {
  HtSet(Ps_OptionDoc::FixCurveGeomErrors, true);
  using zilkmil::testing::V;
  const int wire = Polyline({V(0, 0, 0), V(900, 0, 0)});
  const int box = MakeBox();
  const int sub = AssemblyPlacing({wire});
  const int root = AssemblyPlacing({sub, box, wire});
  Ps_DocumentTag document(false, true);
  Fill(document, {root}, {});
  zilktest::TaskEventRecorder events;
  {
    zilktest::KernelScript script;
    script.Report("ZILKMILCheckBody", {zilktest::Fault(zilkmil::kFaultSPCurveInvalid, wire)}, 1000);
    EXPECT_EQ(ZILKGenericPostprocessUtils::HealAssemblyParts(&document).Code(), 0u);
  }
  EXPECT_EQ(HtHeals(events), 2);
  EXPECT_FALSE(Alive(wire));
  EXPECT_FALSE(Alive(sub));
  ExpectNoInstanceOnADeletedPart();
  EXPECT_EQ(Placed(root), std::vector<int>{box});
  EXPECT_EQ(PartitionAssemblies(), std::vector<int>{root});
  EXPECT_EQ(PartitionBodies(), std::vector<int>{box});
}

// When the part's instances cannot be set aside for its healing (the waiting assembly or a
// re-pointing refused), the part is not healed and every placement stays as it was.
TEST_F(PostprocessHeal, APartWhoseInstancesCannotWaitIsLeftAsItWas) {
  struct Refusal {
    const char* function;
    int passed;  // calls that go through first
  };
  const Refusal refusals[] = {{"ZILKMILCreateEmptyAssembly", 0}, {"ZILKMILInstanceReplacePart", 2}};
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.function);
    const int cube = zilkmil::testing::VertexOffEdges();
    const int faults = zilkmil::testing::FaultCount(cube);
    ASSERT_GT(faults, 0);
    const std::vector<int> roots = {AssemblyPlacing({cube}), AssemblyPlacing({cube, cube})};
    const std::vector<int> assemblies = PartitionAssemblies();
    Ps_DocumentTag document(false, true);
    Fill(document, roots, {});
    zilktest::TaskEventRecorder events;
    {
      zilktest::KernelScript script;
      script.AnswerAfter(refusal.function, refusal.passed, zilkmil::kResultFailure);
      EXPECT_EQ(ZILKGenericPostprocessUtils::HealAssemblyParts(&document).Code(), 0u);
    }
    EXPECT_EQ(HtHeals(events), 0);
    EXPECT_EQ(Placed(roots[0]), std::vector<int>{cube});
    EXPECT_EQ(Placed(roots[1]), (std::vector<int>{cube, cube}));
    EXPECT_EQ(PartitionAssemblies(), assemblies);
    EXPECT_EQ(PartitionBodies(), std::vector<int>{cube});
    EXPECT_EQ(zilkmil::testing::FaultCount(cube), faults);
    Clear();
  }
}

// A null document is no work; with healing off nothing is healed and nothing changes.
TEST_F(PostprocessHeal, NullDocumentOrHealingOffDoesNothing) {
  using Operation = ZILPResult (*)(ZILKDocument*);
  const Operation operations[] = {ZILKGenericPostprocessUtils::HealDocumentBodies,
                                  ZILKGenericPostprocessUtils::HealAssemblyParts,
                                  ZILKGenericPostprocessUtils::HealDocument};
  for (const Operation operation : operations) EXPECT_EQ(operation(nullptr).Code(), 0u);

  HtSet(Ps_OptionDoc::DoHealing, false);
  const int free = zilkmil::testing::EdgeCurveOffFaces();
  const int part = zilkmil::testing::VertexOffEdges();
  const int root = AssemblyPlacing({part});
  for (const Operation operation : operations) {
    Ps_DocumentTag document(false, true);
    Fill(document, {root}, {part, free});
    zilktest::TaskEventRecorder events;
    EXPECT_EQ(operation(&document).Code(), 0u);
    EXPECT_TRUE(events.Names().empty());
    EXPECT_EQ(Tags(document.GetSolids()), (std::vector<int>{part, free}));
    EXPECT_EQ(Placed(root), std::vector<int>{part});
    EXPECT_EQ(PartitionAssemblies(), std::vector<int>{root});
    EXPECT_GT(zilkmil::testing::FaultCount(part), 0);
  }
}

// True when every coedge of the body has its 2D curve.
bool HtAllCoedgesHaveCurves(int body) {
  const std::vector<int> coedges = PostprocessParts::List(ZILKMILBodyGetCoedges, body);
  return !coedges.empty() && std::all_of(coedges.begin(), coedges.end(), [](int coedge) {
    int pcurve = 0;
    return ZILKMILCoedgeGetCurve(coedge, &pcurve) == zilkmil::kResultOk && pcurve != 0;
  });
}

// A body the check finds clean goes through the healing of the body list without a repair, mend
// or judging measure: its coedges missing their 2D curves are given them by the edge pass, and
// that is all; once complete, a second healing leaves its records exactly as they are. A faulty
// body beside it is still repaired, and both end sound. Through both the cocoon of the B-rep
// import and the body loop of the STEP post-processing.
TEST_F(PostprocessHeal, ACleanBodyIsNotRepairedWhileAFaultyOneBesideItIs) {
  using Heal = ZILPResult (*)(ZILKDocument*);
  const struct {
    const char* name;
    Heal heal;
  } passes[] = {{"cocoon", &ZILKGenericPostprocessUtils::HealDocumentBodies},
                {"step", &ZILKGenericPostprocessUtils::PostProcessStepBrep}};
  // What the healing runs only to repair or judge a body.
  const char* const repairs[] = {"ZILKMILRepairBody", "ZILKMILMenden", "ZILKMILFaceRepair",
                                 "ZILKMILGetMassProps", "ZILKMILEdgeSetTolerance"};
  const auto heal = [this](Heal pass, const std::vector<int>& bodies) {
    Ps_DocumentTag document(false, true);
    Fill(document, {}, bodies);
    EXPECT_EQ(pass(&document).Code(), 0u);
    return Tags(document.GetSolids());
  };
  for (const auto& pass : passes) {
    SCOPED_TRACE(pass.name);
    const int clean = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(clean, 0);
    ASSERT_EQ(zilkmil::testing::FaultCount(clean), 0);
    ASSERT_FALSE(HtAllCoedgesHaveCurves(clean)) << "the fixture shows the curves given";
    const double volume = zilkmil::testing::Amount(clean);
    {
      const zilktest::KernelScript script;
      EXPECT_EQ(heal(pass.heal, {clean}), std::vector<int>{clean});
      for (const char* repair : repairs) EXPECT_EQ(script.Calls(repair), 0) << repair;
      EXPECT_TRUE(HtAllCoedgesHaveCurves(clean));
      ExpectSound(clean);
      EXPECT_NEAR(zilkmil::testing::Amount(clean), volume, 1e-9 * volume);
    }
    {
      const zilktest::PartitionState before(partition_);
      const zilktest::KernelScript script;
      EXPECT_EQ(heal(pass.heal, {clean}), std::vector<int>{clean});
      EXPECT_EQ(script.Calls("ZILKMILEdgeRepair"), 0);
      for (const char* repair : repairs) EXPECT_EQ(script.Calls(repair), 0) << repair;
      EXPECT_TRUE(before.ExactlyAsItWas());
    }

    const int faulty = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(faulty, 0);
    ASSERT_GT(zilkmil::testing::FaultCount(faulty), 0);
    const zilktest::KernelScript script;
    const std::vector<int> listed = heal(pass.heal, {clean, faulty});
    EXPECT_GT(script.Calls("ZILKMILEdgeRepair"), 0);
    EXPECT_GT(script.Calls("ZILKMILGetMassProps"), 0) << "the faulty body's run is judged";
    EXPECT_EQ(listed, (std::vector<int>{clean, faulty}));
    for (const int body : listed) ExpectSound(body);
    EXPECT_NEAR(zilkmil::testing::Amount(clean), volume, 1e-9 * volume);
    Clear();
  }
}

// A clean body of which one coedge has lost its 2D curve (the others hold theirs) has that edge
// alone repaired: its coedge gets its curve back, the body stays sound with its volume, and no
// other edge is touched.
TEST_F(PostprocessHeal, ACleanBodyHasOnlyTheEdgesLackingA2DCurveRepaired) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const double volume = zilkmil::testing::Amount(body);
  const auto heal = [this](int b) {
    Ps_DocumentTag document(false, true);
    Fill(document, {}, {b});
    EXPECT_EQ(ZILKGenericPostprocessUtils::HealDocumentBodies(&document).Code(), 0u);
  };
  heal(body);
  ASSERT_TRUE(HtAllCoedgesHaveCurves(body));
  const std::vector<int> coedges = PostprocessParts::List(ZILKMILBodyGetCoedges, body);
  ASSERT_FALSE(coedges.empty());
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(coedges.front()), zilkmil::kResultOk);
  ASSERT_FALSE(HtAllCoedgesHaveCurves(body));
  ASSERT_EQ(zilkmil::testing::FaultCount(body), 0);
  {
    const zilktest::KernelScript script;
    heal(body);
    EXPECT_EQ(script.Calls("ZILKMILEdgeRepair"), 1);
  }
  EXPECT_TRUE(HtAllCoedgesHaveCurves(body));
  ExpectSound(body);
  EXPECT_NEAR(zilkmil::testing::Amount(body), volume, 1e-9 * volume);
  Clear();
}

}  // namespace
