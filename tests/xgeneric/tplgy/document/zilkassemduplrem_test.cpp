// Assembly de-sharing on assemblies built in the kernel: roots sharing bodies and sub-assemblies,
// outside assemblies placing shared bodies, a root placed inside another root, and a flattening
// the kernel refuses. After the pass no body or assembly is reached from two roots, every
// placement keeps its count and every instance places a live part.
#include "tplgy/document/zilkassemduplrem.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"

// A namespace of its own: the test sources of a unity batch share one anonymous namespace.
namespace assem_dupl_rem_test {

using zilkmil::testing::Alive;

int Instance(int assembly, int part) {
  ZILKMILInstanceDef definition;
  definition.assembly = assembly;
  definition.part = part;
  definition.transform = 0;
  int instance = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&definition, &instance), zilkmil::kResultOk);
  return instance;
}

std::vector<int> InstancesOf(int assembly) {
  int n = 0;
  int* instances = nullptr;
  EXPECT_EQ(ZILKMILAssemblyGetInstances(assembly, &n, &instances), zilkmil::kResultOk);
  std::vector<int> out(instances, instances + n);
  if (instances != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(instances), zilkmil::kResultOk);
  }
  return out;
}

int PartOf(int instance) {
  ZILKMILInstanceDef definition;
  EXPECT_EQ(ZILKMILInstanceGetData(instance, &definition), zilkmil::kResultOk);
  return definition.part;
}

// What one tree reaches: its bodies and assemblies (itself included), the body placements
// counted along every path, and the instances whose part is dead.
struct Reach {
  std::set<int> bodies;
  std::set<int> assemblies;
  int placements = 0;
  int deadParts = 0;
};

void Walk(int assembly, Reach& reach) {
  reach.assemblies.insert(assembly);
  for (int instance : InstancesOf(assembly)) {
    const int part = PartOf(instance);
    if (!Alive(part)) {
      ++reach.deadParts;
      continue;
    }
    if (zilkmil::testing::ClassOf(part) == zilkmil::kClassAssembly) {
      Walk(part, reach);
    } else {
      reach.bodies.insert(part);
      ++reach.placements;
    }
  }
}

Reach ReachOf(int assembly) {
  Reach reach;
  Walk(assembly, reach);
  return reach;
}

// A model in the kernel: named bodies and assemblies, the roots handed to the pass (by name) and
// the outside assemblies that place parts of the roots without being roots.
struct Model {
  std::map<std::string, int> tags;
  std::vector<std::string> roots;
  std::vector<std::string> outside;
};

struct Case {
  const char* name;
  std::function<void(Model&)> build;
  std::set<int> replaced;  // indices of the roots that get a replacement
  bool failFlatten = false;
};

// Bodies B, C, D are made by the fixture; the builders make the assemblies.
int Asm(Model& model, const std::string& name, const std::vector<std::string>& parts) {
  int assembly = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  for (const std::string& part : parts) Instance(assembly, model.tags.at(part));
  model.tags[name] = assembly;
  return assembly;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"one root",
       [](Model& m) {
         Asm(m, "R1", {"B", "C"});
         m.roots = {"R1"};
       },
       {}},
      {"two unshared roots",
       [](Model& m) {
         Asm(m, "R1", {"B"});
         Asm(m, "R2", {"C", "D"});
         m.roots = {"R1", "R2"};
       },
       {}},
      {"two roots sharing a body",
       [](Model& m) {
         Asm(m, "R1", {"B"});
         Asm(m, "R2", {"B", "C"});
         m.roots = {"R1", "R2"};
       },
       {1}},
      {"two roots sharing a sub-assembly",
       [](Model& m) {
         Asm(m, "S", {"B", "C"});
         Asm(m, "R1", {"S", "D"});
         Asm(m, "R2", {"S", "S"});
         m.roots = {"R1", "R2"};
       },
       {1}},
      {"outside assemblies place the shared body",
       [](Model& m) {
         Asm(m, "R1", {"B"});
         Asm(m, "R2", {"B"});
         Asm(m, "X1", {"B", "B"});
         Asm(m, "X2", {"B", "C"});
         m.roots = {"R1", "R2"};
         m.outside = {"X1", "X2"};
       },
       {1}},
      {"only the third root shares with the first",
       [](Model& m) {
         Asm(m, "R1", {"B"});
         Asm(m, "R2", {"C"});
         Asm(m, "R3", {"D", "B"});
         m.roots = {"R1", "R2", "R3"};
       },
       {2}},
      {"a root placed inside the first root",
       [](Model& m) {
         Asm(m, "R2", {"B", "C"});
         Asm(m, "R1", {"R2", "D"});
         m.roots = {"R1", "R2"};
       },
       {1}},
      {"the kernel refuses the flattening",
       [](Model& m) {
         Asm(m, "R1", {"B"});
         Asm(m, "R2", {"B", "C"});
         m.roots = {"R1", "R2"};
       },
       {},
       true},
  };
  return cases;
}

