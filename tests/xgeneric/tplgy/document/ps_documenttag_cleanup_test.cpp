// The document's clean-up on kernel bodies and assemblies: sliver sheets deleted and dropped from
// a body list (whole closed sheets judged by their area, not by their missing edges), empty
// assemblies deleted down the tree with the instances that place them, assemblies replaced in
// place, components named, a single body left unsewn, and cocoons handed out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/testshapes.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::AssemblyPlacing;

Ps_BodyTag* ClnBody(int tag) {
  return Ps_TagPointer<Ps_BodyTag>(tag);
}
Ps_AssemblyTag* ClnAssembly(int tag) {
  return Ps_TagPointer<Ps_AssemblyTag>(tag);
}

std::vector<int> ClnTags(const ZILKDynamicArray<Ps_BodyTag*>& list) {
  std::vector<int> tags;
  for (int i = 0; i < list.Count(); ++i) tags.push_back(Ps_TagValue(list[i]));
  return tags;
}

std::vector<int> ClnTags(const ZILKDynamicArray<Ps_AssemblyTag*>& list) {
  std::vector<int> tags;
  for (int i = 0; i < list.Count(); ++i) tags.push_back(Ps_TagValue(list[i]));
  return tags;
}

// A plane sheet of one face, length 1 and the given width, built through the topology
// description: the sheet call refuses a span narrower than the precision, and a sliver is what
// the clean-up is to find.
int ClnPlaneSheet(double width) {
  return zilkmil::testing::PolygonSheet(
      "strip", {{0, 0, 0}, {1, 0, 0}, {1, width, 0}, {0, width, 0}}, {0, 1, 2, 3});
}

// A closed sheet: one face covering a whole sphere, with no loop and so no edge.
int ClnSphereSheet(double radius) {
  ZILKMILSphereDef def;
  def.radius = radius;
  int sphere = 0;
  EXPECT_EQ(ZILKMILCreateSphere(&def, &sphere), zilkmil::kResultOk);
  zilkmil::testing::TopologyDescription d;
  const int shell = d.Add(zilkmil::kClassShell);
  const int face = d.Add(zilkmil::kClassFace);
  d.Relate(shell, face, zilkmil::kSenseNone);
  int body = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = -1;
  EXPECT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, &fault, &faultIndex), zilkmil::kResultOk);
  EXPECT_EQ(testbody::AttachSurface(d.tags[face], sphere), zilkmil::kResultOk);
  return body;
}

// A body of a lone point: no face, no edge.
int ClnPointBody() {
  ZILKMILPointDef def;
  def.position = zilkmil::testing::V(1, 2, 3);
  int point = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  int body = 0;
  EXPECT_EQ(ZILKMILCreatePointMinimumBody(point, &body), zilkmil::kResultOk);
  return body;
}

int ClnDeadBody() {
  const int body = ClnPlaneSheet(1.0);
  EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  return body;
}

int ClnParts(int assembly) {
  Ps_KernelArray<int> parts;
  EXPECT_EQ(ZILKMILAssemblyGetParts(assembly, parts.count(), parts.out()), zilkmil::kResultOk);
  return parts.Count();
}

std::vector<int> ClnInstances(int assembly) {
  Ps_KernelArray<int> instances;
  EXPECT_EQ(ZILKMILAssemblyGetInstances(assembly, instances.count(), instances.out()),
            zilkmil::kResultOk);
  return std::vector<int>(instances.Data(), instances.Data() + instances.Count());
}

class DocumentCleanup : public TopologySession {};

