// The wire repair of assembly parts: a wire part whose check asks for a split is replaced in
// every place by its one piece or by a new assembly of its pieces, all or none; the part goes from
// the partition and the body list, and no instance is left on a deleted body.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "postprocess_parts_fixture.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilktest/kernel_script.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::AssemblyPlacing;
using zilkmil::testing::V;

// A straight wire of one edge whose end vertex lies off its line.
int WrVertexOffLine() {
  const int wire = PostprocessParts::Polyline({V(0, 0, 0), V(3, 0, 0)});
  const std::vector<int> vertices = PostprocessParts::List(ZILKMILBodyGetVertices, wire);
  EXPECT_EQ(vertices.size(), 2u);
  int point = 0;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertices[1], &point), zilkmil::kResultOk);
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
  def.position.y += 1e-3;
  int moved = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&def, &moved), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILVertexAttachPoint(1, &vertices[1], &moved), zilkmil::kResultOk);
  return wire;
}

// What the partition and a document's lists hold, to tell that nothing changed.
struct WrState {
  std::vector<int> bodies;
  std::vector<int> assemblies;
  std::vector<std::vector<int>> placed;  // per assembly of the partition
  bool operator==(const WrState& o) const {
    return bodies == o.bodies && assemblies == o.assemblies && placed == o.placed;
  }
};

class PostprocessWires : public PostprocessParts {
 protected:
  WrState State() const {
    WrState state{PartitionBodies(), PartitionAssemblies(), {}};
    for (const int assembly : state.assemblies) state.placed.push_back(Placed(assembly));
    return state;
  }
};

// The layouts of a wire part in a document: the roots that place it and how often.
struct WrLayout {
  const char* name;
  // Makes the roots placing the wire part (and a clean box beside it in the first).
  std::function<std::vector<int>(int wire, int box)> roots;
  int places;
};

const WrLayout kWrLayouts[] = {
    {"two roots",
     [](int wire, int box) {
       return std::vector<int>{AssemblyPlacing({wire, box}), AssemblyPlacing({wire})};
     },
     2},
    {"twice in one root",
     [](int wire, int box) {
       return std::vector<int>{AssemblyPlacing({wire, box, wire})};
     },
     2},
};

struct WrWire {
  const char* name;
  int (*make)();
  int fault;   // the first fault of its check
  int pieces;  // the wires it is repaired into
};

const WrWire kWrWires[] = {
    {"crossing zigzag", PostprocessParts::CrossingZigzag, zilkmil::kFaultWireSelfIntersects, 3},
    {"vertex off its line", WrVertexOffLine, zilkmil::kFaultVertexNotOnCurve, 1},
};