class AssemDuplRem : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    MakeBodies();
  }

  // Fresh bodies B, C, D in an empty model, so that no earlier case's assembly places them.
  void MakeBodies() {
    model_ = Model();
    const std::string box = tag_walk::KernelSample("box10.brep");
    for (const char* name : {"B", "C", "D"}) {
      int body = 0;
      ASSERT_EQ(zilkmil::ImportBrepFile(box.c_str(), &body), zilkmil::kResultOk);
      model_.tags[name] = body;
    }
  }

  Model model_;
};

TEST_F(AssemDuplRem, LeavesNoPartReachedFromTwoRootsAndNoInstanceOnADeletedPart) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    MakeBodies();
    c.build(model_);
    // The pass works on a handle to the caller's list (the array's copies share their storage):
    // the old tags are kept here.
    ZILKDynamicArray<Ps_AssemblyTag*> roots;
    std::vector<int> oldRoots;
    std::vector<Reach> before;
    for (const std::string& root : model_.roots) {
      roots.Add(Ps_TagPointer<Ps_AssemblyTag>(model_.tags.at(root)));
      oldRoots.push_back(model_.tags.at(root));
      before.push_back(ReachOf(model_.tags.at(root)));
    }
    std::vector<int> outsidePlacements;
    for (const std::string& name : model_.outside)
      outsidePlacements.push_back(ReachOf(model_.tags.at(name)).placements);

    zilktest::KernelScript script;
    if (c.failFlatten) script.Answer("ZILKMILFlattenAssembly", zilkmil::kResultBadState);
    Gk_ErrMgr::resetCounters();
    ZILKAssemDuplRem pass(roots);
    pass.RemoveDuplicates();
    ZILKAssemDuplRem::ReplacementMap map;
    pass.GetReplacementMap(map);

    const ZILKDynamicArray<Ps_AssemblyTag*>& after = pass.GetRoots();
    ASSERT_EQ(after.Count(), static_cast<int>(oldRoots.size()));
    EXPECT_EQ(map.Count(), static_cast<int>(c.replaced.size()));
    if (c.failFlatten) {
      EXPECT_GE(Gk_ErrMgr::assertionCount(), 1) << "the refused flattening is reported";
    }
    std::vector<Reach> reach;
    for (int i = 0; i < after.Count(); ++i) {
      const int old = oldRoots[i];
      const int now = Ps_TagValue(after[i]);
      ASSERT_NE(now, 0);
      ASSERT_TRUE(Alive(now));
      if (c.replaced.count(i) != 0) {
        EXPECT_NE(now, old);
        EXPECT_EQ(map.GetValue(old), now);
      } else {
        EXPECT_EQ(now, old) << "root " << i << " is kept";
        EXPECT_FALSE(map.Contains(old));
      }
      reach.push_back(ReachOf(now));
      EXPECT_EQ(reach[i].placements, before[i].placements) << "root " << i;
      EXPECT_EQ(reach[i].bodies.size(), before[i].bodies.size()) << "root " << i;
      EXPECT_EQ(reach[i].deadParts, 0) << "root " << i;
    }
    // The first root keeps its own bodies.
    EXPECT_EQ(reach[0].bodies, before[0].bodies);
    for (int i = 0; i < after.Count(); ++i) {
      for (int j = i + 1; j < after.Count(); ++j) {
        for (int body : reach[i].bodies)
          EXPECT_EQ(reach[j].bodies.count(body), 0u) << "body shared by roots " << i << ", " << j;
        for (int assembly : reach[i].assemblies)
          EXPECT_EQ(reach[j].assemblies.count(assembly), 0u)
              << "assembly shared by roots " << i << ", " << j;
      }
    }
    // Outside assemblies place as many bodies as before, none of them the first root's, all live.
    std::vector<std::set<int>> outsideBodies;
    for (size_t k = 0; k < model_.outside.size(); ++k) {
      const Reach outside = ReachOf(model_.tags.at(model_.outside[k]));
      EXPECT_EQ(outside.placements, outsidePlacements[k]);
      EXPECT_EQ(outside.deadParts, 0);
      for (int body : outside.bodies)
        EXPECT_EQ(reach[0].bodies.count(body), 0u) << model_.outside[k] << " keeps a root body";
      outsideBodies.push_back(outside.bodies);
    }
    for (int i = 0; i < after.Count(); ++i) {
      const int old = oldRoots[i];
      // A replaced root is gone unless something still places it.
      if (c.replaced.count(i) != 0 && Alive(old)) {
        int n = 0;
        int* referring = nullptr;
        EXPECT_EQ(ZILKMILPartGetReferringInstances(old, &n, &referring), zilkmil::kResultOk);
        if (referring != nullptr) {
          EXPECT_EQ(ZILKMILMemoryRelease(referring), zilkmil::kResultOk);
        }
        EXPECT_GT(n, 0) << "root " << i << " was replaced but not deleted";
      }
    }
    if (std::string(c.name) == "outside assemblies place the shared body") {
      // Both placements of B in X1 share one copy; X2 has a copy of its own.
      const std::vector<int> x1 = InstancesOf(model_.tags.at("X1"));
      const std::vector<int> x2 = InstancesOf(model_.tags.at("X2"));
      ASSERT_EQ(x1.size(), 2u);
      ASSERT_EQ(x2.size(), 2u);
      const int b = model_.tags.at("B");
      EXPECT_NE(PartOf(x1[0]), b);
      EXPECT_EQ(PartOf(x1[0]), PartOf(x1[1]));
      EXPECT_NE(PartOf(x2[0]), b);
      EXPECT_NE(PartOf(x2[0]), PartOf(x1[0]));
      EXPECT_EQ(PartOf(x2[1]), model_.tags.at("C")) << "C is no root's part: X2 keeps it";
    }
    if (std::string(c.name) == "a root placed inside the first root") {
      EXPECT_TRUE(Alive(model_.tags.at("R2"))) << "the first root still places it";
    }
  }
}

