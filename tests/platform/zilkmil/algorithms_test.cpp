// Modelling algorithms through the store <-> adapter bridge, on real geometry: checks, sewing,
// booleans, imprints and mass properties, each written back with tags kept and undone exactly
// by a milestone goto.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilkmil::testing::Subtract;
using zilktest::KernelModel;
using zilktest::kPi;
using zilktest::OcctModel;

class Algorithms : public ZilkmilSession {
 protected:
  int Import(const std::string& path) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk) << path;
    return body;
  }
  // A sheet of a whole cylinder face, radius 2, v in [0, 5]; the solid cylinder of radius 3.
  int CylinderSheet() {
    ZILKMILCylinderDef def;
    def.radius = 2.0;
    int surface = 0, body = 0;
    EXPECT_EQ(ZILKMILCreateCylinder(&def, &surface), kResultOk);
    ZILKMILSpan span;
    span.u_high = 2 * kPi;
    span.v_high = 5.0;
    EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &body), kResultOk);
    return body;
  }
  int CylinderSolid() { return Import(KernelModel("cylinder_r3_h20.brep")); }
  std::vector<int> List(ZILKMILResult (*ask)(int, int*, int**), int owner) {
    int n = 0;
    int* tags = nullptr;
    EXPECT_EQ(ask(owner, &n, &tags), kResultOk);
    std::vector<int> out(tags, tags + n);
    if (tags) {
      EXPECT_EQ(ZILKMILArrayDelete(tags), kResultOk);
    }
    return out;
  }
  std::vector<ZILKMILCheckError> Check(int body, const ZILKMILBodyCheckOpt& options = {}) {
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
    std::vector<ZILKMILCheckError> out(faults, faults + n);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    return out;
  }
  // Amount, periphery and centre of one entity.
  struct Props {
    double amount = -1.0;
    double periphery = -1.0;
    ZILKMILVector centre;
  };
  Props MassProps(int entity) {
    Props p;
    ZILKMILTplgyMassPropsOpt options;
    options.centre = 1;
    double inertia[9];
    double mass = 0.0;
    EXPECT_EQ(ZILKMILGetMassProps(1, &entity, 1.0, &options, &p.amount, &mass, &p.centre, inertia,
                                  &p.periphery, 1),
              kResultOk);
    return p;
  }
  int Type(int body) {
    int type = -1;
    EXPECT_EQ(ZILKMILBodyGetType(body, &type), kResultOk);
    return type;
  }
  bool Live(int tag) {
    int c = 0;
    return ZILKMILEntityGetClass(tag, &c) == kResultOk;
  }
  // The face of `body` whose centre has the largest z.
  int TopFace(int body) {
    int best = 0;
    double z = -1e300;
    for (int f : List(ZILKMILBodyGetFaces, body)) {
      const Props p = MassProps(f);
      if (p.centre.z > z) z = p.centre.z, best = f;
    }
    return best;
  }
  // The curve of the line across box10's top face (line_on_box_top.brep), from (0, 2, 10) to
  // (10, 4, 10): parameters 0 to its length. 0 when it cannot be read.
  int LineOnTopCurve() {
    const std::vector<int> edges =
        List(ZILKMILBodyGetEdges, Import(KernelModel("line_on_box_top.brep")));
    EXPECT_EQ(edges.size(), 1u);
    int curve = 0;
    if (edges.size() == 1) {
      EXPECT_EQ(ZILKMILEdgeGetCurve(edges[0], &curve), kResultOk);
    }
    return curve;
  }
};