// Every place of the wire part gets its pieces: one piece placed directly, several through one
// new assembly that places each once; the part leaves the partition and the body list, the box
// stays, the edge length is kept and every piece is sound.
TEST_F(PostprocessWires, AWirePartIsReplacedByItsPiecesInEveryPlace) {
  for (const WrWire& w : kWrWires) {
    for (const WrLayout& layout : kWrLayouts) {
      SCOPED_TRACE(std::string(w.name) + ", " + layout.name);
      const int wire = w.make();
      const int box = MakeBox();
      ASSERT_NE(wire, 0);
      ASSERT_NE(box, 0);
      const std::vector<ZILKMILCheckError> faults = zilkmil::testing::CheckRecords(wire);
      ASSERT_FALSE(faults.empty());
      ASSERT_EQ(faults[0].code, w.fault);
      const double length = EdgeLength({wire});
      const std::vector<int> roots = layout.roots(wire, box);
      for (const int root : roots) ASSERT_NE(root, 0);
      const std::vector<int> assembliesBefore = PartitionAssemblies();

      Ps_DocumentTag document(false, true);
      Fill(document, roots, {box, wire});
      EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessIgesAssembly(&document).Code(), 0);

      EXPECT_FALSE(Alive(wire));
      EXPECT_EQ(Tags(document.GetSolids()), std::vector<int>{box});
      EXPECT_EQ(Tags(document.GetAssemblies()), roots);
      ExpectNoInstanceOnADeletedPart();
      // What now stands in the wire's places.
      std::set<int> standIns;
      int places = 0;
      for (const int root : roots)
        for (const int part : Placed(root))
          if (part != box) standIns.insert(part), ++places;
      EXPECT_EQ(places, layout.places);
      ASSERT_EQ(standIns.size(), 1u) << "every place holds the same replacement";
      const int standIn = *standIns.begin();
      std::vector<int> pieces;
      if (w.pieces == 1) {
        EXPECT_EQ(zilkmil::testing::ClassOf(standIn), zilkmil::kClassBody);
        EXPECT_EQ(PartitionAssemblies(), assembliesBefore) << "no new assembly for one piece";
        pieces = {standIn};
      } else {
        ASSERT_EQ(zilkmil::testing::ClassOf(standIn), zilkmil::kClassAssembly);
        pieces = Placed(standIn);
      }
      ASSERT_EQ(static_cast<int>(pieces.size()), w.pieces);
      EXPECT_EQ(std::set<int>(pieces.begin(), pieces.end()).size(), pieces.size());
      for (const int piece : pieces) {
        int type = 0;
        ASSERT_EQ(ZILKMILBodyGetType(piece, &type), zilkmil::kResultOk);
        EXPECT_EQ(type, zilkmil::kBodyTypeWire);
        ExpectSound(piece);
      }
      // A piece remade as a B-spline follows the moved vertex: its length is the chord's.
      EXPECT_NEAR(EdgeLength(pieces), length, 1e-6 * length);
      std::vector<int> expected = pieces;
      expected.push_back(box);
      EXPECT_EQ(PartitionBodies(), Sorted(expected)) << "a body made was left loose";

      // The next case starts from an empty partition.
      Clear();
    }
  }
}

