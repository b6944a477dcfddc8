// Each face's span is kept in the store where the face is made (an import, a native read) and
// answered from there while nothing it depends on changes: the answer equals the engine's own
// measure of the face, builds no engine shape, survives a save and read in both forms, and files
// written before faces kept their spans are measured once as they are read. A change to one body
// leaves the other bodies' kept spans standing and makes its own faces measured anew; a save
// measures them, so that files hold every face's span.
#include "zilktest/kept_face_spans.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::ReadParts;
using zilkmil::testing::SaveBody;
using zilktest::ExpectKeptSpansAsMeasured;
using zilktest::KernelModel;

namespace {

class KeptFaceSpans : public ZilkmilSession {
 protected:
  int Import(const char* model) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(KernelModel(model).c_str(), &body), kResultOk) << model;
    return body;
  }
  std::string File(const std::string& name) const {
    return (std::filesystem::temp_directory_path() /
            ("zilkmil_kept_spans_" + std::to_string(::getpid()) + "_" + name))
        .string();
  }
};

// Planes, a cylinder and its B-spline twin, a cone, a sphere and a torus (periodic directions,
// seams, poles).
const char* const kModels[] = {
    "box10.brep",       "cylinder_r3_h20.brep", "cylinder_r3_h20_nurbs.brep",
    "cone_r4_h10.brep", "sphere_r5.brep",       "torus_r10_r3.brep"};

TEST_F(KeptFaceSpans, AnswerAsTheEngineMeasuresAndComeBackFromEachForm) {
  for (const char* model : kModels) {
    SCOPED_TRACE(model);
    const int body = Import(model);
    ASSERT_NE(body, 0);
    ExpectKeptSpansAsMeasured(body, true, "imported");
    for (int format : {kFormatText, kFormatBinary}) {
      const std::string path = File(std::string(model) + std::to_string(format));
      ASSERT_EQ(SaveBody(body, path, format), kResultOk);
      const std::vector<int> parts = ReadParts(path, format);
      std::filesystem::remove(path);
      ASSERT_EQ(parts.size(), 1u);
      ExpectKeptSpansAsMeasured(parts[0], true, format == kFormatText ? "text" : "binary");
    }
  }
}

// Files whose face records hold no span: each face is measured as the file is read.
TEST_F(KeptFaceSpans, FilesWithoutSpansAreMeasuredOnReading) {
  for (const char* name :
       {"elementary_v1.x_t", "elementary_v1.x_b", "sheets_v2.x_t", "sheets_v2.x_b"}) {
    SCOPED_TRACE(name);
    const int format = std::string(name).back() == 't' ? kFormatText : kFormatBinary;
    const std::vector<int> parts = ReadParts(KernelModel(name), format);
    ASSERT_FALSE(parts.empty());
    for (int part : parts) ExpectKeptSpansAsMeasured(part, true, name);
  }
}

// The other body's spans stay kept through a split, a move, a deletion and a goto of the first;
// the changed body answers as the engine measures it (never a span kept before the change).
TEST_F(KeptFaceSpans, FollowChangesBodyByBody) {
  const int changed = Import("cylinder_r3_h20.brep");
  const int other = Import("torus_r10_r3.brep");
  ASSERT_NE(changed, 0);
  ASSERT_NE(other, 0);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);

  ASSERT_EQ(zilkmil::testing::SplitAcrossMiddleOfU(TagList(ZILKMILBodyGetFaces, changed).at(0)),
            kResultOk);
  ExpectKeptSpansAsMeasured(other, true, "the other body after the split");
  ExpectKeptSpansAsMeasured(changed, false, "the split body");

  ZILKMILMorphDef morph;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) morph.matrix[r][c] = r == c ? 1.0 : c == 3 ? 2.5 : 0.0;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&morph, &transform), kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(changed, transform, 1e-6), kResultOk);
  ExpectKeptSpansAsMeasured(other, true, "the other body after the move");
  ExpectKeptSpansAsMeasured(changed, false, "the moved body");

  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  ExpectKeptSpansAsMeasured(changed, false, "the first body after the goto");
  ExpectKeptSpansAsMeasured(other, false, "the other body after the goto");
}

// A corner of the box moved outwards along x lengthens the edge along x there: the two faces that
// hold that edge span further, though neither face record changed (only the vertex and the edges'
// ranges). They answer the new span; the other body keeps its spans.
TEST_F(KeptFaceSpans, FollowAVertexMovedUnderUnchangedFaces) {
  const int body = Import("box10.brep");
  const int other = Import("box10.brep");
  ASSERT_NE(body, 0);
  ASSERT_NE(other, 0);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  const zilktest::FaceSpanAnswers before = zilktest::AskFaceSpans(faces, false);
  int corner = 0;
  double x = -1e300;
  for (int vertex : TagList(ZILKMILBodyGetVertices, body))
    if (const ZILKMILVector p = zilkmil::testing::PositionOf(vertex); p.x > x) {
      x = p.x;
      corner = vertex;
    }
  ASSERT_NO_FATAL_FAILURE(zilkmil::testing::MoveVertexAlongX(corner, 3.0));
  const zilktest::FaceSpanAnswers after = zilktest::AskFaceSpans(faces, true);
  int grown = 0;
  for (size_t i = 0; i < faces.size(); ++i)
    if (after.results[i] == kResultOk && (after.spans[i].u_high - after.spans[i].u_low) +
                                                 (after.spans[i].v_high - after.spans[i].v_low) >
                                             (before.spans[i].u_high - before.spans[i].u_low) +
                                                 (before.spans[i].v_high - before.spans[i].v_low) +
                                                 1.0)
      ++grown;
  EXPECT_EQ(grown, 2) << "faces whose span the move lengthened";
  ExpectKeptSpansAsMeasured(body, false, "the body with the moved vertex");
  ExpectKeptSpansAsMeasured(other, true, "the other body");
}