// Files of the engine's sample data: the valid one checks clean with its faces all there and the
// engine's own mass properties; the faulty one answers fault records naming its entities.
TEST_F(Algorithms, SampleFilesCheckedAndMeasuredInTheStore) {
  const int bottom = Import(OcctModel("Bottom.brep"));
  EXPECT_EQ(List(ZILKMILBodyGetFaces, bottom).size(), 323u);
  EXPECT_EQ(Type(bottom), kBodyTypeSolid);
  // Every check but faces against one another: that analyzer reports one face of this file
  // touching itself, which the topology analyzer accepts.
  ZILKMILBodyCheckOpt options;
  options.max_faults = 1000;
  options.check_face_face = 0;
  EXPECT_TRUE(Check(bottom, options).empty());
  // The engine's adaptive integration on the file's own shape (BRepGProp to a relative error of
  // 1e-7, volume and surface); its fixed Gauss rule is off by some 4e-6 on this file's B-splines.
  const Props p = MassProps(bottom);
  EXPECT_NEAR(p.amount, 310017.27908690448, 310017.3 * 1e-6);
  EXPECT_NEAR(p.periphery, 81102.21857601931, 81102.2 * 1e-6);
  EXPECT_NEAR(p.centre.x, -65.438740129230212, 1e-5);
  EXPECT_NEAR(p.centre.y, -154.22510458892106, 1e-5);
  EXPECT_NEAR(p.centre.z, 4.409724841597245, 1e-5);

  const int top = Import(OcctModel("Top.brep"));
  const std::vector<ZILKMILCheckError> faults = Check(top, options);
  ASSERT_FALSE(faults.empty());
  for (const ZILKMILCheckError& f : faults) {
    EXPECT_GT(f.code, 0);
    EXPECT_TRUE(f.entity == 0 || Live(f.entity)) << f.entity;
  }
}

// The accuracy asked is a fraction of exact: each answer lies within 1 - accuracy of the tightest
// (a request of no bound within 1 %), on a model whose rational B-spline faces the engine's
// integration misjudges most (CrankArm); a solid measured without its periphery has the same
// volume; an accuracy outside 0 to 1 is refused.
TEST_F(Algorithms, MassPropertiesAnswerToTheAccuracyAsked) {
  const int crank = Import(OcctModel("CrankArm.brep"));
  ASSERT_EQ(Type(crank), kBodyTypeSolid);
  ZILKMILTplgyMassPropsOpt options;
  const auto measure = [&](double accuracy, double& amount, double* periphery) {
    ZILKMILVector centre;
    return ZILKMILGetMassProps(1, &crank, accuracy, &options, &amount, nullptr, &centre, nullptr,
                               periphery, 0);
  };
  double exact = 0.0, exactPeriphery = 0.0;
  ASSERT_EQ(measure(1.0, exact, &exactPeriphery), kResultOk);
  ASSERT_GT(exact, 0.0);
  for (const double accuracy : {0.995, 0.0}) {
    SCOPED_TRACE(accuracy);
    const double bound = std::min(1.0 - accuracy, 1e-2);
    double amount = 0.0, periphery = 0.0;
    ASSERT_EQ(measure(accuracy, amount, &periphery), kResultOk);
    EXPECT_NEAR(amount, exact, bound * exact);
    EXPECT_NEAR(periphery, exactPeriphery, bound * exactPeriphery);
  }
  double amount = 0.0, alone = 0.0;
  ASSERT_EQ(measure(1.0, alone, nullptr), kResultOk);
  EXPECT_EQ(alone, exact);
  EXPECT_EQ(measure(-0.1, amount, nullptr), kResultBadArgument);
  EXPECT_EQ(measure(1.1, amount, nullptr), kResultBadArgument);
}

// Six planar sheets (the faces of a 10 mm cube, copied out) sewn with stepped tolerances close
// into one solid: valid, volume 1000, the other sheets absorbed.
TEST_F(Algorithms, SixFacesSewnIntoAValidSolid) {
  const int box = Import(KernelModel("box10.brep"));
  std::vector<int> sheets;
  for (int f : List(ZILKMILBodyGetFaces, box)) {
    int sheet = 0;
    ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &f, &sheet), kResultOk);
    sheets.push_back(sheet);
  }
  ASSERT_EQ(ZILKMILDeleteEntity(1, &box), kResultOk);
  ASSERT_EQ(sheets.size(), 6u);

  const double steps[] = {1e-6, 1e-5, 1e-4};
  ZILKMILSewBodiesOpt options;
  options.allow_disjoint = 1;
  options.check_result = 1;
  options.n_tolerances = 3;
  options.tolerances = steps;
  int n_sewn = 0, n_unsewn = 0, n_problems = 0;
  int *sewn = nullptr, *unsewn = nullptr;
  ZILKMILBodyProblemGroup* problems = nullptr;
  ASSERT_EQ(ZILKMILStitchBodies(6, sheets.data(), 1e-4, &options, &n_sewn, &sewn, &n_unsewn,
                                &unsewn, &n_problems, &problems),
            kResultOk);
  ASSERT_EQ(n_sewn, 1);
  EXPECT_EQ(n_unsewn, 0);
  const int solid = sewn[0];
  EXPECT_EQ(solid, sheets[0]) << "the oldest sheet keeps its tag";
  for (size_t i = 1; i < sheets.size(); ++i) EXPECT_FALSE(Live(sheets[i]));
  EXPECT_EQ(Type(solid), kBodyTypeSolid);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, solid).size(), 6u);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, solid).size(), 12u);
  EXPECT_TRUE(Check(solid).empty());
  EXPECT_NEAR(MassProps(solid).amount, 1000.0, 1e-9);
  EXPECT_EQ(ZILKMILArrayDelete(sewn), kResultOk);
  for (int i = 0; i < n_problems; ++i)
    EXPECT_EQ(ZILKMILArrayDelete(problems[i].entities), kResultOk);
  if (problems) {
    EXPECT_EQ(ZILKMILArrayDelete(problems), kResultOk);
  }
}

