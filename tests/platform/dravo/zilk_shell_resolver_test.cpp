// The shell resolver: faces grouped into shells through the edges they share, groups in the order
// of their first face, faces in list order, a face listed twice kept once.
#include "dravo/zilk_shell_resolver.h"

#include <gtest/gtest.h>

#include <vector>

#include "zilktest/scripted_source.h"

namespace {

using zilktest::SourceKind;

// One body of faces in no shell: the six faces of a unit box (faces 0 to 5), then those of a
// second box apart from it (faces 6 to 11).
zilktest::SourceDescription SrTwoBoxesAsFaces() {
  const zilktest::SourceDescription box = zilktest::BoxDescription(1, 1, 1);
  const zilktest::SourceBody& boxBody = box.bodies[0];
  zilktest::SourceDescription d;
  zilktest::SourceBody body;
  body.vertices = boxBody.vertices;
  for (const zilktest::SourcePoint& p : boxBody.vertices)
    body.vertices.push_back({p[0] + 5, p[1], p[2]});
  const int moved = static_cast<int>(boxBody.vertices.size());
  for (int copy = 0; copy < 2; ++copy) {
    for (zilktest::SourceFace face : boxBody.lumps[0].shells[0].faces) {
      for (int& v : face.loop) v += copy * moved;
      body.faces.push_back(face);
    }
  }
  d.bodies.push_back(body);
  return d;
}

std::vector<uintptr_t> SrEntities(const ZILKDynamicArray<ZILKIdentifier>& faces) {
  std::vector<uintptr_t> out;
  for (const ZILKIdentifier& f : faces) out.push_back(f.GetEntityValue());
  return out;
}

uintptr_t SrFace(int i) {
  return zilktest::SourceEntity(SourceKind::kFace, i);
}

TEST(ZILKShellResolverTest, GroupsFacesByTheEdgesTheyShare) {
  const zilktest::SourceDescription d = SrTwoBoxesAsFaces();
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter exporter(&document, d);
  ZILKIdentifier body;
  ASSERT_TRUE(exporter.GetBodyAt(0, body).IsSuccess());
  std::vector<ZILKIdentifier> all(12);
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(exporter.GetFaceFromBodyAt(body, i, all[i]).IsSuccess());

  // The second box's faces first, the boxes interleaved, face 3 listed twice.
  const int order[] = {7, 0, 6, 3, 1, 8, 3, 9, 2, 4, 10, 5, 11};
  ZILKDynamicArray<ZILKIdentifier> faces;
  for (int i : order) faces.Add(all[i]);
  const ZILKShellResolver resolver(&exporter, faces);
  ASSERT_EQ(resolver.GetNumberOfShells(), 2);
  EXPECT_EQ(
      SrEntities(resolver.GetShell(0)),
      (std::vector<uintptr_t>{SrFace(7), SrFace(6), SrFace(8), SrFace(9), SrFace(10), SrFace(11)}));
  EXPECT_EQ(
      SrEntities(resolver.GetShell(1)),
      (std::vector<uintptr_t>{SrFace(0), SrFace(3), SrFace(1), SrFace(2), SrFace(4), SrFace(5)}));
  EXPECT_TRUE(resolver.GetShell(2).IsEmpty());
  EXPECT_TRUE(resolver.GetShell(-1).IsEmpty());
}

TEST(ZILKShellResolverTest, FacesSharingNoEdgeAreShellsOfTheirOwn) {
  const zilktest::SourceDescription d = SrTwoBoxesAsFaces();
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter exporter(&document, d);
  ZILKIdentifier body, bottom, top;
  ASSERT_TRUE(exporter.GetBodyAt(0, body).IsSuccess());
  // Opposite faces of one box share no edge; joined only through the faces between them.
  ASSERT_TRUE(exporter.GetFaceFromBodyAt(body, 0, bottom).IsSuccess());
  int opposite = -1;
  for (int i = 1; i < 6 && opposite < 0; ++i) {
    ZILKIdentifier f;
    ASSERT_TRUE(exporter.GetFaceFromBodyAt(body, i, f).IsSuccess());
    ZILKDynamicArray<ZILKIdentifier> pair;
    pair.Add(bottom);
    pair.Add(f);
    if (ZILKShellResolver(&exporter, pair).GetNumberOfShells() == 2) {
      opposite = i;
      top = f;
    }
  }
  ASSERT_GT(opposite, 0) << "a box has a face opposite its first";
  ZILKDynamicArray<ZILKIdentifier> faces;
  faces.Add(top);
  faces.Add(bottom);
  faces.Add(top);
  const ZILKShellResolver resolver(&exporter, faces);
  ASSERT_EQ(resolver.GetNumberOfShells(), 2);
  EXPECT_EQ(SrEntities(resolver.GetShell(0)), (std::vector<uintptr_t>{SrFace(opposite)}));
  EXPECT_EQ(SrEntities(resolver.GetShell(1)), (std::vector<uintptr_t>{SrFace(0)}));
  // Without an exporter nothing joins: one shell per distinct face.
  EXPECT_EQ(ZILKShellResolver(nullptr, faces).GetNumberOfShells(), 2);
}

}  // namespace