TEST_F(AssemDuplRem, UnsharedRootsAreNotFlattenedCopiedOrDeleted) {
  Model& m = model_;
  Asm(m, "R1", {"B"});
  Asm(m, "R2", {"C"});
  Asm(m, "R3", {"D"});
  ZILKDynamicArray<Ps_AssemblyTag*> roots;
  for (const char* name : {"R1", "R2", "R3"})
    roots.Add(Ps_TagPointer<Ps_AssemblyTag>(m.tags[name]));
  zilktest::KernelScript script;
  ZILKAssemDuplRem pass(roots);
  pass.RemoveDuplicates();
  EXPECT_EQ(script.Calls("ZILKMILFlattenAssembly"), 0);
  EXPECT_EQ(script.Calls("ZILKMILCopyEntity"), 0);
  EXPECT_EQ(script.Calls("ZILKMILDeleteEntity"), 0);
  EXPECT_EQ(script.Calls("ZILKMILInstanceReplacePart"), 0);
  ZILKAssemDuplRem::ReplacementMap map;
  pass.GetReplacementMap(map);
  EXPECT_EQ(map.Count(), 0);
}

// A flattened root keeps its name, and each flat instance the name of the instance that placed
// its body, through a sub-assembly or directly: the roots of a STEP file that share a part keep
// what the file called them.
TEST_F(AssemDuplRem, AFlattenedRootKeepsItsNameAndItsPlacementsNames) {
  Model& m = model_;
  const int sub = Asm(m, "S", {"B", "C"});
  Asm(m, "R1", {"S"});
  const int second = Asm(m, "R2", {"S", "D"});
  const auto name = [](int entity, const char* text) {
    EXPECT_TRUE(Ps_AttribTransfer::SetAttName(entity, ZILKString(text)));
  };
  name(second, "Right");
  const std::vector<int> inSub = InstancesOf(sub), inSecond = InstancesOf(second);
  ASSERT_EQ(inSub.size(), 2u);
  ASSERT_EQ(inSecond.size(), 2u);
  name(inSub[0], "B-1");
  name(inSub[1], "C-1");
  name(inSecond[0], "S-1");
  name(inSecond[1], "D-1");
  ZILKDynamicArray<Ps_AssemblyTag*> roots;
  for (const char* root : {"R1", "R2"}) roots.Add(Ps_TagPointer<Ps_AssemblyTag>(m.tags[root]));
  ZILKAssemDuplRem pass(roots);
  pass.RemoveDuplicates();
  const int flat = Ps_TagValue(pass.GetRoots()[1]);
  ASSERT_NE(flat, second);
  ZILKString text;
  ASSERT_TRUE(Ps_AttribTransfer::GetAttName(flat, text));
  EXPECT_EQ(text.ToUTF8(), "Right");
  // The flat root places B, C (through S) and D, in that order, named as their own placements.
  std::vector<std::string> names;
  for (int instance : InstancesOf(flat)) {
    ZILKString placed;
    names.push_back(Ps_AttribTransfer::GetAttName(instance, placed) ? placed.ToUTF8() : "");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"B-1", "C-1", "D-1"}));
}

// A copy the kernel refuses for an outside placement leaves that placement on the shared body,
// reported; nothing is left placing a dead part.
TEST_F(AssemDuplRem, RefusedCopyKeepsTheOutsidePlacementOnItsPart) {
  Model& m = model_;
  Asm(m, "R1", {"B"});
  Asm(m, "X", {"B"});
  Asm(m, "R2", {"B"});
  ZILKDynamicArray<Ps_AssemblyTag*> roots;
  for (const char* name : {"R1", "R2"}) roots.Add(Ps_TagPointer<Ps_AssemblyTag>(m.tags[name]));
  zilktest::KernelScript script;
  script.Answer("ZILKMILCopyEntity", zilkmil::kResultBadState, 100);
  Gk_ErrMgr::resetCounters();
  ZILKAssemDuplRem pass(roots);
  pass.RemoveDuplicates();
  EXPECT_GE(Gk_ErrMgr::assertionCount(), 1);
  const std::vector<int> x = InstancesOf(m.tags["X"]);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_EQ(PartOf(x[0]), m.tags["B"]);
  for (Ps_AssemblyTag* root : pass.GetRoots()) {
    ASSERT_NE(Ps_TagValue(root), 0);
    EXPECT_EQ(ReachOf(Ps_TagValue(root)).deadParts, 0);
  }
}

}  // namespace assem_dupl_rem_test