// Booleans of the cube with a cylinder (radius 3, through it from z = -5 to 15): exact volumes,
// valid results, the target keeping its tag, the tool absorbed.
struct BooleanCase {
  const char* name;
  int function;
  double volume;
};
class BooleanVolumes : public Algorithms, public ::testing::WithParamInterface<BooleanCase> {};

TEST_P(BooleanVolumes, ExactVolumeAndValidResult) {
  const int box = Import(KernelModel("box10.brep"));
  const int cylinder = Import(KernelModel("cylinder_r3_h20.brep"));
  ZILKMILBodyBooleanOpt options;
  options.function = GetParam().function;
  ZILKMILTplgyTrack track;
  ZILKMILBooleanResult result;
  ASSERT_EQ(ZILKMILBodyDoBoolean2(box, 1, &cylinder, &options, &track, &result), kResultOk);
  EXPECT_EQ(result.status, 1);
  ASSERT_EQ(result.n_bodies, 1);
  EXPECT_EQ(result.bodies[0], box);
  EXPECT_FALSE(Live(cylinder));
  EXPECT_TRUE(Check(box).empty());
  EXPECT_NEAR(MassProps(box).amount, GetParam().volume, GetParam().volume * 1e-9);
  EXPECT_EQ(ZILKMILBooleanMemoryFree(&result), kResultOk);
  EXPECT_EQ(ZILKMILTrackMemoryFree(&track), kResultOk);
}

INSTANTIATE_TEST_SUITE_P(
    Algorithms, BooleanVolumes,
    ::testing::Values(BooleanCase{"unite", kBooleanUnite, 1000.0 + 90.0 * kPi},
                      BooleanCase{"subtract", kBooleanSubtract, 1000.0 - 90.0 * kPi},
                      BooleanCase{"intersect", kBooleanIntersect, 90.0 * kPi}),
    [](const ::testing::TestParamInfo<BooleanCase>& info) { return std::string(info.param.name); });

// Every algorithm writes through the journal: going back to the milestone made before it gives
// the store back exactly (equal dumps), and the bodies check clean again.
struct UndoCase {
  const char* name;
  // Runs the operation on the cube and its companion body; answers the call's result.
  ZILKMILResult (*run)(int box, int other);
};

ZILKMILResult Unite(int box, int cylinder) {
  ZILKMILBooleanResult result;
  const ZILKMILResult r = ZILKMILBodyDoBoolean2(box, 1, &cylinder, nullptr, nullptr, &result);
  EXPECT_EQ(ZILKMILBooleanMemoryFree(&result), kResultOk);
  return r;
}
ZILKMILResult ResetFirstEdge(int box, int) {
  int n = 0;
  int* edges = nullptr;
  if (ZILKMILResult r = ZILKMILBodyGetEdges(box, &n, &edges)) return r;
  const int edge = edges[0];
  EXPECT_EQ(ZILKMILArrayDelete(edges), kResultOk);
  int* changed = nullptr;
  if (ZILKMILResult r = ZILKMILEdgeSetTolerance(edge, 1e-3, &n, &changed)) return r;
  if (changed) {
    EXPECT_EQ(ZILKMILArrayDelete(changed), kResultOk);
  }
  int status = 0;
  return ZILKMILEdgeResetTolerance(edge, &status);
}
ZILKMILResult SplitAFace(int box, int) {
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILResult r = ZILKMILBodyGetFaces(box, &n, &faces)) return r;
  const int face = faces[0];
  EXPECT_EQ(ZILKMILArrayDelete(faces), kResultOk);
  int n_edges = 0, n_faces = 0;
  int *edges = nullptr, *pieces = nullptr;
  const ZILKMILResult r =
      ZILKMILFaceSplitAtParam(face, 5.0, 0, nullptr, &n_edges, &edges, &n_faces, &pieces);
  if (edges) {
    EXPECT_EQ(ZILKMILArrayDelete(edges), kResultOk);
  }
  if (pieces) {
    EXPECT_EQ(ZILKMILArrayDelete(pieces), kResultOk);
  }
  return r;
}