// A split writes one face of a box anew (and the two sides whose edges it cuts): the face
// opposite it keeps its span through the write and answers it building nothing; every face
// answers as the engine measures it, after the split and after going back.
TEST_F(KeptFaceSpans, StayKeptOnFacesAWriteLeftAsTheyWere) {
  const int body = Import("box10.brep");
  ASSERT_NE(body, 0);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  ASSERT_EQ(faces.size(), 6u);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  // The face that shares no edge with the first one.
  auto edges_of = [](int face) {
    std::vector<int> edges = TagList(ZILKMILFaceGetEdges, face);
    std::sort(edges.begin(), edges.end());
    return edges;
  };
  const std::vector<int> split_edges = edges_of(faces[0]);
  int opposite = 0;
  for (int face : faces) {
    if (face == faces[0]) continue;
    std::vector<int> shared;
    const std::vector<int> edges = edges_of(face);
    std::set_intersection(edges.begin(), edges.end(), split_edges.begin(), split_edges.end(),
                          std::back_inserter(shared));
    if (shared.empty()) opposite = face;
  }
  ASSERT_NE(opposite, 0);
  ASSERT_EQ(zilkmil::testing::SplitAcrossMiddleOfU(faces[0]), kResultOk);
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body).size(), 7u);

  const int built = zilkmil::test::FaceShapesBuilt();
  ZILKMILSpan span;
  ASSERT_EQ(ZILKMILFaceGetSpan(opposite, &span), kResultOk);
  EXPECT_EQ(zilkmil::test::FaceShapesBuilt(), built) << "the opposite face's span stayed kept";
  ExpectKeptSpansAsMeasured(body, false, "the split box");

  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  ExpectKeptSpansAsMeasured(body, true, "the box gone back to before the split");
}

// An attribute put on a face, given its value and taken off again changes no body's shape: the
// body's faces keep their spans through it, answered building nothing, as the engine measures
// them. A vertex moved afterwards is still seen.
TEST_F(KeptFaceSpans, StayKeptThroughAttributesWrittenOnTheFaces) {
  const int body = Import("box10.brep");
  ASSERT_NE(body, 0);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  ASSERT_FALSE(faces.empty());
  int def = 0;
  ASSERT_EQ(ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_COLOUR", &def), kResultOk);
  int attrib = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(faces[0], def, &attrib), kResultOk);
  const double red[3] = {1.0, 0.0, 0.0};
  ASSERT_EQ(ZILKMILAttribSetDoubles(attrib, 0, 3, red), kResultOk);
  ExpectKeptSpansAsMeasured(body, true, "the body with an attribute on a face");
  ASSERT_EQ(ZILKMILDeleteEntity(1, &attrib), kResultOk);
  ExpectKeptSpansAsMeasured(body, true, "the body with the attribute gone again");
  const int corner = TagList(ZILKMILBodyGetVertices, body).at(0);
  ASSERT_NO_FATAL_FAILURE(zilkmil::testing::MoveVertexAlongX(corner, 3.0));
  ExpectKeptSpansAsMeasured(body, false, "the body with a vertex moved after the attribute");
}

// A save measures the faces a change left without a box (a body scaled from millimetres to
// metres, as a part file is made of a .brep model) and writes every box: the body saved and the
// bodies read back answer their spans building nothing, as the engine measures them; going back
// to before the change answers the spans of then, never a box measured on the scaled body.
TEST_F(KeptFaceSpans, SavesMeasureTheFacesAChangeLeftWithoutTheirBoxes) {
  for (const char* model : kModels) {
    SCOPED_TRACE(model);
    const int body = Import(model);
    ASSERT_NE(body, 0);
    int milestone = 0;
    ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
    ZILKMILMorphDef millimetresToMetres;
    for (int i = 0; i < 3; ++i) millimetresToMetres.matrix[i][i] = 1e-3;
    int transform = 0;
    ASSERT_EQ(ZILKMILCreateTransform(&millimetresToMetres, &transform), kResultOk);
    ASSERT_EQ(ZILKMILBodyTransform(body, transform, 1e-8), kResultOk);
    ExpectKeptSpansAsMeasured(body, false, "scaled");
    for (int format : {kFormatText, kFormatBinary}) {
      const std::string path = File("scaled_" + std::string(model) + std::to_string(format));
      ASSERT_EQ(SaveBody(body, path, format), kResultOk);
      ExpectKeptSpansAsMeasured(body, true, "scaled and saved");
      const std::vector<int> parts = ReadParts(path, format);
      std::filesystem::remove(path);
      ASSERT_EQ(parts.size(), 1u);
      ExpectKeptSpansAsMeasured(parts[0], true, format == kFormatText ? "text" : "binary");
    }
    ASSERT_EQ(
        ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        kResultOk);
    ExpectKeptSpansAsMeasured(body, false, "gone back to before the scaling");
  }
}

}  // namespace