// Bodies of each kind in a list, and which of them the clean-up keeps (in their order). A body
// it drops is deleted from the kernel; a body it keeps is alive and still checks clean.
TEST_F(DocumentCleanup, SliverSheetsAreDeletedAndDropped) {
  enum Kind { kThin, kPoint, kSphere, kTinySphere, kSquare, kSolid, kDead, kNull };
  const std::function<int()> makers[] = {
      [] { return ClnPlaneSheet(1e-7); },  [] { return ClnPointBody(); },
      [] { return ClnSphereSheet(10.0); }, [] { return ClnSphereSheet(1e-5); },
      [] { return ClnPlaneSheet(1.0); },   [] { return testbody::MakeBox(1.0, {0, 0, 0}); },
      [] { return ClnDeadBody(); },        [] { return 0; },
  };
  const bool sliver[] = {true, true, false, true, false, false, true, true};
  struct Case {
    const char* name;
    std::vector<Kind> kinds;
  };
  const Case cases[] = {
      {"thin, point, sphere, square", {kThin, kPoint, kSphere, kSquare}},
      // Each entry that moves into a dropped one's place is examined in turn.
      {"adjacent edge-less bodies", {kPoint, kPoint, kSquare, kPoint}},
      {"slivers at the end", {kSquare, kSolid, kThin, kThin}},
      // A closed sheet without edges is judged by what it encloses.
      {"closed sheets large and tiny", {kTinySphere, kSphere, kTinySphere}},
      {"dead and null tags", {kDead, kSquare, kNull}},
      {"nothing to drop", {kSphere, kSolid, kSquare}},
      {"empty list", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKDynamicArray<Ps_BodyTag*> list;
    std::vector<int> kept;
    std::vector<int> dropped;
    for (Kind kind : c.kinds) {
      const int body = makers[kind]();
      if (kind != kNull) {
        ASSERT_NE(body, 0);
      }
      list.Add(ClnBody(body));
      (sliver[kind] ? dropped : kept).push_back(body);
    }
    Ps_DocumentTag::RemoveSliverSheets(list);
    EXPECT_EQ(ClnTags(list), kept);
    for (int body : dropped) {
      if (body != 0) {
        EXPECT_FALSE(Alive(body)) << body;
      }
    }
    for (int body : kept) {
      EXPECT_TRUE(Alive(body)) << body;
      EXPECT_EQ(testbody::CheckFaults(body), 0) << body;
    }
  }
}

// The sliver test's own verdict counts only with a kernel measure that could be trusted: on a
// thin strip the kernel's degenerate answer (146) still drops it, while a refused measure whose
// fallback calls the strip a sliver leaves it in the list.
TEST_F(DocumentCleanup, SliverVerdictFollowsTheKernelMeasure) {
  struct Case {
    const char* name;
    ZILKMILResult measure;
    bool dropped;
  };
  const Case cases[] = {
      {"degenerate", zilkmil::kResultMassPropsDegenerate, true},
      {"measure failed", zilkmil::kResultMassPropsFailed, false},
      {"wrong entity type", zilkmil::kResultWrongEntityType, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int strip = ClnPlaneSheet(1e-7);
    ZILKDynamicArray<Ps_BodyTag*> list;
    list.Add(ClnBody(strip));
    zilkmil::test::InjectResult("ZILKMILGetMassProps", c.measure, 1);
    Ps_DocumentTag::RemoveSliverSheets(list);
    zilkmil::test::ClearInjections();
    EXPECT_EQ(list.Count(), c.dropped ? 0 : 1);
    EXPECT_EQ(Alive(strip), !c.dropped);
  }
}

// Assembly trees built in the kernel; after the clean-up the list, the count answered, the
// entities deleted and those kept are as each case says.
TEST_F(DocumentCleanup, EmptyAssembliesGoWithTheirInstances) {
  struct Tree {
    std::vector<int> listed;
    std::vector<int> remaining;
    std::vector<int> deleted;
    std::vector<int> alive;
  };
  struct Case {
    const char* name;
    std::function<Tree()> build;
  };
  const Case cases[] = {
      {"parent left empty by its empty sub-assembly",
       [] {
         int sub = 0;
         EXPECT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
         const int parent = AssemblyPlacing({sub});
         const std::vector<int> instances = ClnInstances(parent);
         EXPECT_EQ(instances.size(), 1u);
         return Tree{{parent}, {}, {sub, instances[0]}, {parent}};
       }},
      {"body kept beside an empty sub-assembly",
       [] {
         int sub = 0;
         EXPECT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
         const int body = testbody::MakeBox(1.0, {0, 0, 0});
         const int parent = AssemblyPlacing({body, sub});
         const std::vector<int> instances = ClnInstances(parent);
         EXPECT_EQ(instances.size(), 2u);
         return Tree{{parent}, {parent}, {sub, instances[1]}, {parent, body, instances[0]}};
       }},
      {"empty listed assembly placed by another listed one",
       [] {
         int empty = 0;
         EXPECT_EQ(ZILKMILCreateEmptyAssembly(&empty), zilkmil::kResultOk);
         const int body = testbody::MakeBox(1.0, {0, 0, 0});
         const int holder = AssemblyPlacing({empty, body});
         const std::vector<int> instances = ClnInstances(holder);
         return Tree{{empty, holder}, {holder}, {empty, instances[0]}, {holder, body}};
       }},
      {"dead and null tags",
       [] {
         int gone = 0;
         EXPECT_EQ(ZILKMILCreateEmptyAssembly(&gone), zilkmil::kResultOk);
         EXPECT_EQ(ZILKMILDeleteEntity(1, &gone), zilkmil::kResultOk);
         const int body = testbody::MakeBox(1.0, {0, 0, 0});
         const int kept = AssemblyPlacing({body});
         return Tree{{gone, kept, 0}, {kept}, {}, {kept, body}};
       }},
      {"full trees untouched",
       [] {
         const int body = testbody::MakeBox(1.0, {0, 0, 0});
         const int sub = AssemblyPlacing({body});
         const int top = AssemblyPlacing({sub, body});
         return Tree{{top, sub}, {top, sub}, {}, {top, sub, body}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Tree tree = c.build();
    Ps_DocumentTag doc(false, true);
    for (int assembly : tree.listed) doc.AppendAssembly(ClnAssembly(assembly));
    EXPECT_EQ(doc.RemoveEmptyAssemblies(), static_cast<int>(tree.remaining.size()));
    EXPECT_EQ(ClnTags(doc.GetAssemblies()), tree.remaining);
    for (int tag : tree.deleted) EXPECT_FALSE(Alive(tag)) << tag;
    for (int tag : tree.alive) EXPECT_TRUE(Alive(tag)) << tag;
    for (int assembly : tree.remaining) EXPECT_GT(ClnParts(assembly), 0) << assembly;
  }
}

// Each new assembly takes the place of the first listing of its old one; a pair whose old
// assembly is not listed adds nothing.
TEST_F(DocumentCleanup, ReplacedAssembliesKeepTheirPlace) {
  std::vector<int> a(6);
  for (int& assembly : a) ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  struct Case {
    const char* name;
    std::vector<int> listed;
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"middle", {a[0], a[1], a[2]}, {{a[1], a[4]}}, {a[0], a[4], a[2]}},
      {"first and last", {a[0], a[1], a[2]}, {{a[0], a[3]}, {a[2], a[4]}}, {a[3], a[1], a[4]}},
      {"first listing only", {a[1], a[0], a[1]}, {{a[1], a[5]}}, {a[5], a[0], a[1]}},
      {"old not listed", {a[0], a[1]}, {{a[2], a[3]}, {a[1], a[4]}}, {a[0], a[4]}},
      {"empty list", {}, {{a[0], a[1]}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_DocumentTag doc(false, true);
    for (int assembly : c.listed) doc.AppendAssembly(ClnAssembly(assembly));
    ZILKHashMap<Ps_AssemblyTag*, Ps_AssemblyTag*> map;
    for (const auto& pair : c.pairs) map.Add(ClnAssembly(pair.first), ClnAssembly(pair.second));
    doc.ReplaceAssemblies(map);
    EXPECT_EQ(ClnTags(doc.GetAssemblies()), c.expected);
  }
}

// Bodies keep their old name behind the component's; assemblies take the component's name. An
// empty name is refused and renames nothing.
TEST_F(DocumentCleanup, ComponentNameGoesOnEveryListedEntity) {
  const int named = ClnPlaneSheet(1.0);
  const int unnamed = testbody::MakeBox(1.0, {0, 0, 0});
  const int assembly = AssemblyPlacing({unnamed});
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(named, ZILKString("Plate")));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(assembly, ZILKString("Frame")));
  Ps_DocumentTag doc(false, true);
  ASSERT_TRUE(doc.AddBody(ClnBody(named)));
  ASSERT_TRUE(doc.AddBody(ClnBody(unnamed)));
  doc.AppendAssembly(ClnAssembly(assembly));

  EXPECT_EQ(doc.SetComponentName(ZILKString()), zilk_result::kFailure);
  ZILKString name;
  ASSERT_TRUE(Ps_AttribTransfer::GetAttName(named, name));
  EXPECT_EQ(name, ZILKString("Plate"));
  ASSERT_TRUE(Ps_AttribTransfer::GetAttName(assembly, name));
  EXPECT_EQ(name, ZILKString("Frame"));

  EXPECT_EQ(doc.SetComponentName(ZILKString("Pump")), zilk_result::kSuccess);
  const std::pair<int, const char*> expected[] = {
      {named, "Pump;Plate"}, {unnamed, "Pump;"}, {assembly, "Pump"}};
  for (const auto& e : expected) {
    ASSERT_TRUE(Ps_AttribTransfer::GetAttName(e.first, name)) << e.second;
    EXPECT_EQ(name, ZILKString(e.second));
  }
}

// Sewing asks for two bodies at least: a document of one sheet keeps it as listed, and says so.
TEST_F(DocumentCleanup, SewingLeavesASingleBodyAsListed) {
  Ps_DocumentTag doc(false, true);
  const int only = ClnPlaneSheet(1.0);
  ASSERT_TRUE(doc.AddBody(ClnBody(only)));
  EXPECT_EQ(doc.StitchBodies(), zilk_result::kSuccess);
  EXPECT_EQ(ClnTags(doc.GetSolids()), (std::vector<int>{only}));
  EXPECT_TRUE(Alive(only));
}

// A new cocoon is empty; fetching hands out its list and lets the handle go, so the cocoon lives
// on only through the holders that remain. A null handle gives an empty list.
TEST_F(DocumentCleanup, CocoonsHandOutCopiesOfTheirBodies) {
  Ps_CocoonTagHandle cocoon = Ps_DocumentTag::CreateCocoon();
  ASSERT_NE(cocoon.Get(), nullptr);
  EXPECT_EQ(cocoon->GetNumberOfBodies(), 0);
  const int first = ClnPlaneSheet(1.0);
  const int second = testbody::MakeBox(1.0, {0, 0, 0});
  cocoon->AddBody(ClnBody(first));
  cocoon->AddBody(ClnBody(second));

  const ZILKDynamicArray<Ps_BodyTag*> fetched = Ps_DocumentTag::FetchBodies(cocoon);
  EXPECT_EQ(ClnTags(fetched), (std::vector<int>{first, second}));
  EXPECT_EQ(cocoon->GetReferenceCount(), 1);

  EXPECT_EQ(Ps_DocumentTag::FetchBodies(Ps_CocoonTagHandle()).Count(), 0);
}

}  // namespace