ZILKMILResult SheetsSewnBack(int box, int) {
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILResult r = ZILKMILBodyGetFaces(box, &n, &faces)) return r;
  std::vector<int> sheets(n);
  ZILKMILResult made = kResultOk;
  for (int i = 0; i < n && made == kResultOk; ++i)
    made = ZILKMILFaceMakeSheetBody(1, &faces[i], &sheets[i]);
  EXPECT_EQ(ZILKMILArrayDelete(faces), kResultOk);
  if (made != kResultOk) return made;
  int n_sewn = 0, n_unsewn = 0, n_problems = 0;
  int *sewn = nullptr, *unsewn = nullptr;
  ZILKMILBodyProblemGroup* problems = nullptr;
  const ZILKMILResult r = ZILKMILStitchBodies(n, sheets.data(), 1e-5, nullptr, &n_sewn, &sewn,
                                              &n_unsewn, &unsewn, &n_problems, &problems);
  zilkmil::testing::ReleaseStitchLists(sewn, unsewn, n_problems, problems);
  return r;
}
ZILKMILResult ImprintLineOnTop(int box, int) {
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILResult r = ZILKMILBodyGetFaces(box, &n, &faces)) return r;
  std::vector<int> all(faces, faces + n);
  EXPECT_EQ(ZILKMILArrayDelete(faces), kResultOk);
  int top = 0;
  for (int f : all) {  // the face whose centre is highest
    ZILKMILTplgyMassPropsOpt options;
    options.centre = 1;
    ZILKMILVector c;
    double amount = 0.0;
    if (ZILKMILResult r =
            ZILKMILGetMassProps(1, &f, 1.0, &options, &amount, nullptr, &c, nullptr, nullptr, 0))
      return r;
    if (c.z > 9.0) top = f;
  }
  int wire = 0;
  if (ZILKMILResult r = ImportBrepFile(KernelModel("line_on_box_top.brep").c_str(), &wire))
    return r;
  int* edges = nullptr;
  if (ZILKMILResult r = ZILKMILBodyGetEdges(wire, &n, &edges)) return r;
  int curve = 0;
  const ZILKMILResult got = ZILKMILEdgeGetCurve(edges[0], &curve);
  EXPECT_EQ(ZILKMILArrayDelete(edges), kResultOk);
  if (got != kResultOk) return got;
  int n_faces = 0, n_edges = 0;
  int *pieces = nullptr, *made = nullptr;
  const ZILKMILResult r = ZILKMILFaceImprintCurve(top, curve, ZILKMILDomain{0.0, std::sqrt(104.0)},
                                                  &n_faces, &pieces, &n_edges, &made);
  for (int* a : {pieces, made})
    if (a) {
      EXPECT_EQ(ZILKMILArrayDelete(a), kResultOk);
    }
  if (r == kResultOk) return ZILKMILDeleteRedundantTplgy(box);
  return r;
}

class UndoByMilestone : public Algorithms, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoByMilestone, GotoRestoresTheStoreExactly) {
  const int box = Import(KernelModel("box10.brep"));
  const int cylinder = Import(KernelModel("cylinder_r3_h20.brep"));
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  ASSERT_EQ(GetParam().run(box, cylinder), kResultOk);
  EXPECT_NE(test::DumpPartition(partition_), before);
  int n_new = 0, n_del = 0, n_mod = 0;
  int *added = nullptr, *removed = nullptr, *modified = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &n_new, &added, &n_del, &removed, &n_mod, &modified),
            kResultOk);
  for (int* a : {added, removed, modified})
    if (a) {
      EXPECT_EQ(ZILKMILArrayDelete(a), kResultOk);
    }
  EXPECT_EQ(test::DumpPartition(partition_), before);
  EXPECT_TRUE(Check(box).empty());
  EXPECT_TRUE(Check(cylinder).empty());
}