// Re-placing is all or none: a part placed nowhere, a refused assembly, instance, re-pointing or
// deletion leaves the partition and every placement as they were; the pieces stay the caller's.
TEST_F(PostprocessWires, ReplacePartByPiecesIsAllOrNone) {
  struct Case {
    const char* name;
    bool placed;
    int pieces;
    std::function<void(zilktest::KernelScript&)> refuse;
  };
  const Case cases[] = {
      {"placed nowhere", false, 3, [](zilktest::KernelScript&) {}},
      {"no pieces", true, 0, [](zilktest::KernelScript&) {}},
      {"assembly refused", true, 3,
       [](zilktest::KernelScript& s) {
         s.Answer("ZILKMILCreateEmptyAssembly", zilkmil::kResultFailure);
       }},
      {"second piece's instance refused", true, 3,
       [](zilktest::KernelScript& s) {
         s.AnswerAfter("ZILKMILInstanceCreate", 1, zilkmil::kResultFailure);
       }},
      {"second re-pointing refused", true, 3,
       [](zilktest::KernelScript& s) {
         s.AnswerAfter("ZILKMILInstanceReplacePart", 1, zilkmil::kResultFailure);
       }},
      {"second re-pointing to one piece refused", true, 1,
       [](zilktest::KernelScript& s) {
         s.AnswerAfter("ZILKMILInstanceReplacePart", 1, zilkmil::kResultFailure);
       }},
      {"part's deletion refused", true, 3,
       [](zilktest::KernelScript& s) { s.Answer("ZILKMILDeleteEntity", zilkmil::kResultFailure); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int wire = CrossingZigzag();
    std::vector<int> pieces;
    for (int i = 0; i < c.pieces; ++i) pieces.push_back(Polyline({V(i, 5, 0), V(i + 1, 5, 0)}));
    std::vector<int> roots;
    if (c.placed) roots = {AssemblyPlacing({wire}), AssemblyPlacing({wire, wire})};
    const WrState before = State();
    {
      zilktest::KernelScript script;
      c.refuse(script);
      EXPECT_FALSE(ZILKGenericPostprocessUtils::ReplacePartByPieces(wire, Array(pieces)));
    }
    EXPECT_TRUE(State() == before) << "the partition changed";
    Clear();
  }
}

// The single-part operations answer false, changing nothing, where there is nothing to repair: a
// body that is no wire, a clean wire, a wire placed nowhere (the pieces made for it go again),
// something that is neither body nor assembly, an assembly without parts.
TEST_F(PostprocessWires, NothingToRepairChangesNothing) {
  struct Case {
    const char* name;
    std::function<int()> make;
    bool (*repair)(int);
  };
  const auto placed = [](int body) {
    EXPECT_NE(AssemblyPlacing({body}), 0);
    return body;
  };
  const Case cases[] = {
      {"solid part", [&] { return placed(MakeBox()); },
       ZILKGenericPostprocessUtils::RepairWireBody},
      {"clean wire part",
       [&] {
         return placed(Polyline({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)}));
       },
       ZILKGenericPostprocessUtils::RepairWireBody},
      {"crossing wire placed nowhere", [] { return CrossingZigzag(); },
       ZILKGenericPostprocessUtils::RepairWireBody},
      {"crossing wire placed nowhere, as an entity", [] { return CrossingZigzag(); },
       ZILKGenericPostprocessUtils::RepairEntityWires},
      {"a curve",
       [] {
         ZILKMILLineDef def;
         int line = 0;
         EXPECT_EQ(ZILKMILCreateLine(&def, &line), zilkmil::kResultOk);
         return line;
       },
       ZILKGenericPostprocessUtils::RepairEntityWires},
      {"assembly without parts", [] { return AssemblyPlacing({}); },
       ZILKGenericPostprocessUtils::RepairAssemblyWires},
      {"null", [] { return 0; }, ZILKGenericPostprocessUtils::RepairEntityWires},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int entity = c.make();
    const WrState before = State();
    EXPECT_FALSE(c.repair(entity));
    EXPECT_TRUE(State() == before) << "the partition changed";
  }
}

// Sub-assemblies are followed: the crossing wire placed in a sub-assembly of a root is replaced
// there, and the root still places the sub-assembly; a shared sub-assembly is repaired once.
TEST_F(PostprocessWires, SubAssembliesAreFollowed) {
  const int wire = CrossingZigzag();
  const double length = EdgeLength({wire});
  const int sub = AssemblyPlacing({wire});
  const int root = AssemblyPlacing({sub, sub});
  const int other = AssemblyPlacing({sub});
  EXPECT_TRUE(ZILKGenericPostprocessUtils::RepairEntityWires(root));
  EXPECT_FALSE(Alive(wire));
  EXPECT_EQ(Placed(root), (std::vector<int>{sub, sub}));
  EXPECT_EQ(Placed(other), std::vector<int>{sub});
  const std::vector<int> standIn = Placed(sub);
  ASSERT_EQ(standIn.size(), 1u);
  const std::vector<int> pieces = Placed(standIn[0]);
  EXPECT_EQ(pieces.size(), 3u);
  EXPECT_NEAR(EdgeLength(pieces), length, 1e-9 * length);
  EXPECT_EQ(PartitionBodies(), Sorted(pieces));
  ExpectNoInstanceOnADeletedPart();
}

// "/XGeneric/AbsolutelyNoHealing" leaves every part as it is; a null document is no work.
TEST_F(PostprocessWires, NoHealingOrNoDocumentChangesNothing) {
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessIgesAssembly(nullptr).Code(), 0);
  ASSERT_FALSE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(true).IsFailure());
  const int wire = CrossingZigzag();
  const int root = AssemblyPlacing({wire});
  Ps_DocumentTag document(false, true);
  Fill(document, {root}, {wire});
  const WrState before = State();
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessIgesAssembly(&document).Code(), 0);
  EXPECT_TRUE(State() == before);
  EXPECT_EQ(Tags(document.GetSolids()), std::vector<int>{wire});
}

}  // namespace
