// Tags of engine shapes and the one-walk mapping of a shape's sub-shapes, on real shapes.
#include "occt/convert/shape_tag_map.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <map>
#include <tuple>
#include <vector>

#include "occt/convert/shape_convert.h"
#include "occt/convert/shape_walk.h"
#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

using testing_fixtures::Sample;

// Every use of an edge by a face of `shape`, in both senses, with a tag of its own.
struct CoedgeUse {
  TopoDS_Shape face, edge;
  bool forward;
  int tag;
};
std::vector<CoedgeUse> CoedgeUses(const TopoDS_Shape& shape) {
  std::vector<CoedgeUse> uses;
  int tag = 1;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
    for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
      for (bool forward : {true, false}) uses.push_back({f.Current(), e.Current(), forward, tag++});
  return uses;
}

// Far more coedges than the table starts with, so that it grows several times on the way; every
// tag is found again, by face, edge and sense, also in a copy and after being set anew.
TEST(ShapeTagMapCoedges, EveryCoedgeOfARealModelIsFoundThroughGrowth) {
  TopoDS_Shape shape;
  ASSERT_EQ(LoadBrepShape(Sample("Bottom.brep"), shape), Status::kOk);
  const std::vector<CoedgeUse> uses = CoedgeUses(shape);
  ASSERT_GT(uses.size(), 1000u);
  // The same (face, edge, sense) is met again where an edge is a seam: the last tag given wins.
  std::map<std::tuple<const void*, const void*, bool>, int> expected;
  auto key = [](const CoedgeUse& u) {
    return std::make_tuple(u.face.TShape().get(), u.edge.TShape().get(), u.forward);
  };
  ShapeTagMap tags;
  for (const CoedgeUse& u : uses) {
    tags.AddCoedge(u.face, u.edge, u.forward, u.tag);
    expected[key(u)] = u.tag;
  }
  const ShapeTagMap copy = tags;
  for (const CoedgeUse& u : uses) {
    const int want = expected[key(u)];
    EXPECT_EQ(tags.FindCoedge(u.face, u.edge, u.forward), want);
    EXPECT_EQ(copy.FindCoedge(u.face, u.edge, u.forward), want);
  }
  // A tag set anew replaces the old one; tag 0 is not recorded.
  tags.AddCoedge(uses[0].face, uses[0].edge, uses[0].forward, 999999);
  tags.AddCoedge(uses[1].face, uses[1].edge, uses[1].forward, 0);
  EXPECT_EQ(tags.FindCoedge(uses[0].face, uses[0].edge, uses[0].forward), 999999);
  EXPECT_EQ(tags.FindCoedge(uses[1].face, uses[1].edge, uses[1].forward), expected[key(uses[1])]);
}

TEST(ShapeTagMapCoedges, UnknownCoedgesHaveNoTag) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape();
  const std::vector<CoedgeUse> uses = CoedgeUses(box);
  ShapeTagMap empty;
  EXPECT_EQ(empty.FindCoedge(uses[0].face, uses[0].edge, true), 0);
  ShapeTagMap tags;
  tags.Reserve(0, 2);
  tags.AddCoedge(uses[0].face, uses[0].edge, true, 7);
  EXPECT_EQ(tags.FindCoedge(uses[0].face, uses[0].edge, true), 7);
  EXPECT_EQ(tags.FindCoedge(uses[0].face, uses[0].edge, false), 0);  // the other sense
  // A face that does not hold the edge.
  for (const CoedgeUse& u : uses) {
    if (!u.face.IsSame(uses[0].face)) {
      EXPECT_EQ(tags.FindCoedge(u.face, uses[0].edge, true), 0);
      break;
    }
  }
}

// Each shape tagged is visited once with its tag; shapes without a tag are not visited.
TEST(ShapeTagMapShapes, EachTagIsVisitedOnce) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape();
  TopTools_IndexedMapOfShape all;
  TopExp::MapShapes(box, all);
  ShapeTagMap tags;
  std::map<int, int> visits;
  for (int i = 1; i <= all.Extent(); ++i) tags.Add(all(i), i % 3 == 0 ? 0 : i);
  tags.ForEachTag([&](const TopoDS_Shape& shape, int tag) {
    ++visits[tag];
    EXPECT_EQ(all.FindIndex(shape), tag);
  });
  for (int i = 1; i <= all.Extent(); ++i) EXPECT_EQ(visits.count(i), i % 3 == 0 ? 0u : 1u);
}

// The one walk numbers the faces, edges and vertices as the engine's explorer numbers each kind.
TEST(SubShapeMaps, NumberEachKindAsTheExplorerDoes) {
  for (const char* file : {"Bottom.brep", "Ball.brep"}) {
    TopoDS_Shape shape;
    ASSERT_EQ(LoadBrepShape(Sample(file), shape), Status::kOk) << file;
    SubShapeMaps maps;
    MapSubShapes(shape, maps);
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
      TopTools_IndexedMapOfShape expected;
      TopExp::MapShapes(shape, kind, expected);
      const TopTools_IndexedMapOfShape& got = maps.Of(kind);
      ASSERT_EQ(got.Extent(), expected.Extent()) << file << " kind " << kind;
      for (int i = 1; i <= expected.Extent(); ++i)
        EXPECT_TRUE(got(i).IsSame(expected(i))) << file << " kind " << kind << " at " << i;
    }
  }
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