INSTANTIATE_TEST_SUITE_P(Algorithms, UndoByMilestone,
                         ::testing::Values(UndoCase{"unite", Unite}, UndoCase{"subtract", Subtract},
                                           UndoCase{"tolerance_reset", ResetFirstEdge},
                                           UndoCase{"face_split", SplitAFace},
                                           UndoCase{"stitch", SheetsSewnBack},
                                           UndoCase{"imprint_and_unify", ImprintLineOnTop}),
                         [](const ::testing::TestParamInfo<UndoCase>& info) {
                           return std::string(info.param.name);
                         });

// A line across the cube's top face splits it in two: the larger piece keeps the face's tag,
// the other gets a new one, the body stays valid and the areas add up.
TEST_F(Algorithms, ImprintedCurveSplitsAFaceKeepingTags) {
  const int box = Import(KernelModel("box10.brep"));
  const int top = TopFace(box);
  const int curve = LineOnTopCurve();
  ASSERT_NE(curve, 0);
  const std::vector<int> old_faces = List(ZILKMILBodyGetFaces, box);

  int n_faces = 0, n_edges = 0;
  int *faces = nullptr, *new_edges = nullptr;
  // The line runs from (0, 2, 10) to (10, 4, 10): parameters 0 to its length.
  const ZILKMILDomain interval{0.0, std::sqrt(104.0)};
  ASSERT_EQ(ZILKMILFaceImprintCurve(top, curve, interval, &n_faces, &faces, &n_edges, &new_edges),
            kResultOk);
  ASSERT_EQ(n_faces, 1) << "the new piece only";
  EXPECT_EQ(n_edges, 1) << "each new edge once";
  EXPECT_EQ(List(ZILKMILBodyGetEdges, box).size(), 15u) << "two cube edges split at the line";
  EXPECT_NE(faces[0], top);
  EXPECT_NEAR(MassProps(top).amount, 70.0, 1e-9) << "the larger piece keeps the tag";
  EXPECT_NEAR(MassProps(faces[0]).amount, 30.0, 1e-9);
  const std::vector<int> now = List(ZILKMILBodyGetFaces, box);
  EXPECT_EQ(now.size(), 7u);
  for (int f : old_faces) EXPECT_TRUE(Live(f)) << "untouched faces keep their tags";
  EXPECT_TRUE(Check(box).empty());
  EXPECT_NEAR(MassProps(box).amount, 1000.0, 1e-9);
  const int piece = faces[0];
  EXPECT_EQ(ZILKMILArrayDelete(faces), kResultOk);
  EXPECT_EQ(ZILKMILArrayDelete(new_edges), kResultOk);

  // The imprinted edge separates nothing: removing redundant topology gives the cube back, the
  // top face (the older tag) surviving the merge.
  ASSERT_EQ(ZILKMILDeleteRedundantTplgy(box), kResultOk);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box).size(), 6u);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, box).size(), 12u);
  EXPECT_TRUE(Live(top));
  EXPECT_FALSE(Live(piece));
  EXPECT_NEAR(MassProps(top).amount, 100.0, 1e-9);
  EXPECT_TRUE(Check(box).empty());
}

// Over a region, only edges and vertices whose faces are all in it go: the imprinted line merges
// back only when both top pieces are in the region, and the cube edges it split join again only
// when the side faces its ends lie on are in it too. Faces and edges outside stay as they were.
TEST_F(Algorithms, RedundantTopologyOfARegionMergesOnlyInsideIt) {
  struct Case {
    const char* name;
    bool top, piece, sides;
    size_t faces, edges;
  };
  const Case cases[] = {
      {"both_top_pieces", true, true, false, 6, 14},
      {"top_pieces_and_the_sides_the_line_ends_on", true, true, true, 6, 12},
      {"the_piece_alone", false, true, false, 7, 15},
      {"the_sides_alone", false, false, true, 7, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int box = Import(KernelModel("box10.brep"));
    const int top = TopFace(box);
    const int curve = LineOnTopCurve();
    ASSERT_NE(curve, 0);
    int n_faces = 0, n_edges = 0;
    int *made = nullptr, *new_edges = nullptr;
    ASSERT_EQ(ZILKMILFaceImprintCurve(top, curve, ZILKMILDomain{0.0, std::sqrt(104.0)}, &n_faces,
                                      &made, &n_edges, &new_edges),
              kResultOk);
    ASSERT_EQ(n_faces, 1);
    const int piece = made[0];
    EXPECT_EQ(ZILKMILArrayDelete(made), kResultOk);
    EXPECT_EQ(ZILKMILArrayDelete(new_edges), kResultOk);
    std::vector<int> region;
    if (c.top) region.push_back(top);
    if (c.piece) region.push_back(piece);
    std::vector<int> outside;
    for (int f : List(ZILKMILBodyGetFaces, box)) {
      const Props p = MassProps(f);
      const bool side = std::abs(p.centre.x) < 1e-9 || std::abs(p.centre.x - 10.0) < 1e-9;
      if (c.sides && side)
        region.push_back(f);
      else if (f != top && f != piece)
        outside.push_back(f);
    }
    const std::vector<int> faces_before = List(ZILKMILBodyGetFaces, box);
    const std::vector<int> edges_before = List(ZILKMILBodyGetEdges, box);

    ASSERT_EQ(
        ZILKMILDeleteRedundantTplgyOfFaces(box, static_cast<int>(region.size()), region.data()),
        kResultOk);
    EXPECT_EQ(List(ZILKMILBodyGetFaces, box).size(), c.faces);
    EXPECT_EQ(List(ZILKMILBodyGetEdges, box).size(), c.edges);
    if (c.faces == 7) {
      EXPECT_EQ(List(ZILKMILBodyGetFaces, box), faces_before) << "nothing merged";
      EXPECT_EQ(List(ZILKMILBodyGetEdges, box), edges_before);
    }
    EXPECT_TRUE(Live(top)) << "of merged faces the older tag stays";
    for (int f : outside) EXPECT_TRUE(Live(f));
    EXPECT_TRUE(Check(box).empty());
    EXPECT_NEAR(MassProps(box).amount, 1000.0, 1e-9);
  }
}

// A region that is not a list of the body's faces is refused with nothing written.
TEST_F(Algorithms, RedundantTopologyOfABadRegionIsRefusedWithoutChanges) {
  const int box = Import(KernelModel("box10.brep"));
  const int other = CylinderSolid();
  const int own = List(ZILKMILBodyGetFaces, box)[0];
  const int foreign = List(ZILKMILBodyGetFaces, other)[0];
  const int edge = List(ZILKMILBodyGetEdges, box)[0];
  const std::string before = test::DumpPartition(partition_);
  EXPECT_EQ(ZILKMILDeleteRedundantTplgyOfFaces(box, -1, &own), kResultBadArgument);
  EXPECT_EQ(ZILKMILDeleteRedundantTplgyOfFaces(box, 1, nullptr), kResultBadArgument);
  for (int bad : {foreign, edge, 999999}) {
    const int region[] = {own, bad};
    EXPECT_EQ(ZILKMILDeleteRedundantTplgyOfFaces(box, 2, region), kResultBadArgument) << bad;
  }
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

// An iso line at u = pi across a whole cylinder face (seam at 0) cuts it into two half faces:
// the areas add up, the body stays valid, and the list of new faces names each new piece once
// and not the imprinted face, which keeps its tag.
TEST_F(Algorithms, IsoLineSplitsAWholePeriodicFaceInTwo) {
  struct Case {
    const char* name;
    bool solid;
  };
  const Case cases[] = {{"sheet", false}, {"solid", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = c.solid ? CylinderSolid() : CylinderSheet();
    ASSERT_NE(body, 0);
    // The face on the cylinder: the one whose span is a whole turn.
    int face = 0;
    ZILKMILSpan span;
    for (int f : List(ZILKMILBodyGetFaces, body)) {
      ZILKMILSpan s;
      ASSERT_EQ(ZILKMILFaceGetSpan(f, &s), kResultOk);
      if (std::abs(s.u_high - s.u_low - 2 * kPi) < 1e-9) {
        face = f;
        span = s;
      }
    }
    ASSERT_NE(face, 0);
    const double area = MassProps(face).amount;
    const double body_area = MassProps(body).amount;
    const size_t n_before = List(ZILKMILBodyGetFaces, body).size();
    int surface = 0, iso = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
    ASSERT_EQ(ZILKMILSurfaceUIsoparamCurve(surface, span.u_low + kPi, &iso), kResultOk);
    // The iso line's parameter along it is v.
    int n_faces = 0, n_edges = 0;
    int *faces = nullptr, *edges = nullptr;
    ASSERT_EQ(ZILKMILFaceImprintCurve(face, iso, ZILKMILDomain{span.v_low, span.v_high}, &n_faces,
                                      &faces, &n_edges, &edges),
              kResultOk);
    const std::vector<int> made(faces, faces + n_faces);
    if (faces) {
      EXPECT_EQ(ZILKMILArrayDelete(faces), kResultOk);
    }
    if (edges) {
      EXPECT_EQ(ZILKMILArrayDelete(edges), kResultOk);
    }
    EXPECT_EQ(n_edges, 1);
    EXPECT_EQ(made.size(), 1u) << "one new face";
    ASSERT_FALSE(made.empty());
    EXPECT_NE(made.back(), face);
    EXPECT_TRUE(Live(face));
    EXPECT_EQ(List(ZILKMILBodyGetFaces, body).size(), n_before + 1);
    for (int piece : {face, made.back()}) {
      ZILKMILSpan s;
      ASSERT_EQ(ZILKMILFaceGetSpan(piece, &s), kResultOk);
      EXPECT_NEAR(s.u_high - s.u_low, kPi, 1e-6) << "a half turn";
      EXPECT_NEAR(MassProps(piece).amount, area / 2, area * 1e-6);
    }
    EXPECT_NEAR(MassProps(body).amount, body_area, body_area * 1e-6);
    EXPECT_TRUE(Check(body).empty());
  }
}

// The cube united with the cylinder through it: its top face is a square with a round hole
// where the cylinder goes on upwards. A split along the face's middle crosses the hole, whose
// stretch of the iso line runs through the cylinder's material and on no face: it is no part of
// the result. The face falls in two, every edge has its two coedges, and the body stays one solid.
TEST_F(Algorithms, SplitAcrossAHoleOverMaterialLeavesNoLooseEdge) {
  const int box = Import(KernelModel("box10.brep"));
  ASSERT_EQ(Unite(box, CylinderSolid()), kResultOk);
  int face = 0;
  for (int f : List(ZILKMILBodyGetFaces, box))
    if (std::abs(MassProps(f).centre.z - 10.0) < 1e-6) face = f;
  ASSERT_NE(face, 0);
  const double area = MassProps(face).amount;
  ASSERT_NEAR(area, 100.0 - 9.0 * kPi, 1e-6);
  const size_t n_faces_before = List(ZILKMILBodyGetFaces, box).size();
  ZILKMILSpan span;
  ASSERT_EQ(ZILKMILFaceGetSpan(face, &span), kResultOk);
  int n_faces = 0, n_edges = 0;
  int *faces = nullptr, *edges = nullptr;
  ASSERT_EQ(ZILKMILFaceSplitAtParam(face, 0.5 * (span.u_low + span.u_high), 0, nullptr, &n_edges,
                                    &edges, &n_faces, &faces),
            kResultOk);
  const std::vector<int> made(faces, faces + n_faces);
  for (int* a : {faces, edges})
    if (a) {
      EXPECT_EQ(ZILKMILArrayDelete(a), kResultOk);
    }
  EXPECT_EQ(n_edges, 2) << "the two stretches on the face";
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box).size(), n_faces_before + 1);
  EXPECT_NEAR(MassProps(face).amount + MassProps(made[0]).amount, area, 1e-6);
  for (int e : List(ZILKMILBodyGetEdges, box))
    EXPECT_EQ(List(ZILKMILEdgeGetCoedges, e).size(), 2u) << "edge " << e;
  int type = 0;
  ASSERT_EQ(ZILKMILBodyGetType(box, &type), kResultOk);
  EXPECT_EQ(type, kBodyTypeSolid);
  EXPECT_TRUE(Check(box).empty());
}

// A slab through the cube's middle cuts it into two bodies of 400 each; the first keeps the
// cube's tag.
TEST_F(Algorithms, SubtractionAnswersOneBodyPerPiece) {
  const int box = Import(KernelModel("box10.brep"));
  const int slab = Import(KernelModel("slab_z4_z6.brep"));
  int n = 0;
  int* pieces = nullptr;
  ASSERT_EQ(ZILKMILBodySubtractBodies(box, 1, &slab, &n, &pieces), kResultOk);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(pieces[0], box);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(Type(pieces[i]), kBodyTypeSolid);
    EXPECT_TRUE(Check(pieces[i]).empty());
    EXPECT_NEAR(MassProps(pieces[i]).amount, 400.0, 1e-9);
  }
  EXPECT_FALSE(Live(slab));
  EXPECT_EQ(ZILKMILArrayDelete(pieces), kResultOk);
}

// A tolerance set on an exact edge is reset: the edge is accurate again.
TEST_F(Algorithms, ToleranceResetMakesAnExactEdgeAccurate) {
  const int box = Import(KernelModel("box10.brep"));
  const int edge = List(ZILKMILBodyGetEdges, box)[0];
  int n = 0;
  int* changed = nullptr;
  ASSERT_EQ(ZILKMILEdgeSetTolerance(edge, 1e-3, &n, &changed), kResultOk);
  if (changed) {
    EXPECT_EQ(ZILKMILArrayDelete(changed), kResultOk);
  }
  int status = -1;
  ASSERT_EQ(ZILKMILEdgeResetTolerance(edge, &status), kResultOk);
  EXPECT_EQ(status, 0);
  double tolerance = -1.0;
  ASSERT_EQ(ZILKMILEdgeGetTolerance(edge, &tolerance), kResultOk);
  EXPECT_EQ(tolerance, 0.0);
  EXPECT_TRUE(Check(box).empty());
}

// The geometry of a sound model checks clean; a topology entity is not geometry.
TEST_F(Algorithms, GeometryCheckOnCurvesAndSurfaces) {
  const int box = Import(KernelModel("box10.brep"));
  const int cylinder = Import(KernelModel("cylinder_r3_h20.brep"));
  std::vector<int> geometry;
  for (int body : {box, cylinder})
    for (int e : List(ZILKMILBodyGetEdges, body)) {
      int curve = 0;
      ASSERT_EQ(ZILKMILEdgeGetCurve(e, &curve), kResultOk);
      geometry.push_back(curve);
    }
  for (int g : geometry) {
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILGeometryCheck(g, nullptr, &n, &faults), kResultOk);
    EXPECT_EQ(n, 0) << g;
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
  }
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILGeometryCheck(box, nullptr, &n, &faults), kResultWrongEntityType);
}

// Refusals: nothing is written and the codes say why.
TEST_F(Algorithms, BadArgumentsAreRefusedWithoutChanges) {
  const int box = Import(KernelModel("box10.brep"));
  const std::string before = test::DumpPartition(partition_);
  ZILKMILBooleanResult result;
  EXPECT_EQ(ZILKMILBodyDoBoolean2(box, 1, &box, nullptr, nullptr, &result), kResultBadArgument);
  const int dead = 999999;
  EXPECT_EQ(ZILKMILBodyDoBoolean2(box, 1, &dead, nullptr, nullptr, &result), kResultNotAnEntity);
  const int edge = List(ZILKMILBodyGetEdges, box)[0];
  double amount = 0.0;
  EXPECT_EQ(
      ZILKMILGetMassProps(1, &edge, 0.995, nullptr, &amount, nullptr, nullptr, nullptr, nullptr, 0),
      kResultWrongEntityType);
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(dead, nullptr, &n, &faults), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILFaceCheck(edge, nullptr, &n, &faults), kResultWrongEntityType);
  int n_sewn = 0, n_unsewn = 0, n_problems = 0;
  int *sewn = nullptr, *unsewn = nullptr;
  ZILKMILBodyProblemGroup* problems = nullptr;
  EXPECT_EQ(ZILKMILStitchBodies(1, &box, -1.0, nullptr, &n_sewn, &sewn, &n_unsewn, &unsewn,
                                &n_problems, &problems),
            kResultBadArgument);
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

}  // namespace
